#include "desktop_shell_model.h"

#include "shell_dest_index.h"
#include "sidebar_model.h"

using namespace shell_dest;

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

void DesktopShellModel::go(int dest) {
  if (dest < kDevices || dest > kSettings) return;
  destination_ = dest;
  shareDeviceId_.reset();
  Q_EMIT changed();
}

void DesktopShellModel::openRoom(const QString&) {
  go(kGaming);
}

void DesktopShellModel::openDevice(const QString& deviceId) {
  destination_ = kDevices;
  shareDeviceId_.reset();
  selectedId_ = deviceId;
  Q_EMIT changed();
}

void DesktopShellModel::share(const QString& deviceId, std::optional<QString> friendId) {
  destination_ = kDevices;
  shareDeviceId_ = deviceId;
  shareFriendId_ = std::move(friendId);
  selectedId_ = deviceId;
  Q_EMIT changed();
}

void DesktopShellModel::shareDevice(const QString& deviceId, const QVariant& friendId) {
  share(deviceId, friendId.isValid() && !friendId.isNull()
                      ? std::optional<QString>(friendId.toString())
                      : std::nullopt);
}

void DesktopShellModel::openPerApp() {
  go(kExitNodes);
}

void DesktopShellModel::openNotifications() {
  Q_EMIT notificationsRequested();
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
    case kDevices:
      return shareDeviceId_ ? QStringLiteral("DesktopShareScreen")
                            : QStringLiteral("DesktopDevicesScreen");
    case kFriends:
      return QStringLiteral("FriendsScreen");
    case kShares:
      return QStringLiteral("SharesScreen");
    case kExitNodes:
      return QStringLiteral("DesktopExitScreen");
    case kGaming:
      return QStringLiteral("DesktopGamingScreen");
    case kDns:
      return QStringLiteral("DnsScreen");
    default:
      return QStringLiteral("SettingsScreen");
  }
}

QVariantMap DesktopShellModel::contentArguments() const {
  switch (destination_) {
    case kDevices:
      if (shareDeviceId_) {
        return {{QStringLiteral("deviceId"), *shareDeviceId_},
                {QStringLiteral("friendId"), shareFriendId()}};
      }
      return {{QStringLiteral("selectedId"), selectedId()}};
    case kFriends:
    case kShares:
    case kDns:
    case kSettings:
      return {{QStringLiteral("desktop"), true}};
    default:
      return {};
  }
}

QString DesktopShellModel::contentKey() const {
  if (destination_ == kDevices && shareDeviceId_) return QStringLiteral("share-") + *shareDeviceId_;
  static const char* const names[] = {"devices", "friends", "shares",  "exitNodes",
                                      "gaming",  "dns",     "settings"};
  return QString::fromLatin1(names[destination_]);
}
