#include "desktop_shell_model.h"

#include "features/common/route_nav.h"
#include "sidebar_model.h"

DesktopShellModel::DesktopShellModel(QObject* parent) : QObject(parent) {}

DesktopShellModel::~DesktopShellModel() = default;

SidebarModel* DesktopShellModel::sidebar() const {
  return shortcut_.sidebar();
}

void DesktopShellModel::setSidebar(SidebarModel* sidebar) {
  if (shortcut_.sidebar() == sidebar) return;
  shortcut_.setSidebar(sidebar);
  Q_EMIT changed();
}

void DesktopShellModel::setNavigator(RouteStack* navigator) {
  if (navigator_ == navigator) return;
  navigator_ = navigator;
  Q_EMIT changed();
}

void DesktopShellModel::go(Dest dest) {
  destination_ = dest;
  shareDeviceId_.reset();
  Q_EMIT changed();
}

void DesktopShellModel::go(int dest) {
  if (const auto d = destAt(dest)) go(*d);
}

void DesktopShellModel::openRoom(const QString&) {
  go(Dest::Gaming);
}

void DesktopShellModel::openDevice(const QString& deviceId) {
  destination_ = Dest::Devices;
  shareDeviceId_.reset();
  selectedId_ = deviceId;
  Q_EMIT changed();
}

void DesktopShellModel::share(const QString& deviceId, const std::optional<QString>& friendId) {
  destination_ = Dest::Devices;
  shareDeviceId_ = deviceId;
  shareFriendId_ = friendId;
  selectedId_ = deviceId;
  Q_EMIT changed();
}

RouteFuture DesktopShellModel::openPerApp() {
  go(Dest::ExitNodes);
  return {};
}

RouteFuture DesktopShellModel::openNotifications() {
  return openRoute(navigator_, RouteType::NotificationsPanel);
}

void DesktopShellModel::select(const QString& deviceId) {
  selectedId_ = deviceId;
  Q_EMIT changed();
}

void DesktopShellModel::closeShareFlow() {
  if (!shareDeviceId_) return;
  shareDeviceId_.reset();
  Q_EMIT changed();
}

QString DesktopShellModel::contentScreen() const {
  switch (destination_) {
    case Dest::Devices:
      return shareDeviceId_ ? QStringLiteral("DesktopShareScreen")
                            : QStringLiteral("DesktopDevicesScreen");
    case Dest::Friends:
      return QStringLiteral("FriendsScreen");
    case Dest::Shares:
      return QStringLiteral("SharesScreen");
    case Dest::ExitNodes:
      return QStringLiteral("DesktopExitScreen");
    case Dest::Gaming:
      return QStringLiteral("DesktopGamingScreen");
    case Dest::Dns:
      return QStringLiteral("DnsScreen");
    case Dest::Settings:
      break;
  }
  return QStringLiteral("SettingsScreen");
}

QVariantMap DesktopShellModel::contentArguments() const {
  switch (destination_) {
    case Dest::Devices:
      if (shareDeviceId_) {
        return {{QStringLiteral("deviceId"), *shareDeviceId_},
                {QStringLiteral("friendId"), shareFriendId()}};
      }
      return {{QStringLiteral("selectedId"), selectedId()}};
    case Dest::Friends:
    case Dest::Shares:
    case Dest::Dns:
    case Dest::Settings:
      return {{QStringLiteral("desktop"), true}};
    case Dest::ExitNodes:
    case Dest::Gaming:
      break;
  }
  return {};
}

QString DesktopShellModel::contentKey() const {
  if (destination_ == Dest::Devices && shareDeviceId_)
    return QStringLiteral("share-") + *shareDeviceId_;
  static const char* const names[] = {"devices", "friends", "shares",  "exitNodes",
                                      "gaming",  "dns",     "settings"};
  return QString::fromLatin1(names[static_cast<int>(destination_)]);
}
