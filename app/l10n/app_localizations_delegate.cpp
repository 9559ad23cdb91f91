/*
 * Answers locale queries by canonical code; load() throws for a locale that isSupported() rejects,
 * so ask that first.
 */
#include "l10n/app_localizations_delegate.h"

#include "l10n/language_code.h"

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) const {
  const QString code = canonicalLanguageCode(locale);
  return code == u"ar" || code == u"en";
}

const AppLocalizations& AppLocalizationsDelegate::load(const QLocale& locale) const {
  return lookupAppLocalizations(locale);
}
