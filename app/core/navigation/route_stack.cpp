/*
 * Keeps the routes in a list whose first entry stays at index 0 and hands out ids from a counter,
 * so an id is not reused. A removal emits changed() before closed(), so views have caught up when
 * a waiter on closed() goes on.
 */
#include "core/navigation/route_stack.h"

#include <QDebug>

#include <algorithm>

RouteStack::RouteStack(Route first, QObject* parent) : QObject(parent) {
  first.id = nextId_++;
  routes_.append(std::move(first));
}

quint64 RouteStack::push(Route route) {
  route.id = nextId_++;
  const quint64 id = route.id;
  routes_.append(std::move(route));
  Q_EMIT changed();
  return id;
}

quint64 RouteStack::push(int kind, const QString& name, const QVariantMap& arguments) {
  if (kind < static_cast<int>(Route::Kind::Page) || kind > static_cast<int>(Route::Kind::Panel)) {
    qWarning("route stack: no route kind %d; nothing pushed", kind);
    return 0;
  }
  Route route;
  route.kind = static_cast<Route::Kind>(kind);
  route.name = name;
  route.arguments = arguments;
  return push(std::move(route));
}

bool RouteStack::pop(const QVariant& result) {
  if (routes_.size() <= 1) return false;
  const quint64 id = routes_.takeLast().id;
  Q_EMIT changed();
  Q_EMIT closed(id, result);
  return true;
}

void RouteStack::popToFirst() {
  // Pops one at a time, so closed() is emitted for each route and its waiter is answered with an
  // empty result.
  while (pop()) {
  }
}

bool RouteStack::remove(quint64 id, const QVariant& result) {
  // Starts at 1, which keeps the first route out of reach.
  for (qsizetype i = 1; i < routes_.size(); ++i) {
    if (routes_[i].id != id) continue;
    routes_.removeAt(i);
    Q_EMIT changed();
    Q_EMIT closed(id, result);
    return true;
  }
  return false;
}

quint64 RouteStack::insert(qsizetype position, Route route) {
  route.id = nextId_++;
  const quint64 id = route.id;
  // With three routes, position 0 becomes 1 and 9 becomes 3, which appends.
  routes_.insert(std::clamp<qsizetype>(position, 1, routes_.size()), std::move(route));
  Q_EMIT changed();
  return id;
}
