#pragma once

#include <QLocale>
#include <QString>

#include "l10n/gen/app_localizations.h"

// The set for a locale's language after a deprecated code is replaced:
// "en" gives AppLocalizationsEn, "ar" AppLocalizationsAr. Any other language
// throws std::invalid_argument naming the locale. The sets live as long as the
// process and are never written to, so any thread may read them.
AppLocalizations& lookupAppLocalizations(const QString& localeName);
AppLocalizations& lookupAppLocalizations(const QLocale& locale);
