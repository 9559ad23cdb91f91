#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

#include "core/navigation/dest.h"
#include "core/navigation/route_stack.h"

// Where the signed-in app stands, in terms either shell can show: the
// desktop shell keeps it in its state, the phone shell in its tab and the
// pages above it.
struct ShellPlace {
  Dest dest = Dest::Devices;
  // The desktop's selected device.
  std::optional<QString> selectedId;
  // The desktop's share flow: its device, and the friend preselected.
  std::optional<QString> shareDeviceId;
  std::optional<QString> shareFriendId;

  bool operator==(const ShellPlace&) const = default;
};
Q_DECLARE_METATYPE(ShellPlace)

// When the window crosses 900 px the other shell takes over where the user
// was: the routes only one shell shows become the other's counterparts, and
// every other route (dialogs, sheets, the licence page) stays where it
// stands, with what was typed in it.
//
// To the desktop: the phone's pages go; the topmost of them gives the
// destination (a device page selects its device, a room page is the gaming
// page), else the tab does; the notifications page becomes the panel in its
// place. Returns the place the desktop shell opens at.
ShellPlace crossToDesktop(RouteStack& stack, MobileTab tab);
// To the phone: a destination with a tab is that tab; shares, exit nodes and
// DNS become their page right above the shell, and the share flow the share
// sheet there; the notifications panel becomes the page in its place. Returns
// the place the phone shell opens at (its `dest` names the tab).
ShellPlace crossToPhone(RouteStack& stack, const ShellPlace& desktop);
