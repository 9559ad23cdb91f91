#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

#include "core/state/route.h"

// Every route the app can open, by type. The registry below maps each one to
// its QML view and its kind, so callers open `RouteType.NotificationsPanel`
// instead of naming a file. A screen area that adds a dialog, sheet or page
// adds its line here and to `kRouteEntries`.
namespace RouteTypes {
Q_NAMESPACE
QML_NAMED_ELEMENT(RouteType)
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
};
Q_ENUM_NS(RouteType)
}  // namespace RouteTypes
using RouteType = RouteTypes::RouteType;

struct RouteEntry {
  RouteType type;
  Routes::Kind kind;
  // The QML module's folder under Marrowin/Features and the view's file
  // there; none for Home, whose view the root view gives.
  const char* area;
  const char* file;
  // A barrier of its own (ARGB); 0 takes the palette's barrier.
  quint32 barrier = 0;
};

const RouteEntry& routeEntry(RouteType type);
// The type whose name (the enumerator's) a route carries.
std::optional<RouteType> routeTypeNamed(const QString& name);
QString routeTypeName(RouteType type);
// qrc:/qt/qml/Marrowin/Features/<area>/<file>; empty for Home.
QUrl routeSource(RouteType type);
// A Route of that type (the stack gives its id when it is pushed).
Route makeRoute(RouteType type, QVariantMap arguments = {});
