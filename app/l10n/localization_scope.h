#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include "l10n/app_localizations.h"

// The message set of the active language, for views to bind to: the saved
// language when there is one, else the system's. Every view reads its texts
// through `l10n`, so a change of language re-evaluates them all.
class LocalizationScope : public QObject {
  Q_OBJECT
  Q_PROPERTY(AppLocalizations* l10n READ l10n NOTIFY changed)
  Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed)

 public:
  explicit LocalizationScope(QLocale systemLocale = QLocale::system(), QObject* parent = nullptr);

  AppLocalizations* l10n() const { return l10n_; }
  // "en" or "ar".
  QString localeCode() const { return l10n_->localeName(); }

  // The user's language code, or an empty text to follow the system.
  Q_INVOKABLE void setChosenCode(const QString& code);

 Q_SIGNALS:
  void changed();

 private:
  QLocale systemLocale_;
  AppLocalizations* l10n_;
};
