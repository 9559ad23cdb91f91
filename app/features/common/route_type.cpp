/*
 * Holds the table of all routes and converts between a route's type, its name and its view's
 * address. The type's number is the index into the table, while the enumerator's name is what a
 * Route carries: makeRoute() writes it and routeTypeNamed() turns it back into a type. A new route
 * therefore needs its enumerator and its table entry at the same place in both lists.
 */
#include "route_type.h"

#include <QMetaEnum>

#include <array>

namespace {

using K = Routes::Kind;

// In enumerator order (checked by the tests).
constexpr std::array kRouteEntries{
    RouteEntry{RouteType::Home, K::Page, nullptr, nullptr},
    RouteEntry{RouteType::NotificationsPanel, K::Panel, "Common", "NotificationsPanel.qml",
               0x40000000},
    RouteEntry{RouteType::MobileNotificationsPage, K::Page, "Shell", "MobileNotificationsPage.qml"},
    RouteEntry{RouteType::SharesScreen, K::Page, "Shares", "SharesScreen.qml"},
    RouteEntry{RouteType::MobileExitScreen, K::Page, "Exit", "MobileExitScreen.qml"},
    RouteEntry{RouteType::MobileExitAppsScreen, K::Page, "Exit", "MobileExitAppsScreen.qml"},
    RouteEntry{RouteType::DnsScreen, K::Page, "Dns", "DnsScreen.qml"},
    RouteEntry{RouteType::MobileDeviceScreen, K::Page, "Devices", "MobileDeviceScreen.qml"},
    RouteEntry{RouteType::MobileRoomScreen, K::Page, "Gaming", "MobileRoomScreen.qml"},
    RouteEntry{RouteType::MobileShareSheet, K::Sheet, "Share", "MobileShareSheet.qml"},
    RouteEntry{RouteType::RenameDeviceDialog, K::Dialog, "Devices", "RenameDeviceDialog.qml"},
    RouteEntry{RouteType::AddDeviceDialog, K::Dialog, "Devices", "AddDeviceDialog.qml"},
    RouteEntry{RouteType::AddFriendDialog, K::Dialog, "Friends", "AddFriendDialog.qml"},
    RouteEntry{RouteType::AppPicker, K::Dialog, "Exit", "AppPickerDialog.qml"},
    RouteEntry{RouteType::RoutePicker, K::Sheet, "Exit", "RoutePickerSheet.qml"},
    RouteEntry{RouteType::AddPortDialog, K::Dialog, "Share", "AddPortDialog.qml"},
    RouteEntry{RouteType::ShareLanPicker, K::Dialog, "Share", "ShareLanPickerDialog.qml"},
    RouteEntry{RouteType::ShareCapDialog, K::Dialog, "Share", "ShareCapDialog.qml"},
    RouteEntry{RouteType::CreateRoomDialog, K::Dialog, "Gaming", "CreateRoomDialog.qml"},
    RouteEntry{RouteType::InviteDialog, K::Dialog, "Gaming", "InviteDialog.qml"},
    RouteEntry{RouteType::LicensePage, K::Page, "Settings", "LicensePage.qml"},
    RouteEntry{RouteType::EditNameDialog, K::Dialog, "Settings", "EditNameDialog.qml"},
    RouteEntry{RouteType::EditDnsDialog, K::Dialog, "Dns", "EditDnsDialog.qml"},
    RouteEntry{RouteType::DnsFriendPicker, K::Dialog, "Dns", "DnsFriendPickerDialog.qml"},
};

// The names come from Qt's meta-object data, which exists because the header registers the enum
// with Q_ENUM_NS.
QMetaEnum routeTypeEnum() {
  return QMetaEnum::fromType<RouteType>();
}

}  // namespace

const RouteEntry& routeEntry(RouteType type) {
  // Works by position: DnsScreen has the value 6, so its entry must be the seventh. The assertion
  // catches a value past the end as well as an entry out of order in builds that keep assertions.
  const auto i = static_cast<std::size_t>(type);
  Q_ASSERT(i < kRouteEntries.size() && kRouteEntries[i].type == type);
  return kRouteEntries[i];
}

std::optional<RouteType> routeTypeNamed(const QString& name) {
  bool ok = false;
  // An unknown name clears ok and gives no type. The range check also turns away an enumerator
  // that has no entry yet, so a type returned from here can be given to routeEntry().
  const int value = routeTypeEnum().keyToValue(name.toLatin1().constData(), &ok);
  if (!ok || value < 0 || value >= static_cast<int>(kRouteEntries.size())) return std::nullopt;
  return static_cast<RouteType>(value);
}

// For a value without an enumerator valueToKey() returns null, which makes a null string here.
QString routeTypeName(RouteType type) {
  return QString::fromLatin1(routeTypeEnum().valueToKey(static_cast<int>(type)));
}

QUrl routeSource(RouteType type) {
  const RouteEntry& e = routeEntry(type);
  // Home has no folder or file, so it gets an empty address. SharesScreen, with "Shares" and
  // "SharesScreen.qml", ends in Features/Shares/SharesScreen.qml.
  if (e.area == nullptr) return {};
  return QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Features/%1/%2")
                  .arg(QLatin1String(e.area), QLatin1String(e.file)));
}

Route makeRoute(RouteType type, QVariantMap arguments) {
  Route route;
  route.kind = routeEntry(type).kind;
  // The name is the only trace of the type in the Route, so RouteHostModel finds the view and the
  // barrier through it.
  route.name = routeTypeName(type);
  route.arguments = std::move(arguments);
  return route;
}
