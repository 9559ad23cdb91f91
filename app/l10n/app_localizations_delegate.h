#pragma once

#include <QLocale>

#include "l10n/app_localizations.h"

// What the root view asks when it picks the language for the active locale.
class AppLocalizationsDelegate {
 public:
  // True when the canonical language code is "ar" or "en".
  bool isSupported(const QLocale& locale) const;
  // The set from lookupAppLocalizations, at once.
  const AppLocalizations& load(const QLocale& locale) const;
  // The sets never change while the app runs.
  bool shouldReload() const { return false; }
};
