#pragma once

// The navigation contract of the signed-in app.
//
// Screens never know which shell is on screen: their view-models ask the
// Navigator (Navigator::instance()->go(Dest::Friends), ->share(deviceId,
// friendId), ->openNotifications()), which hands the call to the one
// ShellHub, and the hub forwards to whichever shell is attached. The same
// call opens a panel on the desktop and pushes a page on the phone. Views
// forward taps to their view-model and call none of this.
//
// A shell attaches itself: its state is a C++ QObject that implements
// ShellNavigator (derive from QObject and ShellNavigator, add
// Q_INTERFACES(ShellNavigator), register it with QML_ELEMENT). The shell's
// QML view creates that state and calls, with the hub the root gave it,
//     Component.onCompleted: hub.attach(state)
//     Component.onDestruction: hub.detach(state)
// `detach` clears the hub only when that very state is attached, so the new
// shell built when the window crosses 900 px may attach before the old one
// detaches. Routes the shells open (the notifications panel, phone pages,
// the share sheet) go on the app's one RouteStack (Navigator::open), so
// that popping to the first route removes all of them.
//
// The root view creates the one ShellHub and attaches it to the Navigator
// before anything else is shown.

#include <QObject>
#include <QString>

#include <optional>

#include "core/navigation/dest.h"
#include "core/navigation/route_future.h"

// Implemented by ShellHub and by the state of each shell. None of the
// operations throws.
class ShellNavigator {
 public:
  virtual ~ShellNavigator() = default;

  virtual void go(Dest dest) = 0;
  virtual void openRoom(const QString& roomId) = 0;
  virtual void openDevice(const QString& deviceId) = 0;
  // `friendId`: the friend to preselect, or none.
  virtual void share(const QString& deviceId, const std::optional<QString>& friendId) = 0;
  // Completes when the notifications panel (desktop) or page (phone) closes.
  virtual RouteFuture openNotifications() = 0;
  // A future on the phone (the per-app page); none on the desktop.
  virtual RouteFuture openPerApp() = 0;

 protected:
  ShellNavigator() = default;
  ShellNavigator(const ShellNavigator&) = default;
  ShellNavigator& operator=(const ShellNavigator&) = default;
};

#define ShellNavigator_iid "org.marrowin.ShellNavigator"
Q_DECLARE_INTERFACE(ShellNavigator, ShellNavigator_iid)
