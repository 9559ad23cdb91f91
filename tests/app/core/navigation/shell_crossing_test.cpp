// The window crossing 900 px: each shell's own routes become the other's
// counterparts, everything else stays where it stands.
#include "core/navigation/shell_crossing.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "core/navigation/route_type.h"

namespace {

using RT = RouteType;

// The stack's routes above the first, by type name, bottom first.
QStringList names(const RouteStack& stack) {
  QStringList out;
  for (qsizetype i = 1; i < stack.routes().size(); ++i) out << stack.routes()[i].name;
  return out;
}

QString n(RT type) {
  return routeTypeName(type);
}

TEST(RouteStack, InsertStandsUnderTheRoutesAbove) {
  RouteStack stack(makeRoute(RT::Home));
  const quint64 dialog = stack.push(makeRoute(RT::AddFriendDialog));
  stack.insert(1, makeRoute(RT::DnsScreen));
  stack.insert(99, makeRoute(RT::ConfirmDialog));  // clamped to the top
  stack.insert(0, makeRoute(RT::SharesScreen));    // never under the first route
  EXPECT_EQ(names(stack), (QStringList{n(RT::SharesScreen), n(RT::DnsScreen),
                                       n(RT::AddFriendDialog), n(RT::ConfirmDialog)}));
  EXPECT_EQ(stack.routes()[3].id, dialog);  // the dialog is the same route
}

TEST(ShellCrossing, ToThePhone) {
  struct Case {
    ShellPlace desktop;
    Dest tab;
    QStringList pages;  // below the dialog that stays on top
  } cases[] = {
      {{.dest = Dest::Friends}, Dest::Friends, {}},
      {{.dest = Dest::Gaming}, Dest::Gaming, {}},
      {{.dest = Dest::Settings}, Dest::Settings, {}},
      {{.dest = Dest::Devices, .selectedId = QStringLiteral("d1")}, Dest::Devices, {}},
      {{.dest = Dest::Shares}, Dest::Devices, {n(RT::SharesScreen)}},
      {{.dest = Dest::ExitNodes}, Dest::Devices, {n(RT::MobileExitScreen)}},
      {{.dest = Dest::Dns}, Dest::Devices, {n(RT::DnsScreen)}},
      {{.dest = Dest::Devices, .shareDeviceId = QStringLiteral("d2")},
       Dest::Devices,
       {n(RT::MobileShareSheet)}},
  };
  for (const Case& c : cases) {
    RouteStack stack(makeRoute(RT::Home));
    const quint64 dialog = stack.push(makeRoute(RT::AddFriendDialog));
    const ShellPlace place = crossToPhone(stack, c.desktop);
    EXPECT_EQ(place.dest, c.tab) << int(c.desktop.dest);
    QStringList expected = c.pages;
    expected << n(RT::AddFriendDialog);
    EXPECT_EQ(names(stack), expected) << int(c.desktop.dest);
    EXPECT_EQ(stack.top().id, dialog);  // the very dialog, with what was typed
  }

  // The share flow's device and friend go to the sheet.
  RouteStack stack(makeRoute(RT::Home));
  crossToPhone(stack, {.dest = Dest::Devices,
                       .shareDeviceId = QStringLiteral("d2"),
                       .shareFriendId = QStringLiteral("u1")});
  EXPECT_EQ(stack.top().arguments.value("deviceId"), "d2");
  EXPECT_EQ(stack.top().arguments.value("friendId"), "u1");
}

TEST(ShellCrossing, ToTheDesktop) {
  struct Case {
    MobileTab tab;
    QList<Route> pages;
    ShellPlace desktop;
  } cases[] = {
      {MobileTab::Gaming, {}, {.dest = Dest::Gaming}},
      {MobileTab::Friends, {}, {.dest = Dest::Friends}},
      {MobileTab::Gaming, {makeRoute(RT::DnsScreen)}, {.dest = Dest::Dns}},
      {MobileTab::Devices,
       {makeRoute(RT::MobileDeviceScreen, {{"deviceId", "d3"}})},
       {.dest = Dest::Devices, .selectedId = QStringLiteral("d3")}},
      // The room page has no desktop counterpart: the gaming page shows.
      {MobileTab::Devices,
       {makeRoute(RT::MobileRoomScreen, {{"roomId", "r1"}})},
       {.dest = Dest::Gaming}},
      // The topmost page is where the user is.
      {MobileTab::Settings,
       {makeRoute(RT::MobileExitScreen), makeRoute(RT::MobileExitAppsScreen)},
       {.dest = Dest::ExitNodes}},
      {MobileTab::Settings,
       {makeRoute(RT::MobileDeviceScreen, {{"deviceId", "d3"}}), makeRoute(RT::SharesScreen)},
       {.dest = Dest::Shares}},
  };
  for (const Case& c : cases) {
    RouteStack stack(makeRoute(RT::Home));
    for (const Route& page : c.pages) stack.push(page);
    const quint64 dialog = stack.push(makeRoute(RT::EditNameDialog, {{"name", "x"}}));
    EXPECT_EQ(crossToDesktop(stack, c.tab), c.desktop) << int(c.tab);
    EXPECT_EQ(names(stack), QStringList{n(RT::EditNameDialog)});
    EXPECT_EQ(stack.top().id, dialog);
  }
}

// The notifications panel and page trade places; the licence page, a
// sheet and the dialogs above stay as they are, both ways.
TEST(ShellCrossing, NotificationsTradePlacesAndSharedRoutesStay) {
  RouteStack stack(makeRoute(RT::Home));
  stack.push(makeRoute(RT::LicensePage));
  stack.push(makeRoute(RT::NotificationsPanel));
  stack.push(makeRoute(RT::ConfirmDialog));
  crossToPhone(stack, {.dest = Dest::Settings});
  EXPECT_EQ(names(stack), (QStringList{n(RT::LicensePage), n(RT::MobileNotificationsPage),
                                       n(RT::ConfirmDialog)}));
  stack.insert(1, makeRoute(RT::RoutePicker));
  crossToDesktop(stack, MobileTab::Settings);
  EXPECT_EQ(names(stack), (QStringList{n(RT::RoutePicker), n(RT::LicensePage),
                                       n(RT::NotificationsPanel), n(RT::ConfirmDialog)}));
}

}  // namespace
