/*
 * Maps a locale name or QLocale to one of two shared language objects. Both lookups canonicalise
 * the code first, so "ar_EG" finds "ar"; a code other than "ar" or "en" ends in an exception.
 */
#include "l10n/app_localizations.h"

#include <stdexcept>

#include "l10n/language_code.h"

namespace {

const AppLocalizations* forLanguage(const QString& code) {
  // Function statics are built once, on first use, and keep their addresses, so callers may hold
  // pointers and compare them to detect a change.
  static const AppLocalizations en(false);
  static const AppLocalizations ar(true);
  if (code == u"en") return &en;
  if (code == u"ar") return &ar;
  return nullptr;
}

[[noreturn]] void unsupported(const QString& name) {
  throw std::invalid_argument("AppLocalizations: unsupported locale \"" + name.toStdString() +
                              "\"; the supported languages are \"ar\" and \"en\"");
}

}  // namespace

QString AppLocalizations::localeName() const {
  return arabic_ ? QStringLiteral("ar") : QStringLiteral("en");
}

const AppLocalizations& lookupAppLocalizations(const QString& localeName) {
  const AppLocalizations* language = forLanguage(canonicalLanguageCode(localeName));
  if (language == nullptr) unsupported(localeName);
  return *language;
}

const AppLocalizations& lookupAppLocalizations(const QLocale& locale) {
  const AppLocalizations* language = forLanguage(canonicalLanguageCode(locale));
  if (language == nullptr) unsupported(locale.bcp47Name());
  return *language;
}
