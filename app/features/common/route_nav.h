#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/state/navigator_key.h"
#include "core/state/route_stack.h"
#include "route_future.h"
#include "route_type.h"

class QQmlEngine;
class QJSEngine;

// Pushes a route of `type` on `stack`; no future (with a warning) without a
// stack, for Home (the first route is never pushed again) or for a type the
// registry does not know.
RouteFuture openRoute(RouteStack* stack, RouteType type, QVariantMap arguments = {});
// Opens the route and waits for its result: "open, await the answer" in one
// line. None when nothing was opened or the stack went first.
QCoro::Task<std::optional<QVariant>> openAndWait(RouteStack* stack, RouteType type,
                                                 QVariantMap arguments = {});

// How views open and close typed routes on the app's one route stack (the
// one attached to the controller's navigator key, unless a key is set here,
// as tests and the gallery do):
//     RouteNav.open(RouteType.NotificationsPanel)
// A route's own view closes itself with RouteView.close(result).
class RouteNav : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static RouteNav* instance();
  static RouteNav* create(QQmlEngine*, QJSEngine*);

  // None: the installed controller's key.
  void setNavigatorKey(NavigatorKey* key) { key_ = key; }
  // The stack routes go on; none before a route host attached one.
  Q_INVOKABLE RouteStack* stack() const;

  RouteFuture open(RouteType type, QVariantMap arguments = {});
  // `type`: a RouteType value; another number opens nothing (warning).
  Q_INVOKABLE RouteFuture open(int type, const QVariantMap& arguments = {});
  // Closes the route of `future` with `result`; false when it is gone.
  Q_INVOKABLE bool close(const RouteFuture& future, const QVariant& result = QVariant());
  Q_INVOKABLE void popToFirst();

 private:
  explicit RouteNav(QObject* parent = nullptr) : QObject(parent) {}

  QPointer<NavigatorKey> key_;
};
