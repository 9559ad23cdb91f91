#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/navigation/dest.h"
#include "core/navigation/route_future.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "core/navigation/shell_hub.h"

// The app's one way of going somewhere. It holds the route stack the route
// host renders and the hub the signed-in shells attach to, and view-models
// ask it in C++:
//     Navigator::instance()->go(Dest::Friends);
//     Navigator::instance()->open(RouteType::AddDeviceDialog);
//     const auto answer =
//         co_await Navigator::instance()->openAndWait(RouteType::EditNameDialog, arguments);
// Views forward the tap to their view-model and never navigate themselves;
// a route's own view closes itself with RouteView.close(result). The route
// host attaches its stack and the root its hub; tests and the gallery
// install their own the same way. The controller pops the stack on
// sign-out. Only the UI thread touches it.
class Navigator : public QObject {
  Q_OBJECT
  Q_PROPERTY(RouteStack* stack READ stack NOTIFY changed FINAL)
  Q_PROPERTY(ShellHub* hub READ hub NOTIFY changed FINAL)

 public:
  static Navigator* instance();

  // None until a route host attached one, and after it is gone.
  RouteStack* stack() const { return stack_.data(); }
  // None until the root attached one, and after it is gone.
  ShellHub* hub() const { return hub_.data(); }

  // Each replaces the one attached; only the attached one detaches itself,
  // so a new host or root may attach before the old one goes.
  void attachStack(RouteStack* stack);
  void detachStack(RouteStack* stack);
  void attachHub(ShellHub* hub);
  void detachHub(ShellHub* hub);

  // The signed-in app's places, through the hub to the attached shell (the
  // same call opens a panel on the desktop and pushes a page on the phone);
  // nothing, and no future, while no shell is attached.
  void go(Dest dest);
  void openRoom(const QString& roomId);
  void openDevice(const QString& deviceId);
  // `friendId`: the friend to preselect, or none.
  void share(const QString& deviceId, const std::optional<QString>& friendId = std::nullopt);
  RouteFuture openNotifications();
  RouteFuture openPerApp();

  // Pushes a route of `type` on the stack; no future (with a warning)
  // without a stack, for Home (the first route is never pushed again) or for
  // a type the registry does not know.
  RouteFuture open(RouteType type, QVariantMap arguments = {});
  // Opens the route and waits for its result: "open, await the answer" in
  // one line. None when nothing was opened or the stack went first.
  QCoro::Task<std::optional<QVariant>> openAndWait(RouteType type, QVariantMap arguments = {});
  // Closes the route of `future` with `result`; false when it is gone.
  bool close(const RouteFuture& future, const QVariant& result = QVariant());
  // Closes every route above the first one.
  void popToFirst();

 Q_SIGNALS:
  // Another stack or hub took the place.
  void changed();

 private:
  explicit Navigator(QObject* parent = nullptr) : QObject(parent) {}

  QPointer<RouteStack> stack_;
  QPointer<ShellHub> hub_;
};
