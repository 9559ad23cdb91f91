#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "features/share/desktop_share_model.h"
#include "share_fixtures.h"
#include "store_page_test.h"
#include "wait_for.h"

using namespace sharetest;

namespace {

class SharePageTest : public ScreenTest {};

// The page lays out the model: the chosen friend is marked, a tap on another
// friend and on a LAN row reach the draft.
TEST_F(SharePageTest, MarksTheRecipientAndForwardsTaps) {
  auto repo = std::make_shared<SharesRepository>();
  const Roles roles{.subnet = true, .exit = true};
  repo->answer("friends", QList<Friend>{friendOf("u1", "Ann", false), friendOf("u2", "Bo", true)});
  repo->answer("devices", QList<Device>{device("d1", "box", roles)});
  repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles),
                                    json::array({lanJson("192.168.1.10", "nas")})));
  auto store = startStore(repo);
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Share
    DesktopShareScreen { width: 1280; height: 800; deviceId: "d1" }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  auto* model = root->property("model").value<DesktopShareModel*>();
  ASSERT_NE(model, nullptr);
  model->load();
  ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
  ASSERT_TRUE(mwtest::waitFor([&] {
    return harness().find("shareFriend_u1") && harness().find("shareFriend_u2") &&
           harness().laidOut();
  }));

  QQuickItem* bo = harness().find("shareFriend_u2");
  QQuickItem* ann = harness().find("shareFriend_u1");
  EXPECT_TRUE(bo->property("chosen").toBool());
  EXPECT_TRUE(bo->property("selected").toBool());
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(ann));
  EXPECT_TRUE(mwtest::waitForEq([&] { return model->draft()->recipientId; },
                                std::optional<QString>(q("u1"))));
  EXPECT_TRUE(ann->property("selected").toBool());

  model->setIncludeLan(true);
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return harness().find("shareLan_192.168.1.10") && harness().laidOut(); }));
  QQuickItem* nas = harness().find("shareLan_192.168.1.10");
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(nas));
  EXPECT_EQ(model->draft()->lanIps, QStringList{q("192.168.1.10")});
  root->setProperty("store", QVariant());
}

}  // namespace
