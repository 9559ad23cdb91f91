/*
 * Keeps the selected tab and turns navigation requests into a tab change or a route pushed through
 * the Navigator. Requests for a destination, room or device first pop to the tabs, while the share
 * sheet, notifications and per-app pages stack on what shows. The tab screens are filled once in
 * the constructor; the tab labels are filled again by each rebuild. Closed routes reach the upkeep
 * through a connection that follows the Navigator's current stack.
 */
#include "mobile_shell_model.h"

#include <QQmlEngine>

#include "core/navigation/navigator.h"
#include "core/navigation/shell_crossing.h"
#include "l10n/gen/shell_texts.h"

namespace {

// The order here is the row order of tabScreens_; the list in rebuild() repeats it so that bar and
// screens line up.
constexpr MobileTab kTabs[] = {MobileTab::Devices, MobileTab::Friends, MobileTab::Gaming,
                               MobileTab::Settings};

}  // namespace

MobileShellModel::MobileShellModel(QObject* parent)
    : StorePageModel(parent),
      tabs_(new KeyedListModel({"tab", "icon", "label", "gaming"}, this)),
      tabScreens_(new KeyedListModel({"tab", "view", "viewArguments"}, this)) {
  QList<KeyedListModel::Row> screens;
  for (MobileTab tab : kTabs) {
    const ScreenType screen = tabScreen(tab);
    screens.append(tabScreens_->row(QString::number(static_cast<int>(tab)),
                                    {{"tab", static_cast<int>(tab)},
                                     {"view", screenSource(screen)},
                                     {"viewArguments", screenArguments(screen)}}));
  }
  tabScreens_->setRows(std::move(screens));
  rebuild();
  connect(Navigator::instance(), &Navigator::changed, this, &MobileShellModel::followStack);
  // The Navigator may already have a stack, and its changed() would not announce that one again.
  followStack();
}

void MobileShellModel::followStack() {
  // The old connection goes first, so at most one stack is followed; otherwise repeated Navigator
  // changes would make one closed route reach the upkeep several times.
  QObject::disconnect(stackClosed_);
  if (RouteStack* stack = Navigator::instance()->stack())
    stackClosed_ =
        connect(stack, &RouteStack::closed, this, [this] { upkeep_.screenLeft(qmlEngine(this)); });
}

void MobileShellModel::setTab(MobileTab tab) {
  const int index = static_cast<int>(tab);
  // The range test matters because an enum set from outside can carry any number. It takes
  // Settings as the highest value, so a tab placed after it would be refused here.
  if (index < 0 || index > static_cast<int>(MobileTab::Settings) || tab == tab_) return;
  tab_ = tab;
  Q_EMIT changed();
}

QVariant MobileShellModel::placeValue() const {
  ShellPlace place;
  place.dest = destFor(tab_);
  return QVariant::fromValue(place);
}

void MobileShellModel::setPlace(const QVariant& value) {
  if (!value.canConvert<ShellPlace>()) return;
  if (const auto tab = mobileTabFor(value.value<ShellPlace>().dest)) setTab(*tab);
}

void MobileShellModel::rebuild() {
  const ShellTexts& t = ShellTexts::of();
  struct Tab {
    MobileTab tab;
    const char* icon;
    QString label;
  };
  const Tab all[] = {{MobileTab::Devices, "devices", t.shellTabDevices()},
                     {MobileTab::Friends, "friends", t.shellTabFriends()},
                     {MobileTab::Gaming, "gamepad", t.shellTabGaming()},
                     {MobileTab::Settings, "settings", t.shellTabSettings()}};
  QList<KeyedListModel::Row> rows;
  for (const Tab& tab : all)
    rows.append(tabs_->row(QString::number(static_cast<int>(tab.tab)),
                           {{"tab", static_cast<int>(tab.tab)},
                            {"icon", QString::fromLatin1(tab.icon)},
                            {"label", tab.label},
                            {"gaming", tab.tab == MobileTab::Gaming}}));
  tabs_->setRows(std::move(rows));
  Q_EMIT changed();
}

QString MobileShellModel::tabsLabel() const {
  return ShellTexts::of().shellTabs();
}

double MobileShellModel::tabBarHeight(double bottomInset) {
  // Height and padding grow together past an inset of 20: an inset of 34 gives a height of 98 and
  // a padding of 34, leaving the same 64 as 84 less 20.
  return bottomInset > 20 ? 84 + (bottomInset - 20) : 84;
}

double MobileShellModel::tabBarBottomPadding(double bottomInset) {
  return bottomInset > 20 ? bottomInset : 20;
}

void MobileShellModel::popToShell() {
  Navigator::instance()->popToFirst();
}

RouteFuture MobileShellModel::push(RouteType type, QVariantMap arguments) {
  return Navigator::instance()->open(type, std::move(arguments));
}

void MobileShellModel::go(Dest dest) {
  // Popping comes before the tab test, so asking for the tab already selected still uncovers it,
  // although setTab then changes nothing.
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

void MobileShellModel::go(int dest) {
  if (const auto d = destAt(dest)) go(*d);
}

void MobileShellModel::openRoom(const QString& roomId) {
  // The room page thus lies directly above the tabs, and closing it returns to the tab that was
  // selected.
  popToShell();
  push(RouteType::MobileRoomScreen, {{QStringLiteral("roomId"), roomId}});
}

void MobileShellModel::openDevice(const QString& deviceId) {
  popToShell();
  push(RouteType::MobileDeviceScreen, {{QStringLiteral("deviceId"), deviceId}});
}

void MobileShellModel::share(const QString& deviceId, const std::optional<QString>& friendId) {
  // Without a friend the key stays in the map with an invalid QVariant, which keeps "no friend"
  // apart from an empty id.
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
