/*
 * Opens and closes typed routes on a route stack, for C++ and QML alike. An open call finds the
 * stack, builds the route from its type and returns a future that holds the stack and the pushed
 * route's id; close() later uses those two to remove that route.
 */
#include "route_nav.h"

#include <QDebug>
#include <QJSEngine>
#include <QMetaEnum>

#include "core/state/app_scope.h"

RouteFuture openRoute(RouteStack* stack, RouteType type, QVariantMap arguments) {
  if (stack == nullptr) {
    qWarning("routes: no route stack yet; %s not opened", qPrintable(routeTypeName(type)));
    return {};
  }
  if (type == RouteType::Home) {
    qWarning("routes: Home is the first route and is not pushed");
    return {};
  }
  return RouteFuture(stack, stack->push(makeRoute(type, std::move(arguments))));
}

QCoro::Task<std::optional<QVariant>> openAndWait(RouteStack* stack, RouteType type,
                                                 QVariantMap arguments) {
  // Kept as a local of the coroutine, so the future lives for as long as its result is awaited.
  const RouteFuture future = openRoute(stack, type, std::move(arguments));
  co_return co_await future.result();
}

RouteNav* RouteNav::instance() {
  static RouteNav* nav = new RouteNav();
  return nav;
}

RouteNav* RouteNav::create(QQmlEngine*, QJSEngine*) {
  RouteNav* nav = instance();
  // An engine owns what a singleton's create() returns unless told otherwise, and would delete the
  // instance that C++ still uses.
  QJSEngine::setObjectOwnership(nav, QJSEngine::CppOwnership);
  return nav;
}

// Looked up on every call, so a stack attached later is found. A key set here that has been
// destroyed reads as null, and the controller's key takes over again.
RouteStack* RouteNav::stack() const {
  NavigatorKey* key = key_.data();
  if (key == nullptr) {
    if (AppController* controller = AppScope::installed()) key = controller->navigatorKey();
  }
  return key ? key->navigator() : nullptr;
}

RouteFuture RouteNav::open(RouteType type, QVariantMap arguments) {
  return openRoute(stack(), type, std::move(arguments));
}

RouteFuture RouteNav::open(int type, const QVariantMap& arguments) {
  const QMetaEnum e = QMetaEnum::fromType<RouteType>();
  // QML can pass any number, and an unchecked one would index past the route table in
  // routeEntry().
  if (e.valueToKey(type) == nullptr) {
    qWarning("routes: no route type %d; nothing opened", type);
    return {};
  }
  return open(static_cast<RouteType>(type), arguments);
}

bool RouteNav::close(const RouteFuture& future, const QVariant& result) {
  RouteStack* s = future.stack();
  return s != nullptr && s->remove(future.id(), result);
}

void RouteNav::popToFirst() {
  if (RouteStack* s = stack()) s->popToFirst();
}
