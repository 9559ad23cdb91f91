/*
 * Passes navigation requests on to the attached shell hub or route stack and turns a pushed route
 * into a future its caller can wait on. Both targets sit in QPointers, which become null when the
 * object is destroyed, so a call made while its target is missing opens nothing.
 */
#include "core/navigation/navigator.h"

#include <QDebug>

Navigator* Navigator::instance() {
  // Created on first use and never deleted, so the pointer stays valid for late callers such as a
  // route host's destructor.
  static Navigator* navigator = new Navigator();
  return navigator;
}

void Navigator::attachStack(RouteStack* stack) {
  if (stack_ == stack) return;
  stack_ = stack;
  Q_EMIT changed();
}

void Navigator::detachStack(RouteStack* stack) {
  // Without the null test, detaching null while nothing is attached would pass the comparison and
  // emit changed() for no change.
  if (stack == nullptr || stack_ != stack) return;
  stack_ = nullptr;
  Q_EMIT changed();
}

void Navigator::attachHub(ShellHub* hub) {
  if (hub_ == hub) return;
  hub_ = hub;
  Q_EMIT changed();
}

void Navigator::detachHub(ShellHub* hub) {
  if (hub == nullptr || hub_ != hub) return;
  hub_ = nullptr;
  Q_EMIT changed();
}

void Navigator::go(Dest dest) {
  if (ShellHub* h = hub()) h->go(dest);
}

void Navigator::openRoom(const QString& roomId) {
  if (ShellHub* h = hub()) h->openRoom(roomId);
}

void Navigator::openDevice(const QString& deviceId) {
  if (ShellHub* h = hub()) h->openDevice(deviceId);
}

void Navigator::share(const QString& deviceId, const std::optional<QString>& friendId) {
  if (ShellHub* h = hub()) h->share(deviceId, friendId);
}

RouteFuture Navigator::openNotifications() {
  ShellHub* h = hub();
  return h ? h->openNotifications() : RouteFuture();
}

RouteFuture Navigator::openPerApp() {
  ShellHub* h = hub();
  return h ? h->openPerApp() : RouteFuture();
}

RouteFuture Navigator::open(RouteType type, QVariantMap arguments) {
  RouteStack* s = stack();
  if (s == nullptr) {
    qWarning("routes: no route stack yet; %s not opened", qPrintable(routeTypeName(type)));
    return {};
  }
  if (type == RouteType::Home) {
    qWarning("routes: Home is the first route and is not pushed");
    return {};
  }
  return RouteFuture(s, s->push(makeRoute(type, std::move(arguments))));
}

QCoro::Task<std::optional<QVariant>> Navigator::openAndWait(RouteType type, QVariantMap arguments) {
  // The future lives in the coroutine's frame, so it outlasts the wait on result().
  const RouteFuture future = open(type, std::move(arguments));
  co_return co_await future.result();
}

bool Navigator::close(const RouteFuture& future, const QVariant& result) {
  RouteStack* s = future.stack();
  return s != nullptr && s->remove(future.id(), result);
}

void Navigator::popToFirst() {
  if (RouteStack* s = stack()) s->popToFirst();
}
