#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <memory>

#include "confirm_probe.h"
#include "exit_fixtures.h"
#include "features/exit/desktop_exit_screen_model.h"
#include "qt_test_support.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

using namespace exitfx;

namespace {

// The border colour of the first rectangle under `item`.
QColor borderOf(QQuickItem* item) {
  if (item == nullptr) return {};
  if (auto* border = item->property("border").value<QObject*>())
    return border->property("color").value<QColor>();
  for (QQuickItem* child : item->childItems()) {
    const QColor found = borderOf(child);
    if (found.isValid()) return found;
  }
  return {};
}

class DesktopExitPageTest : public StoreTest<> {
 protected:
  void open() {
    repo->answer(
        "exitNodes",
        nodes(json::array({exitJson("nas", true, true, 14), exitJson("old", true, false, 5)}),
              json::array({exitJson("vps", false, true, 38, "relay")}),
              json::array({{{"share_id", "s1"},
                            {"user", {{"id", "u2"}, {"username", "dana"}}},
                            {"device", {{"name", "nas"}}}}})));
    startStore();
    root = load(R"(
      import QtQuick
      import Marrowin.Features.Exit
      DesktopExitScreen { width: 1280; height: 800 }
    )");
    ASSERT_NE(root, nullptr);
    root->setProperty("store", QVariant::fromValue(store.get()));
  }
  void TearDown() override {
    if (root) root->setProperty("store", QVariant());
    StoreTest::TearDown();
  }
  // Clicks the item once it shows where the page laid it out.
  void click(const char* name) {
    ASSERT_TRUE(mwtest::waitFor([&] {
      auto* item = harness().find(name);
      return item && item->isVisible() && harness().laidOut();
    })) << name;
    QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                      harness().centreOf(harness().find(name)));
  }

  QQuickItem* root = nullptr;
};

// An offline exit's row ignores the click; an online one routes through it.
TEST_F(DesktopExitPageTest, WholeDeviceRowsOfOfflineExitsIgnoreClicks) {
  open();
  mwtest::await(store->local().useExitNode(QStringLiteral("nas")));
  click("wholeExit_old");
  // A row that took the click would have asked the node by now: its
  // operations land a turn later.
  mwtest::drainQueued();
  EXPECT_EQ(store->local().exitNodeId(), QStringLiteral("nas"));
  click("wholeExit_vps");
  EXPECT_TRUE(
      mwtest::waitFor([&] { return store->local().exitNodeId() == QStringLiteral("vps"); }));
}

// A friend's use of an exit shows as a row whose Stop asks about that share.
TEST_F(DesktopExitPageTest, AUsageRowsStopAsksAboutItsShare) {
  open();
  click("usageStop_s1");
  ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
  EXPECT_EQ(ConfirmProbe::title(), "Stop sharing with dana?");
  ConfirmProbe::answer(false);
  mwtest::drainQueued();
  EXPECT_EQ(repo->count("revokeShare"), 0);
}

// The mode switch shows the model's segments and picks by their value.
TEST_F(DesktopExitPageTest, TheModeSwitchPicksTheSegmentsMode) {
  open();
  ASSERT_NE(harness().find("segment_2"), nullptr);
  EXPECT_EQ(harness().find("segment_2")->property("semanticsLabel"), "Per app");
  click("segment_2");
  ASSERT_TRUE(mwtest::waitFor([&] { return store->local().exitMode() == ExitMode::perApp; }));
  EXPECT_TRUE(mwtest::waitFor([&] { return harness().find("rulesCount") != nullptr; }));
  click("segment_0");
  EXPECT_TRUE(mwtest::waitFor([&] { return store->local().exitMode() == ExitMode::off; }));
}

// The route button opens the row's options; a chip picks the route and the
// options stay open; a route through an exit shows the kill switch.
TEST_F(DesktopExitPageTest, RouteOptionsPickARouteAndStayOpen) {
  open();
  mwtest::await(store->local().addApp(MockLocalNode::catalogue().first()));
  mwtest::await(store->local().setExitMode(ExitMode::perApp));
  auto* model = root->property("model").value<DesktopExitScreenModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->expandedId(), QStringLiteral("firefox"));
  ASSERT_NE(harness().find("noKillSwitch_firefox"), nullptr);
  EXPECT_TRUE(harness().find<QQuickItem>("noKillSwitch_firefox")->isVisible());

  // Block is outlined in red; the others in the plain border until chosen.
  const MwPalette& pal = MwTheme::instance()->pal();
  EXPECT_EQ(borderOf(harness().find("routeOption_block")), pal.redBorder);
  EXPECT_EQ(borderOf(harness().find("routeOption_via:nas")), pal.borderStrong);
  EXPECT_EQ(borderOf(harness().find("routeOption_direct")), pal.cyan);

  const auto rule = [&] { return store->local().appRules().value(0); };
  click("routeOption_via:vps");
  ASSERT_TRUE(mwtest::waitFor([&] { return rule().route == AppRoute::via("vps"); }));
  EXPECT_EQ(model->expandedId(), QStringLiteral("firefox"));
  EXPECT_TRUE(harness().find<QQuickItem>("killSwitch_firefox")->isVisible());
  click("killSwitch_firefox");
  EXPECT_TRUE(mwtest::waitFor([&] { return rule().killSwitch; }));

  click("routeButton_firefox");
  EXPECT_FALSE(model->expandedId());
  click("removeRule_firefox");
  EXPECT_TRUE(mwtest::waitFor([&] { return store->local().appRules().isEmpty(); }));
}

// The everything-else row opens its own options and sets the default route.
TEST_F(DesktopExitPageTest, TheEverythingElseRowPicksTheDefaultRoute) {
  open();
  mwtest::await(store->local().setExitMode(ExitMode::perApp));
  ASSERT_NE(store->local().defaultRoute(), AppRoute::via("vps"));
  click("routeButton__default");
  auto* model = root->property("model").value<DesktopExitScreenModel*>();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->defaultExpanded());
  click("routeOption_via:vps");
  EXPECT_TRUE(
      mwtest::waitFor([&] { return store->local().defaultRoute() == AppRoute::via("vps"); }));
}

}  // namespace
