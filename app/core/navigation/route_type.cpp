/*
 * Describes the routes and screens in two constant tables and answers lookups from them. The
 * enumerator's value is the index into its table, and the enumerator's name is the route's name,
 * so makeRoute() can write a name that routeTypeNamed() later turns back into the type. Arguments
 * pass through routeArguments(), which fits a caller's map to the names and types the route's
 * entry declares. Sources are built from an entry's area and file, and the last two functions
 * choose the screen for a desktop destination or a phone tab.
 */
#include "core/navigation/route_type.h"

#include <QDebug>
#include <QMetaEnum>

#include <array>
#include <cmath>

namespace {

using K = Routes::Kind;

using A = ArgType;

// In enumerator order (checked by the tests).
constexpr std::array kRouteEntries{
    RouteEntry{RouteType::Home, K::Page, nullptr, nullptr},
    RouteEntry{RouteType::NotificationsPanel,
               K::Panel,
               "Common",
               "NotificationsPanel.qml",
               {},
               0x40000000},
    RouteEntry{RouteType::MobileNotificationsPage, K::Page, "Shell", "MobileNotificationsPage.qml"},
    RouteEntry{RouteType::SharesScreen, K::Page, "Shares", "SharesScreen.qml"},
    RouteEntry{RouteType::MobileExitScreen, K::Page, "Exit", "MobileExitScreen.qml"},
    RouteEntry{RouteType::MobileExitAppsScreen, K::Page, "Exit", "MobileExitAppsScreen.qml"},
    RouteEntry{RouteType::DnsScreen, K::Page, "Dns", "DnsScreen.qml"},
    RouteEntry{RouteType::MobileDeviceScreen,
               K::Page,
               "Devices",
               "MobileDeviceScreen.qml",
               {{{"deviceId", A::Text}}}},
    RouteEntry{RouteType::MobileRoomScreen,
               K::Page,
               "Gaming",
               "MobileRoomScreen.qml",
               {{{"roomId", A::Text}}}},
    RouteEntry{RouteType::MobileShareSheet,
               K::Sheet,
               "Share",
               "MobileShareSheet.qml",
               {{{"deviceId", A::Text}, {"friendId", A::MaybeText}}}},
    RouteEntry{RouteType::RenameDeviceDialog,
               K::Dialog,
               "Devices",
               "RenameDeviceDialog.qml",
               {{{"name", A::Text}}}},
    RouteEntry{RouteType::AddDeviceDialog, K::Dialog, "Devices", "AddDeviceDialog.qml"},
    RouteEntry{RouteType::AddFriendDialog, K::Dialog, "Friends", "AddFriendDialog.qml"},
    RouteEntry{RouteType::AppPicker, K::Dialog, "Exit", "AppPickerDialog.qml"},
    // The rule's app id ("_default": everything else) and its route key.
    RouteEntry{RouteType::RoutePicker,
               K::Sheet,
               "Exit",
               "RoutePickerSheet.qml",
               {{{"appId", A::Text}, {"current", A::Text}}}},
    RouteEntry{RouteType::AddPortDialog, K::Dialog, "Share", "AddPortDialog.qml"},
    RouteEntry{RouteType::ShareLanPicker,
               K::Dialog,
               "Share",
               "ShareLanPickerDialog.qml",
               {{{"deviceId", A::Text}, {"selected", A::List}}}},
    // A new cap starts on, at 10 GB.
    RouteEntry{RouteType::ShareCapDialog,
               K::Dialog,
               "Share",
               "ShareCapDialog.qml",
               {{{"capOn", A::Flag, 1}, {"capGb", A::Number, 10}}}},
    RouteEntry{RouteType::CreateRoomDialog, K::Dialog, "Gaming", "CreateRoomDialog.qml"},
    RouteEntry{
        RouteType::InviteDialog, K::Dialog, "Gaming", "InviteDialog.qml", {{{"roomId", A::Text}}}},
    RouteEntry{RouteType::LicensePage, K::Page, "Settings", "LicensePage.qml"},
    RouteEntry{RouteType::EditNameDialog,
               K::Dialog,
               "Settings",
               "EditNameDialog.qml",
               {{{"name", A::Text}}}},
    RouteEntry{RouteType::EditDnsDialog, K::Dialog, "Dns", "EditDnsDialog.qml"},
    RouteEntry{RouteType::DnsFriendPicker, K::Dialog, "Dns", "DnsFriendPickerDialog.qml"},
    RouteEntry{RouteType::ShareDevicePicker, K::Dialog, "Friends", "ShareDevicePickerDialog.qml"},
    RouteEntry{RouteType::ConfirmDialog,
               K::Dialog,
               "Common",
               "ConfirmDialog.qml",
               {{{"title", A::Text}, {"message", A::Text}, {"confirmLabel", A::Text}}}},
};

// In enumerator order (checked by the tests).
constexpr std::array kScreenEntries{
    ScreenEntry{ScreenType::DesktopDevices, "Devices", "DesktopDevicesScreen.qml", "devices",
                std::nullopt},
    ScreenEntry{ScreenType::DesktopShare, "Share", "DesktopShareScreen.qml", "share", std::nullopt},
    ScreenEntry{ScreenType::DesktopFriends, "Friends", "FriendsScreen.qml", "friends", true},
    ScreenEntry{ScreenType::DesktopShares, "Shares", "SharesScreen.qml", "shares", true},
    ScreenEntry{ScreenType::DesktopExit, "Exit", "DesktopExitScreen.qml", "exitNodes",
                std::nullopt},
    ScreenEntry{ScreenType::DesktopGaming, "Gaming", "DesktopGamingScreen.qml", "gaming",
                std::nullopt},
    ScreenEntry{ScreenType::DesktopDns, "Dns", "DnsScreen.qml", "dns", true},
    ScreenEntry{ScreenType::DesktopSettings, "Settings", "SettingsScreen.qml", "settings", true},
    ScreenEntry{ScreenType::MobileHomeTab, "Home", "MobileHomeScreen.qml", "devices", std::nullopt},
    ScreenEntry{ScreenType::MobileFriendsTab, "Friends", "FriendsScreen.qml", "friends", false},
    ScreenEntry{ScreenType::MobileGamingTab, "Gaming", "MobileGamingTab.qml", "gaming",
                std::nullopt},
    ScreenEntry{ScreenType::MobileSettingsTab, "Settings", "SettingsScreen.qml", "settings", false},
};

// Compares the stored type itself and converts nothing, so the integer 1 is no Flag and the string
// "10" is no Number.
bool fits(ArgType type, const QVariant& value) {
  switch (type) {
    case ArgType::Text:
      return value.typeId() == QMetaType::QString;
    case ArgType::MaybeText:
      // A null has to be stored as nullptr to fit, which is the form fallbackOf() produces; an
      // invalid QVariant does not fit.
      return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Nullptr;
    case ArgType::Flag:
      return value.typeId() == QMetaType::Bool;
    case ArgType::Number:
      switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
          return true;
        case QMetaType::Double:  // a QML number
          // Whole doubles pass and stay doubles: 10.0 fits, 10.5 does not, and NaN fails because
          // it is unequal to itself.
          return value.toDouble() == std::trunc(value.toDouble());
        default:
          return false;
      }
    case ArgType::List:
      // A QStringList made in C++ is accepted beside the general list and is handed on
      // unconverted.
      return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
  }
  return false;
}

QVariant fallbackOf(const RouteArgument& argument) {
  switch (argument.type) {
    case ArgType::Text:
      return QString();
    case ArgType::MaybeText:
      return QVariant::fromValue(nullptr);
    case ArgType::Flag:
      // The table keeps a flag's fallback as a number: the 1 of capOn becomes true.
      return argument.fallback != 0;
    case ArgType::Number:
      return argument.fallback;
    case ArgType::List:
      break;
  }
  // Lists have no fallback of their own in the table; a missing one is empty.
  return QVariantList();
}

QMetaEnum routeTypeEnum() {
  return QMetaEnum::fromType<RouteType>();
}

}  // namespace

const RouteEntry& routeEntry(RouteType type) {
  const auto i = static_cast<std::size_t>(type);
  // The assertion is compiled out of release builds, where a table out of enumerator order would
  // silently give another route's entry. A new enumerator therefore needs its entry at the same
  // position.
  Q_ASSERT(i < kRouteEntries.size() && kRouteEntries[i].type == type);
  return kRouteEntries[i];
}

std::optional<RouteType> routeTypeNamed(const QString& name) {
  bool ok = false;
  const int value = routeTypeEnum().keyToValue(name.toLatin1().constData(), &ok);
  // An unknown name clears ok. The range test then keeps the result usable as an index for
  // routeEntry().
  if (!ok || value < 0 || value >= static_cast<int>(kRouteEntries.size())) return std::nullopt;
  return static_cast<RouteType>(value);
}

QString routeTypeName(RouteType type) {
  // The name is also the lookup key stored in Route::name, so renaming an enumerator changes the
  // names that pushes by string must use.
  return QString::fromLatin1(routeTypeEnum().valueToKey(static_cast<int>(type)));
}

// Area "Dns" and file "DnsScreen.qml" give a resource path ending in Features/Dns/DnsScreen.qml,
// so the table's strings must match the resource folders in spelling and case.
QUrl featureFile(const char* area, const char* file) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Features/%1/%2")
                  .arg(QLatin1String(area), QLatin1String(file)));
}

QUrl routeSource(RouteType type) {
  const RouteEntry& e = routeEntry(type);
  // Home is the one entry without an area and file, and it gets an empty URL.
  if (e.area == nullptr) return {};
  return featureFile(e.area, e.file);
}

// Gives a map with exactly the declared names. Running it on its own output changes nothing, so
// the host model can apply it again to routes that makeRoute() already completed.
QVariantMap routeArguments(RouteType type, const QVariantMap& given) {
  const RouteEntry& e = routeEntry(type);
  QVariantMap out;
  for (const RouteArgument& a : e.arguments) {
    // The first slot without a name ends the declared arguments.
    if (a.name == nullptr) break;
    const QString name = QLatin1String(a.name);
    const auto it = given.constFind(name);
    // An absent or invalid value counts as missing, and so does a null, except for MaybeText,
    // where null is a real answer meaning no text. Missing values take the fallback without a
    // warning.
    const bool missing =
        it == given.cend() || !it->isValid() || (it->isNull() && a.type != ArgType::MaybeText);
    // For ShareCapDialog given capOn true and capGb 2.5, capOn is kept, while 2.5 is no whole
    // number, so capGb becomes 10 with a warning.
    if (!missing && fits(a.type, *it)) {
      out.insert(name, *it);
      continue;
    }
    if (!missing) {
      qWarning("routes: %s's argument %s is a %s; its fallback taken",
               qPrintable(routeTypeName(type)), a.name, it->typeName());
    }
    out.insert(name, fallbackOf(a));
  }
  for (auto it = given.cbegin(); it != given.cend(); ++it) {
    // By now out holds each declared name, so a key not found in it is one the route does not
    // declare, such as a misspelt one.
    if (!out.contains(it.key())) {
      qWarning("routes: %s has no argument %s; dropped", qPrintable(routeTypeName(type)),
               qPrintable(it.key()));
    }
  }
  return out;
}

Route makeRoute(RouteType type, QVariantMap arguments) {
  Route route;
  route.kind = routeEntry(type).kind;
  // The id stays 0 here; the stack assigns it when the route is pushed.
  route.name = routeTypeName(type);
  route.arguments = routeArguments(type, arguments);
  return route;
}

const ScreenEntry& screenEntry(ScreenType type) {
  const auto i = static_cast<std::size_t>(type);
  // Follows the same rule as routeEntry(): position in the table must equal the enumerator's
  // value, and release builds do not check it.
  Q_ASSERT(i < kScreenEntries.size() && kScreenEntries[i].type == type);
  return kScreenEntries[i];
}

QUrl screenSource(ScreenType type) {
  const ScreenEntry& e = screenEntry(type);
  // Needs no test for a missing area, because each screen entry names one.
  return featureFile(e.area, e.file);
}

QVariantMap screenArguments(ScreenType type) {
  const ScreenEntry& e = screenEntry(type);
  // Tests whether the entry has a value, not whether that value is true. DesktopFriends yields
  // desktop = true and MobileFriendsTab yields desktop = false for the same FriendsScreen.qml,
  // while DesktopDevices yields an empty map because its screen serves one shell.
  if (!e.desktop) return {};
  return {{QStringLiteral("desktop"), *e.desktop}};
}

// DesktopShare is not reachable from here, since no destination stands for it.
ScreenType desktopScreen(Dest dest) {
  switch (dest) {
    case Dest::Devices:
      return ScreenType::DesktopDevices;
    case Dest::Friends:
      return ScreenType::DesktopFriends;
    case Dest::Shares:
      return ScreenType::DesktopShares;
    case Dest::ExitNodes:
      return ScreenType::DesktopExit;
    case Dest::Gaming:
      return ScreenType::DesktopGaming;
    case Dest::Dns:
      return ScreenType::DesktopDns;
    case Dest::Settings:
      // Settings leaves the switch for the final return, which gives the function a result on
      // every path. Without a default label, compilers can warn when a new destination is not
      // handled.
      break;
  }
  return ScreenType::DesktopSettings;
}

ScreenType tabScreen(MobileTab tab) {
  switch (tab) {
    case MobileTab::Devices:
      // The Devices tab shows the Home area's screen, not one from the Devices area.
      return ScreenType::MobileHomeTab;
    case MobileTab::Friends:
      return ScreenType::MobileFriendsTab;
    case MobileTab::Gaming:
      return ScreenType::MobileGamingTab;
    case MobileTab::Settings:
      break;
  }
  return ScreenType::MobileSettingsTab;
}
