/*
 * Keeps the wide shell's place and derives the content screen, its arguments and its key from it
 * on each read. Navigation calls and setters change the place and emit changed(); the
 * constructor's handler then compares keys and runs the upkeep when a screen has been left.
 */
#include "desktop_shell_model.h"

#include <QQmlEngine>

#include "core/navigation/navigator.h"
#include "sidebar_model.h"

DesktopShellModel::DesktopShellModel(QObject* parent) : QObject(parent) {
  // Recorded before any change, so the first navigation is compared with the starting screen.
  shownKey_ = contentKey();
  connect(this, &DesktopShellModel::changed, this, [this] {
    const QString key = contentKey();
    // changed() also fires for a new selection or sidebar, which keep the screen and so must not
    // count as leaving it.
    if (key == shownKey_) return;
    shownKey_ = key;
    upkeep_.screenLeft(qmlEngine(this));
  });
}

DesktopShellModel::~DesktopShellModel() = default;

SidebarModel* DesktopShellModel::sidebar() const {
  return shortcut_.sidebar();
}

void DesktopShellModel::setSidebar(SidebarModel* sidebar) {
  if (shortcut_.sidebar() == sidebar) return;
  shortcut_.setSidebar(sidebar);
  Q_EMIT changed();
}

ShellPlace DesktopShellModel::place() const {
  return {.dest = destination_,
          .selectedId = selectedId_,
          .shareDeviceId = shareDeviceId_,
          .shareFriendId = shareFriendId_};
}

void DesktopShellModel::setPlace(const QVariant& value) {
  if (!value.canConvert<ShellPlace>()) return;
  const ShellPlace place = value.value<ShellPlace>();
  if (place == this->place()) return;
  destination_ = place.dest;
  selectedId_ = place.selectedId;
  shareDeviceId_ = place.shareDeviceId;
  shareFriendId_ = place.shareFriendId;
  Q_EMIT changed();
}

void DesktopShellModel::go(Dest dest) {
  destination_ = dest;
  // Without this reset, going to Devices would show the open share flow instead of the devices
  // screen.
  shareDeviceId_.reset();
  Q_EMIT changed();
}

void DesktopShellModel::go(int dest) {
  if (const auto d = destAt(dest)) go(*d);
}

// The room id is dropped; every room leads to the gaming destination.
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
  // Selecting the device too means closeShareFlow() lands on the devices screen with it still
  // selected.
  selectedId_ = deviceId;
  Q_EMIT changed();
}

RouteFuture DesktopShellModel::openPerApp() {
  go(Dest::ExitNodes);
  return {};
}

RouteFuture DesktopShellModel::openNotifications() {
  return Navigator::instance()->open(RouteType::NotificationsPanel);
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

ScreenType DesktopShellModel::contentScreen() const {
  // A share device held under another destination, as setPlace() allows, doesn't affect the
  // screen.
  if (destination_ == Dest::Devices && shareDeviceId_) return ScreenType::DesktopShare;
  return desktopScreen(destination_);
}

QVariantMap DesktopShellModel::contentArguments() const {
  const ScreenType screen = contentScreen();
  QVariantMap arguments = screenArguments(screen);
  switch (screen) {
    case ScreenType::DesktopShare:
      arguments.insert(QStringLiteral("deviceId"), *shareDeviceId_);
      arguments.insert(QStringLiteral("friendId"), shareFriendId());
      break;
    case ScreenType::DesktopDevices:
      arguments.insert(QStringLiteral("selectedId"), selectedId());
      break;
    default:
      break;
  }
  return arguments;
}

QString DesktopShellModel::contentKey() const {
  const ScreenType screen = contentScreen();
  const QString key = QLatin1String(screenEntry(screen).key);
  // Sharing d1 and then d2 gives keys ending in -d1 and -d2, so each device gets a fresh share
  // screen, while a new friend for the same device keeps the key.
  return screen == ScreenType::DesktopShare ? key + QLatin1Char('-') + *shareDeviceId_ : key;
}
