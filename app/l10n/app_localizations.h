#pragma once

#include <QLocale>
#include <QString>

// A language the app's texts are read in: English or Arabic. The texts are one
// class per table (texts/<table>.jsonl gives <Table>Texts in
// "l10n/gen/<table>_texts.h"), so code includes only the tables it shows:
// C++ reads `DevicesTexts::of(l10n).devRename()` (`of()`: the app's language
// now), views read the table's singleton, `DevicesTexts.devRename`, which
// follows the app's language.
class AppLocalizations {
 public:
  // Only lookupAppLocalizations makes them.
  explicit AppLocalizations(bool arabic) : arabic_(arabic) {}
  AppLocalizations(const AppLocalizations&) = delete;
  AppLocalizations& operator=(const AppLocalizations&) = delete;

  // "en" or "ar".
  QString localeName() const;
  bool arabic() const { return arabic_; }

 private:
  bool arabic_;
};

// The language of a locale after a deprecated code is replaced: "en" gives
// English, "ar" Arabic. Any other language throws std::invalid_argument naming
// the locale. The languages live as long as the process and are never written
// to, so any thread may read them.
const AppLocalizations& lookupAppLocalizations(const QString& localeName);
const AppLocalizations& lookupAppLocalizations(const QLocale& locale);
