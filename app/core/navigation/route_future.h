#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/navigation/route_stack.h"

// What opening a route yields: the route's id on the app's route stack.
// It completes when that route leaves the stack (RouteStack::closed with
// this id), with what its closer gave. A default one is "no future": a
// navigation call that opened nothing, or a desktop call that only switched
// the content. In QML: `const f = hub.openNotifications(); if (f.valid) ...`
// and compare `f.id` with the stack's closed(id, result).
class RouteFuture {
  Q_GADGET
  Q_PROPERTY(bool valid READ valid FINAL)
  Q_PROPERTY(quint64 id READ id FINAL)

 public:
  RouteFuture() = default;
  RouteFuture(RouteStack* stack, quint64 id) : stack_(stack), id_(stack ? id : 0) {}

  bool valid() const { return id_ != 0; }
  quint64 id() const { return id_; }
  RouteStack* stack() const { return stack_.data(); }

  // The closer's result once the route has left the stack. None when this
  // is no future, the route is no longer on the stack when the wait starts
  // (its result went with it), or the stack is destroyed first.
  QCoro::Task<std::optional<QVariant>> result() const;

  friend bool operator==(const RouteFuture& a, const RouteFuture& b) {
    return a.id_ == b.id_ && a.stack_ == b.stack_;
  }

 private:
  QPointer<RouteStack> stack_;
  quint64 id_ = 0;
};

Q_DECLARE_METATYPE(RouteFuture)

// True while the route is on the stack.
bool routeOnStack(const RouteStack& stack, quint64 id);
