#include "l10n/app_localizations.h"

#include <stdexcept>

#include "l10n/gen/app_localizations_ar.h"
#include "l10n/gen/app_localizations_en.h"
#include "l10n/language_code.h"

namespace {

AppLocalizations* forLanguage(const QString& code) {
  // Leaked on purpose: QML and the tray may hold them until the very end.
  static auto* const en = new AppLocalizationsEn;
  static auto* const ar = new AppLocalizationsAr;
  if (code == u"en") return en;
  if (code == u"ar") return ar;
  return nullptr;
}

[[noreturn]] void unsupported(const QString& name) {
  throw std::invalid_argument("AppLocalizations: unsupported locale \"" + name.toStdString() +
                              "\"; the supported languages are \"ar\" and \"en\"");
}

}  // namespace

AppLocalizations& lookupAppLocalizations(const QString& localeName) {
  AppLocalizations* set = forLanguage(canonicalLanguageCode(localeName));
  if (set == nullptr) unsupported(localeName);
  return *set;
}

AppLocalizations& lookupAppLocalizations(const QLocale& locale) {
  AppLocalizations* set = forLanguage(canonicalLanguageCode(locale));
  if (set == nullptr) unsupported(locale.bcp47Name());
  return *set;
}
