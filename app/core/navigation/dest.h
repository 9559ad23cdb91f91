#pragma once

#include <QObject>

#include <optional>

// Where the signed-in app can go. Both shells choose by index, so the order
// is part of the navigation contract (the desktop sidebar lists them in it).
// QML reads enumerators that start with a capital letter only: Dest.Friends.
namespace Destinations {
Q_NAMESPACE
enum class Dest { Devices, Friends, Shares, ExitNodes, Gaming, Dns, Settings };
Q_ENUM_NS(Dest)
}  // namespace Destinations
using Dest = Destinations::Dest;

// The phone shell's tabs in tab order. Shares, exit nodes and DNS have no tab:
// on the phone they are pages pushed above the tabs.
namespace MobileTabs {
Q_NAMESPACE
enum class MobileTab { Devices, Friends, Gaming, Settings };
Q_ENUM_NS(MobileTab)
}  // namespace MobileTabs
using MobileTab = MobileTabs::MobileTab;

inline constexpr int kDestCount = 7;

// None for an index outside the list (a QML caller's number).
std::optional<Dest> destAt(int index);
// The tab that shows `dest` on the phone; none for the pushed destinations.
std::optional<MobileTab> mobileTabFor(Dest dest);
// The destination a tab shows.
Dest destFor(MobileTab tab);
