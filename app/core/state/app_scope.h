#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "core/state/app_controller.h"

class QQmlEngine;
class QJSEngine;

// How every view reaches the app's one AppController. A binding to
// `controller` is re-evaluated on every notification of the controller (so
// bindings that call its methods follow it too); a handler simply reads it.
class AppScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(AppController* controller READ controller NOTIFY changed FINAL)

 public:
  // The controller the scopes of every engine carry. `main` installs it
  // before it loads a view; none afterwards (or destroyed) is a programming
  // error that leaves the scopes empty.
  static void install(AppController* controller);
  static AppController* installed();
  static AppScope* create(QQmlEngine*, QJSEngine*);

  explicit AppScope(AppController* controller, QObject* parent = nullptr);

  AppController* controller() const { return controller_.data(); }

 Q_SIGNALS:
  void changed();

 private:
  QPointer<AppController> controller_;
};
