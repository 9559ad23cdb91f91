#include "mobile_shell_model.h"

#include <QVariantMap>

#include "shell_dest_index.h"
#include "shell_texts.h"
#include "ui/mw_theme.h"

using namespace shell_dest;

MobileShellModel::MobileShellModel(QObject* parent) : QObject(parent) {
  connect(MwTheme::instance(), &MwTheme::changed, this, &MobileShellModel::changed);
}

void MobileShellModel::setNavigator(RouteStack* navigator) {
  if (navigator_ == navigator) return;
  navigator_ = navigator;
  Q_EMIT changed();
}

void MobileShellModel::setTab(int tab) {
  if (tab < DevicesTab || tab > SettingsTab || tab == tab_) return;
  tab_ = tab;
  Q_EMIT changed();
}

QVariantList MobileShellModel::tabs() const {
  AppLocalizations& t = shellTexts();
  auto tab = [](int index, const char* icon, const QString& label) {
    return QVariantMap{{QStringLiteral("tab"), index},
                       {QStringLiteral("icon"), QString::fromLatin1(icon)},
                       {QStringLiteral("label"), label},
                       {QStringLiteral("gaming"), index == GamingTab}};
  };
  return {tab(DevicesTab, "devices", t.shellTabDevices()),
          tab(FriendsTab, "friends", t.shellTabFriends()),
          tab(GamingTab, "gamepad", t.shellTabGaming()),
          tab(SettingsTab, "settings", t.shellTabSettings())};
}

QString MobileShellModel::tabsLabel() const {
  return shellTexts().shellTabs();
}

double MobileShellModel::tabBarHeight(double bottomInset) {
  return bottomInset > 20 ? 84 + (bottomInset - 20) : 84;
}

double MobileShellModel::tabBarBottomPadding(double bottomInset) {
  return bottomInset > 20 ? bottomInset : 20;
}

void MobileShellModel::popToShell() {
  if (navigator_) navigator_->popToFirst();
}

quint64 MobileShellModel::pushPage(const QString& name, const QVariantMap& arguments) {
  if (!navigator_) return 0;
  Route route;
  route.kind = Route::Kind::Page;
  route.name = name;
  route.arguments = arguments;
  return navigator_->push(std::move(route));
}

void MobileShellModel::go(int dest) {
  switch (dest) {
    case kDevices:
      popToShell();
      setTab(DevicesTab);
      return;
    case kFriends:
      popToShell();
      setTab(FriendsTab);
      return;
    case kGaming:
      popToShell();
      setTab(GamingTab);
      return;
    case kSettings:
      popToShell();
      setTab(SettingsTab);
      return;
    case kShares:
      popToShell();
      pushPage(QStringLiteral("SharesScreen"), {{QStringLiteral("desktop"), false}});
      return;
    case kExitNodes:
      popToShell();
      pushPage(QStringLiteral("MobileExitScreen"));
      return;
    case kDns:
      popToShell();
      pushPage(QStringLiteral("DnsScreen"), {{QStringLiteral("desktop"), false}});
      return;
    default:
      return;
  }
}

quint64 MobileShellModel::openRoom(const QString& roomId) {
  popToShell();
  return pushPage(QStringLiteral("MobileRoomScreen"), {{QStringLiteral("roomId"), roomId}});
}

quint64 MobileShellModel::openDevice(const QString& deviceId) {
  popToShell();
  return pushPage(QStringLiteral("MobileDeviceScreen"), {{QStringLiteral("deviceId"), deviceId}});
}

void MobileShellModel::share(const QString& deviceId, std::optional<QString> friendId) {
  if (!navigator_) return;
  Route route;
  route.kind = Route::Kind::Sheet;
  route.name = QStringLiteral("MobileShareSheet");
  route.arguments = {{QStringLiteral("deviceId"), deviceId},
                     {QStringLiteral("friendId"), friendId ? QVariant(*friendId) : QVariant()}};
  navigator_->push(std::move(route));
}

void MobileShellModel::shareDevice(const QString& deviceId, const QVariant& friendId) {
  share(deviceId, friendId.isValid() && !friendId.isNull()
                      ? std::optional<QString>(friendId.toString())
                      : std::nullopt);
}

quint64 MobileShellModel::openNotifications() {
  return pushPage(QStringLiteral("NotificationsPage"));
}

quint64 MobileShellModel::openPerApp() {
  return pushPage(QStringLiteral("MobileExitAppsScreen"));
}
