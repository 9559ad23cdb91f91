#pragma once

#include <QObject>
#include <QPointer>

#include "core/state/route_stack.h"

// The global handle of the app's navigator: the controller creates it, the
// application frame attaches the route stack it renders, and the controller
// pops that stack on sign-out without knowing the frame.
class NavigatorKey : public QObject {
  Q_OBJECT
  Q_PROPERTY(RouteStack* navigator READ navigator NOTIFY changed)

 public:
  explicit NavigatorKey(QObject* parent = nullptr) : QObject(parent) {}

  // None until a frame attaches one, and after it is gone.
  RouteStack* navigator() const { return navigator_.data(); }

  void attach(RouteStack* navigator) {
    if (navigator_ == navigator) return;
    navigator_ = navigator;
    Q_EMIT changed();
  }
  // Only the attached stack detaches itself; another one is left in place.
  void detach(RouteStack* navigator) {
    if (navigator_ != navigator) return;
    navigator_ = nullptr;
    Q_EMIT changed();
  }

 Q_SIGNALS:
  void changed();

 private:
  QPointer<RouteStack> navigator_;
};
