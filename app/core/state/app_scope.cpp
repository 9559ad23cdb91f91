/*
 * Holds the app's controller in one process-wide weak pointer, which each AppScope copies at
 * creation, so a later install doesn't reach scopes already made.
 */
#include "core/state/app_scope.h"

#include <QDebug>

namespace {
QPointer<AppController>& installedController() {
  static QPointer<AppController> controller;
  return controller;
}
}  // namespace

void AppScope::install(AppController* controller) {
  installedController() = controller;
}

AppController* AppScope::installed() {
  return installedController().data();
}

AppScope* AppScope::create(QQmlEngine*, QJSEngine*) {
  if (!installed()) qCritical("AppScope: no AppController installed before the views loaded");
  return new AppScope(installed());
}

AppScope::AppScope(AppController* controller, QObject* parent)
    : QObject(parent), controller_(controller) {
  if (!controller) return;
  connect(controller, &AppController::changed, this, &AppScope::changed);
  // QPointers are cleared before destroyed is emitted, so bindings re-evaluated here read null,
  // not a dying controller.
  connect(controller, &QObject::destroyed, this, &AppScope::changed);
}
