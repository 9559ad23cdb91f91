#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"

// The route host's side of a confirmation, for tests of view-models: while
// one lives, the Navigator has a stack (its own, when none is attached), and
// the static calls read and answer the confirmation on top of whichever
// stack is attached.
class ConfirmProbe {
 public:
  ConfirmProbe() : own_(makeRoute(RouteType::Home)) {
    if (Navigator::instance()->stack() == nullptr) Navigator::instance()->attachStack(&own_);
  }
  ~ConfirmProbe() { Navigator::instance()->detachStack(&own_); }
  ConfirmProbe(const ConfirmProbe&) = delete;
  ConfirmProbe& operator=(const ConfirmProbe&) = delete;

  static bool open() { return question() != nullptr; }
  static QString title() { return argument("title"); }
  static QString message() { return argument("message"); }
  static QString label() { return argument("confirmLabel"); }

  // Closes the question as its buttons do; none closes it as the barrier
  // and Escape do. Nothing when no question is open.
  static void answer(std::optional<bool> yes) {
    if (!open()) return;
    Navigator::instance()->stack()->pop(yes ? QVariant(*yes) : QVariant());
  }

 private:
  static const Route* question() {
    RouteStack* stack = Navigator::instance()->stack();
    if (stack == nullptr) return nullptr;
    const Route& top = stack->top();
    return top.name == routeTypeName(RouteType::ConfirmDialog) ? &top : nullptr;
  }
  static QString argument(const char* name) {
    const Route* route = question();
    return route ? route->arguments.value(QLatin1String(name)).toString() : QString();
  }

  RouteStack own_;
};
