#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

#include "core/navigation/dest.h"
#include "core/navigation/route.h"

// Every route the app can open, by type. The registry below maps each one to
// its QML view and its kind, so callers open `RouteType.NotificationsPanel`
// instead of naming a file. A screen area that adds a dialog, sheet or page
// adds its line here and to `kRouteEntries`.
namespace RouteTypes {
Q_NAMESPACE
enum class RouteType {
  // The first route: the shell (or the sign-in screen) the root shows.
  Home,
  NotificationsPanel,
  // Phone pages pushed above the tabs.
  MobileNotificationsPage,
  SharesScreen,
  MobileExitScreen,
  MobileExitAppsScreen,
  DnsScreen,
  MobileDeviceScreen,
  MobileRoomScreen,
  MobileShareSheet,
  RenameDeviceDialog,
  AddDeviceDialog,
  AddFriendDialog,
  // The exit pages' pickers: an app to give a rule, a route for an app.
  AppPicker,
  RoutePicker,
  AddPortDialog,
  ShareLanPicker,
  ShareCapDialog,
  CreateRoomDialog,
  InviteDialog,
  // The open-source licences of the app, from the About card.
  LicensePage,
  // The settings page's display name.
  EditNameDialog,
  // The DNS page's nameservers and search domains, and the friend its
  // settings go to.
  EditDnsDialog,
  DnsFriendPicker,
  // The friends page's "Which device?" before a share.
  ShareDevicePicker,
  // The question before anything destructive (confirm()): true only for
  // its confirm button.
  ConfirmDialog,
};
Q_ENUM_NS(RouteType)
}  // namespace RouteTypes
using RouteType = RouteTypes::RouteType;

// What one argument of a route holds. A route's view reads the arguments
// its entry declares and finds every one of them: what the opener leaves out
// (or gives as something else) takes the declared fallback here, so no view
// decides a default of its own.
enum class ArgType : quint8 {
  // A text; "" when left out.
  Text,
  // A text or null (none); null when left out.
  MaybeText,
  // A bool; `fallback` != 0 when left out.
  Flag,
  // A whole number; `fallback` when left out.
  Number,
  // A list; [] when left out.
  List,
};

struct RouteArgument {
  const char* name = nullptr;
  ArgType type = ArgType::Text;
  int fallback = 0;
};

struct RouteEntry {
  RouteType type;
  Routes::Kind kind;
  // The QML module's folder under Marrowin/Features and the view's file
  // there; none for Home, whose view the root view gives.
  const char* area;
  const char* file;
  // The arguments its view reads; unused places have no name.
  std::array<RouteArgument, 3> arguments{};
  // A barrier of its own (ARGB); 0 takes the palette's barrier.
  quint32 barrier = 0;
};

const RouteEntry& routeEntry(RouteType type);
// The type whose name (the enumerator's) a route carries.
std::optional<RouteType> routeTypeNamed(const QString& name);
QString routeTypeName(RouteType type);
// A view's file in its feature area: qrc:/qt/qml/Marrowin/Features/<area>/<file>.
QUrl featureFile(const char* area, const char* file);
// The route's view file (featureFile of its area and file); empty for Home.
QUrl routeSource(RouteType type);
// `given` as the view of `type` reads it: every declared argument, the
// fallback for one left out or of another type (with a warning), and no
// undeclared one (warned about).
QVariantMap routeArguments(RouteType type, const QVariantMap& given);
// A Route of that type with its arguments as routeArguments gives them (the
// stack gives its id when it is pushed).
Route makeRoute(RouteType type, QVariantMap arguments = {});

// The screens a shell shows in place rather than pushing them: the desktop
// destinations' screens beside the sidebar and the phone's tabs. Like the
// routes, each names its view's file; the shells load them from here.
namespace ScreenTypes {
Q_NAMESPACE
enum class ScreenType {
  DesktopDevices,
  // The desktop share flow, shown where the devices screen stands.
  DesktopShare,
  DesktopFriends,
  DesktopShares,
  DesktopExit,
  DesktopGaming,
  DesktopDns,
  DesktopSettings,
  // The phone's tabs, in MobileTab order.
  MobileHomeTab,
  MobileFriendsTab,
  MobileGamingTab,
  MobileSettingsTab,
};
Q_ENUM_NS(ScreenType)
}  // namespace ScreenTypes
using ScreenType = ScreenTypes::ScreenType;

struct ScreenEntry {
  ScreenType type;
  // As in RouteEntry.
  const char* area;
  const char* file;
  // The key the screen stands under in its shell: a new key discards the
  // previous screen's state.
  const char* key;
  // The screen's `desktop` argument, for a screen that lays out for both
  // widths; none for one made for a single width.
  std::optional<bool> desktop;
};

const ScreenEntry& screenEntry(ScreenType type);
QUrl screenSource(ScreenType type);
// The arguments every showing of the screen has (its `desktop`).
QVariantMap screenArguments(ScreenType type);
// The screen beside the desktop sidebar for `dest` (the devices screen for
// Devices: the share flow is the shell's to choose).
ScreenType desktopScreen(Dest dest);
ScreenType tabScreen(MobileTab tab);
