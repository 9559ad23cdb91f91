#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include "l10n/app_localizations.h"

class QQmlEngine;
class QJSEngine;

// The app's language, decided in one place and owned by one object: the
// saved choice when there is one, else the system's; Arabic for "ar" and
// English for every other language. The theme, the format and feedback
// helpers, the error sentences and every view read it here; each table's
// texts follow it (see app_localizations.h), so a change of language
// re-evaluates every text a view shows. One instance per process
// (`instance()`); tests may make their own.
class AppLanguage : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString code READ code NOTIFY changed FINAL)
  Q_PROPERTY(bool rtl READ rtl NOTIFY changed FINAL)

 public:
  explicit AppLanguage(QLocale systemLocale = QLocale::system(), QObject* parent = nullptr);

  static AppLanguage* instance();
  static AppLanguage* create(QQmlEngine*, QJSEngine*);

  // "ar" or "en".
  QString code() const { return l10n_->localeName(); }
  bool rtl() const { return l10n_->arabic(); }
  // The process's language now; the texts of a table in it are
  // <Table>Texts::of().
  static const AppLocalizations& texts() { return *instance()->l10n_; }

  // The user's language code ("ar_EG", "en", "iw"...), or an empty text to
  // follow the system.
  Q_INVOKABLE void setChosenCode(const QString& code);
  const QString& chosenCode() const { return chosen_; }
  void setSystemLocale(const QLocale& locale);
  // No choice and the process's system locale again (tests, between cases).
  void reset();

 Q_SIGNALS:
  void changed();

 private:
  void apply();

  QLocale systemLocale_;
  QString chosen_;
  const AppLocalizations* l10n_;
};
