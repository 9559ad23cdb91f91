/*
 * Passes on the changes of whichever store the controller has in scope, moving its one connection
 * over when that store is replaced.
 */
#include "core/state/pruvel_scope.h"

#include "core/state/app_scope.h"

PruvelScope* PruvelScope::create(QQmlEngine*, QJSEngine*) {
  return new PruvelScope(AppScope::installed());
}

PruvelScope::PruvelScope(AppController* controller, QObject* parent)
    : QObject(parent), controller_(controller) {
  if (!controller) return;
  connect(controller, &AppController::changed, this, &PruvelScope::follow);
  // A QPointer already reads null when destroyed() is emitted, so follow() then lets go of the
  // store.
  connect(controller, &QObject::destroyed, this, &PruvelScope::follow);
  follow();
}

void PruvelScope::follow() {
  PruvelStore* next = controller_ ? controller_->scopeStore() : nullptr;
  if (next == store_) return;
  disconnect(storeChanged_);
  store_ = next;
  if (next) storeChanged_ = connect(next, &PruvelStore::changed, this, &PruvelScope::changed);
  Q_EMIT changed();
}
