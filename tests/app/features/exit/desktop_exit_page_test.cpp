#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <memory>

#include "exit_fixtures.h"
#include "features/exit/desktop_exit_model.h"
#include "qt_test_support.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"

using namespace std::chrono_literals;
using namespace exitfx;

namespace {

class DesktopExitPageTest : public StoreTest<> {
 protected:
  void open() {
    repo->answer(
        "exitNodes",
        nodes(json::array({exitJson("nas", true, true, 14), exitJson("old", true, false, 5)}),
              json::array({exitJson("vps", false, true, 38, "relay")})));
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
  void click(const char* name) {
    QQuickItem* item = harness().find(name);
    ASSERT_NE(item, nullptr) << name;
    QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(item));
    mwtest::spin(30ms);
  }

  QQuickItem* root = nullptr;
};

// An offline exit's row ignores the click; an online one routes through it.
TEST_F(DesktopExitPageTest, WholeDeviceRowsOfOfflineExitsIgnoreClicks) {
  open();
  mwtest::await(store->local().useExitNode(QStringLiteral("nas")));
  mwtest::spin(30ms);
  click("wholeExit_old");
  EXPECT_EQ(store->local().exitNodeId(), QStringLiteral("nas"));
  click("wholeExit_vps");
  EXPECT_EQ(store->local().exitNodeId(), QStringLiteral("vps"));
}

// The route button opens the row's options; a chip picks the route and the
// options stay open; a route through an exit shows the kill switch.
TEST_F(DesktopExitPageTest, RouteOptionsPickARouteAndStayOpen) {
  open();
  mwtest::await(store->local().addApp(MockLocalNode::catalogue().first()));
  mwtest::await(store->local().setExitMode(ExitMode::perApp));
  mwtest::spin(30ms);
  auto* model = root->property("model").value<DesktopExitModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->expandedId(), QStringLiteral("firefox"));
  ASSERT_NE(harness().find("noKillSwitch_firefox"), nullptr);
  EXPECT_TRUE(harness().find<QQuickItem>("noKillSwitch_firefox")->isVisible());

  click("routeOption_via:vps");
  EXPECT_EQ(store->local().appRules().first().route, AppRoute::via("vps"));
  EXPECT_EQ(model->expandedId(), QStringLiteral("firefox"));
  EXPECT_TRUE(harness().find<QQuickItem>("killSwitch_firefox")->isVisible());
  click("killSwitch_firefox");
  EXPECT_TRUE(store->local().appRules().first().killSwitch);

  click("routeButton_firefox");
  EXPECT_FALSE(model->expandedId());
  click("removeRule_firefox");
  EXPECT_TRUE(store->local().appRules().isEmpty());
}

}  // namespace
