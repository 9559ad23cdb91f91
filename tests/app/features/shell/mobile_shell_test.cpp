// The phone shell's navigator against the app's route stack, and its tab
// bar's measures.
#include <QQmlEngine>

#include <gtest/gtest.h>

#include "core/navigation/dest.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "mobile_shell_model.h"
#include "quick_harness.h"
#include "screen_upkeep.h"
#include "wait_for.h"

namespace {

// Drives the phone shell's model and reads the effect from a real route stack holding one root
// page. The model's calls reach that stack through the navigator singleton, so the fixture
// attaches the stack before each test and detaches it afterwards, before the stack is destroyed.
// Tab destinations empty the stack down to the root, while other destinations push pages over the
// current tab. The tests at the end need no stack and cover the tab bar's sizes and entries.
class MobileShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    Navigator::instance()->attachStack(&stack);
  }
  void TearDown() override { Navigator::instance()->detachStack(&stack); }
  // Route names from the bottom up, so the root comes first and the visible page last.
  QStringList names() const {
    QStringList out;
    for (const Route& r : stack.routes()) out << r.name;
    return out;
  }

  RouteStack stack{Route{0, Route::Kind::Page, QStringLiteral("Root"), {}}};
  MobileShellModel shell;
};

// A dialog lies over a device page here, and one call must remove both. The rows then repeat this
// with a sheet for each tab, and a depth of 1 means that just the root is left.
TEST_F(MobileShellTest, GoToATabPopsPagesAndDialogsFirst) {
  shell.openDevice("d1");
  stack.push(int(Route::Kind::Dialog), "RenameDialog");
  shell.go(Dest::Friends);
  EXPECT_EQ(names(), QStringList{"Root"});
  EXPECT_EQ(shell.tab(), MobileTab::Friends);

  struct Case {
    Dest dest;
    MobileTab tab;
  } tabs[] = {{Dest::Devices, MobileTab::Devices},
              {Dest::Gaming, MobileTab::Gaming},
              {Dest::Settings, MobileTab::Settings},
              {Dest::Friends, MobileTab::Friends}};
  for (const auto& c : tabs) {
    stack.push(int(Route::Kind::Sheet), "SomeSheet");
    shell.go(c.dest);
    EXPECT_EQ(shell.tab(), c.tab);
    EXPECT_EQ(stack.depth(), 1);
  }
}

TEST_F(MobileShellTest, PagesAboveTheTabsKeepTheTab) {
  shell.go(Dest::Gaming);
  struct Case {
    Dest dest;
    const char* page;
    QVariantMap args;
  } pages[] = {{Dest::Shares, "SharesScreen", {}},
               {Dest::ExitNodes, "MobileExitScreen", {}},
               {Dest::Dns, "DnsScreen", {}}};
  for (const auto& c : pages) {
    // The device page gives each round something to replace: the new page must sit directly on the
    // root, with no device page beneath it.
    shell.openDevice("d1");
    shell.go(c.dest);
    EXPECT_EQ(names(), (QStringList{"Root", c.page}));
    EXPECT_EQ(stack.top().arguments, c.args);
    EXPECT_EQ(shell.tab(), MobileTab::Gaming);
    EXPECT_TRUE(shell.gamingTab());
  }
  // With the last page gone the user is back on the tab they started from.
  stack.pop();
  EXPECT_EQ(shell.tab(), MobileTab::Gaming);
}

// Device and room pages clear what lies above the root before they are pushed, so opening d1 and
// then d2 leaves one device page, and the room page takes its place.
TEST_F(MobileShellTest, DeviceAndRoomPagesReplaceWhatWasPushed) {
  shell.openDevice("d1");
  shell.openDevice("d2");
  EXPECT_EQ(names(), (QStringList{"Root", "MobileDeviceScreen"}));
  EXPECT_EQ(stack.top().arguments.value("deviceId"), "d2");
  shell.openRoom("r9");
  EXPECT_EQ(names(), (QStringList{"Root", "MobileRoomScreen"}));
  EXPECT_EQ(stack.top().arguments.value("roomId"), "r9");
}

// These three add to the stack instead of replacing, so going back returns to the page underneath.
// Opening a device afterwards clears all three pages at once.
TEST_F(MobileShellTest, NotificationsPerAppAndShareStackOnTop) {
  shell.go(Dest::ExitNodes);
  EXPECT_TRUE(shell.openPerApp().valid());
  EXPECT_EQ(names(), (QStringList{"Root", "MobileExitScreen", "MobileExitAppsScreen"}));
  shell.openNotifications();
  EXPECT_EQ(names(), (QStringList{"Root", "MobileExitScreen", "MobileExitAppsScreen",
                                  "MobileNotificationsPage"}));

  shell.openDevice("d1");
  shell.share("d1", std::nullopt);
  EXPECT_EQ(names(), (QStringList{"Root", "MobileDeviceScreen", "MobileShareSheet"}));
  EXPECT_EQ(stack.top().kind, Route::Kind::Sheet);
  EXPECT_TRUE(stack.top().arguments.value("friendId").isNull());
  shell.share("d1", QStringLiteral("u2"));
  EXPECT_EQ(stack.top().arguments.value("friendId"), "u2");
}

// Without a stack, opening a page gives an invalid result and page calls do nothing harmful, but
// tabs still switch because the model holds the tab itself.
TEST_F(MobileShellTest, WithoutARouteStackNothingIsPushed) {
  Navigator::instance()->detachStack(&stack);
  MobileShellModel alone;
  alone.go(Dest::Dns);
  EXPECT_FALSE(alone.openNotifications().valid());
  alone.openDevice("d");
  alone.go(Dest::Friends);
  EXPECT_EQ(alone.tab(), MobileTab::Friends);
}

// What a closed page held goes back once the pages settle, as on the
// desktop.
TEST_F(MobileShellTest, AClosedPageIsGivenBack) {
  QQmlEngine engine;
  MobileShellModel paged;
  QQmlEngine::setContextForObject(&paged, engine.rootContext());
  auto* upkeep = paged.findChild<ScreenUpkeep*>();
  ASSERT_NE(upkeep, nullptr);
  paged.go(Dest::Settings);
  paged.openDevice("d1");
  paged.openRoom("r1");  // closes the device page first
  stack.pop();
  // The device page and the room page both close, yet the wait looks for one collection covering
  // the two.
  ASSERT_TRUE(mwtest::waitFor([&] { return upkeep->collections() == 1; }));
}

// The bottom padding is the inset but at least 20, and the height is 8 + 56 + padding. An inset of
// 20 still gives 84, and 21 is the first to grow the bar, to 85.
TEST(MobileTabBar, HeightAndPaddingFollowTheBottomInset) {
  struct Case {
    double inset, height, padding;
  } cases[] = {{0, 84, 20}, {20, 84, 20}, {21, 85, 21}, {34, 98, 34}};
  for (const auto& c : cases) {
    EXPECT_EQ(MobileShellModel::tabBarHeight(c.inset), c.height) << c.inset;
    EXPECT_EQ(MobileShellModel::tabBarBottomPadding(c.inset), c.padding) << c.inset;
    EXPECT_EQ(c.height - 8 - c.padding, 56);  // the tabs' own height
  }
}

TEST(MobileTabBar, FourTabsInOrder) {
  QuickHarness::ensureApp();
  MobileShellModel shell;
  QStringList labels;
  for (int i = 0; i < shell.tabs()->count(); ++i)
    labels << shell.tabs()->value(i, "label").toString();
  EXPECT_EQ(labels, (QStringList{"Devices", "Friends", "Gaming", "Settings"}));
  // A number outside the tabs must end on Devices and not be stored as it is.
  shell.setTab(static_cast<MobileTab>(7));  // a QML number no tab has
  EXPECT_EQ(shell.tab(), MobileTab::Devices);
}

}  // namespace
