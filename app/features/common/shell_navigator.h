#pragma once

// The navigation contract of the signed-in app.
//
// Screens never know which shell is on screen: they call the one ShellHub,
// and the hub forwards to whichever shell is attached. The same call opens a
// panel on the desktop and pushes a page on the phone.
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
// the share sheet) go on the app's one RouteStack (RouteNav.open), so that
// popping to the first route removes all of them.
//
// A screen, dialog, sheet or pushed page reaches the hub from QML through
// the ShellNav singleton:
//     ShellNav.of(this).go(Dest.Friends)
//     ShellNav.of(this).share(deviceId, friendId)   // friendId may be null
//     const f = ShellNav.of(this).openNotifications()  // f.valid: a future
// and from C++ through ShellNav::hub(). The root view creates the one
// ShellHub and sets ShellNav.hub to it before anything else is shown.

#include <QObject>
#include <QString>

#include <optional>

#include "dest.h"
#include "route_future.h"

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
