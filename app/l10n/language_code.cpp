/*
 * Reduces locale names to language codes and picks the app's language from them. A saved choice
 * outranks the system locale, and whatever is not Arabic ends as English.
 */
#include "l10n/language_code.h"

#include <array>
#include <utility>

namespace {

// Deprecated language subtags of the IANA registry and their replacements.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 5> kDeprecated{{
    {u"iw", u"he"},
    {u"in", u"id"},
    {u"ji", u"yi"},
    {u"jw", u"jv"},
    {u"mo", u"ro"},
}};

}  // namespace

QString canonicalLanguageCode(const QString& localeName) {
  QString code = localeName.trimmed();
  // Cuts at the first separator: "iw_IL" becomes "iw", which the deprecated table then turns into
  // "he".
  for (qsizetype i = 0; i < code.size(); ++i) {
    if (QStringView(u"-_.@").contains(code.at(i))) {
      code.truncate(i);
      break;
    }
  }
  code = code.toLower();
  for (const auto& [old, current] : kDeprecated) {
    if (code == QStringView(old)) return QString::fromUtf16(current);
  }
  return code;
}

QString canonicalLanguageCode(const QLocale& locale) {
  // The C locale names no language, so its code is empty and appLanguageCode makes it English.
  if (locale.language() == QLocale::C) return QString();
  return canonicalLanguageCode(QLocale::languageToCode(locale.language()));
}

QString resolveLocaleCode(const QString& chosenCode, const QLocale& systemLocale) {
  const QString code = chosenCode.isEmpty() ? canonicalLanguageCode(systemLocale)
                                            : canonicalLanguageCode(chosenCode);
  return appLanguageCode(code);
}

QString appLanguageCode(const QString& code) {
  return canonicalLanguageCode(code) == u"ar" ? QStringLiteral("ar") : QStringLiteral("en");
}
