#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "core/state/app_controller.h"
#include "core/state/pruvel_store.h"

class QQmlEngine;
class QJSEngine;

// How every view reaches the session store: the controller's current store,
// or while a sign-out lingers the retiring one, or none. A binding to
// `store` is re-evaluated when the store notifies and when another store
// takes its place, not on other changes of the controller. A view must not
// take a store in scope for a signed-in session: it may be retiring.
class PruvelScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(PruvelStore* store READ store NOTIFY changed FINAL)
  // A store is in scope.
  Q_PROPERTY(bool present READ present NOTIFY changed FINAL)

 public:
  // Over the controller installed in AppScope.
  static PruvelScope* create(QQmlEngine*, QJSEngine*);

  explicit PruvelScope(AppController* controller, QObject* parent = nullptr);

  PruvelStore* store() const { return store_.data(); }
  bool present() const { return store_ != nullptr; }

 Q_SIGNALS:
  void changed();

 private:
  void follow();

  QPointer<AppController> controller_;
  QPointer<PruvelStore> store_;
  QMetaObject::Connection storeChanged_;
};
