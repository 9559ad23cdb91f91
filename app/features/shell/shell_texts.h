#pragma once

#include "l10n/app_localizations.h"

// The message set of the language the theme shows now. The shells' models
// read their labels through it and renew them on every change of the theme.
AppLocalizations& shellTexts();

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

// The shells' fixed texts for their views, in the shown language.
class ShellTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString back READ back NOTIFY changed)
  Q_PROPERTY(QString notifications READ notifications NOTIFY changed)
  Q_PROPERTY(QString markAllRead READ markAllRead NOTIFY changed)

 public:
  static ShellTexts* create(QQmlEngine*, QJSEngine*) { return new ShellTexts; }
  ShellTexts();

  QString back() const { return shellTexts().shellBack(); }
  QString notifications() const { return shellTexts().shellNotifications(); }
  QString markAllRead() const { return shellTexts().shellMarkAllRead(); }

 Q_SIGNALS:
  void changed();
};
