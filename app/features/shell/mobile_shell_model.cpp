#include "mobile_shell_model.h"

#include <QVariantMap>

#include "features/common/route_nav.h"
#include "l10n/gen/shell_texts.h"

MobileShellModel::MobileShellModel(QObject* parent) : StorePageModel(parent) {}

void MobileShellModel::setNavigator(RouteStack* navigator) {
  if (navigator_ == navigator) return;
  navigator_ = navigator;
  Q_EMIT changed();
}

void MobileShellModel::setTab(MobileTab tab) {
  const int index = static_cast<int>(tab);
  if (index < 0 || index > static_cast<int>(MobileTab::Settings) || tab == tab_) return;
  tab_ = tab;
  Q_EMIT changed();
}

QVariantList MobileShellModel::tabs() const {
  const ShellTexts& t = ShellTexts::of();
  auto tab = [](MobileTab which, const char* icon, const QString& label) {
    return QVariantMap{{QStringLiteral("tab"), static_cast<int>(which)},
                       {QStringLiteral("icon"), QString::fromLatin1(icon)},
                       {QStringLiteral("label"), label},
                       {QStringLiteral("gaming"), which == MobileTab::Gaming}};
  };
  return {tab(MobileTab::Devices, "devices", t.shellTabDevices()),
          tab(MobileTab::Friends, "friends", t.shellTabFriends()),
          tab(MobileTab::Gaming, "gamepad", t.shellTabGaming()),
          tab(MobileTab::Settings, "settings", t.shellTabSettings())};
}

QVariantList MobileShellModel::tabScreens() {
  QVariantList out;
  for (MobileTab tab :
       {MobileTab::Devices, MobileTab::Friends, MobileTab::Gaming, MobileTab::Settings}) {
    const ScreenType screen = tabScreen(tab);
    out.append(QVariantMap{{QStringLiteral("tab"), static_cast<int>(tab)},
                           {QStringLiteral("source"), screenSource(screen)},
                           {QStringLiteral("arguments"), screenArguments(screen)}});
  }
  return out;
}

QString MobileShellModel::tabsLabel() const {
  return ShellTexts::of().shellTabs();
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

RouteFuture MobileShellModel::push(RouteType type, QVariantMap arguments) {
  return navigator_ ? openRoute(navigator_, type, std::move(arguments)) : RouteFuture();
}

void MobileShellModel::go(Dest dest) {
  popToShell();
  if (const auto tab = mobileTabFor(dest)) {
    setTab(*tab);
    return;
  }
  switch (dest) {
    case Dest::Shares:
      push(RouteType::SharesScreen);
      return;
    case Dest::ExitNodes:
      push(RouteType::MobileExitScreen);
      return;
    case Dest::Dns:
      push(RouteType::DnsScreen);
      return;
    default:
      return;
  }
}

void MobileShellModel::openRoom(const QString& roomId) {
  popToShell();
  push(RouteType::MobileRoomScreen, {{QStringLiteral("roomId"), roomId}});
}

void MobileShellModel::openDevice(const QString& deviceId) {
  popToShell();
  push(RouteType::MobileDeviceScreen, {{QStringLiteral("deviceId"), deviceId}});
}

void MobileShellModel::share(const QString& deviceId, const std::optional<QString>& friendId) {
  push(RouteType::MobileShareSheet,
       {{QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("friendId"), friendId ? QVariant(*friendId) : QVariant()}});
}

RouteFuture MobileShellModel::openNotifications() {
  return push(RouteType::MobileNotificationsPage);
}

RouteFuture MobileShellModel::openPerApp() {
  return push(RouteType::MobileExitAppsScreen);
}
