#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "core/state/navigator_key.h"
#include "features/common/route_nav.h"
#include "features/share/desktop_share_model.h"
#include "features/share/mobile_share_model.h"
#include "l10n/name_isolate.h"
#include "share_fixtures.h"
#include "store_page_test.h"
#include "ui/feedback.h"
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

// The phone share sheet as the phone shell opens it: a sheet route of the
// route host, for device d1 of the store.
class ShareSheetPageTest : public StoreTest<SharesRepository> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    const Roles roles{.subnet = true, .exit = true};
    repo->answer("friends",
                 QList<Friend>{friendOf("u1", "Ann", false), friendOf("u2", "Bo", true)});
    repo->answer("devices", QList<Device>{device("d1", "box", roles), device("d2", "laptop")});
    repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles)));
  }
  void TearDown() override {
    if (QQuickItem* sheet = harness().find("MobileShareSheet"))
      sheet->setProperty("store", QVariant());
    RouteNav::instance()->setNavigatorKey(nullptr);
    StoreTest::TearDown();
  }

  // Opens the sheet over an empty first route and gives it the store.
  MobileShareModel* openSheet() {
    startStore();
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Features.Common
      RouteHost { width: 430; height: 900; home: Component { Item {} } }
    )",
                            {430, 900});
    if (root == nullptr) return nullptr;
    root->setProperty("navigatorKey", QVariant::fromValue(&key));
    RouteNav::instance()->setNavigatorKey(&key);
    key.navigator()->push(static_cast<int>(Routes::Kind::Sheet), "MobileShareSheet",
                          {{"deviceId", "d1"}});
    if (!mwtest::waitFor([&] { return harness().find("MobileShareSheet") != nullptr; }))
      return nullptr;
    QQuickItem* sheet = harness().find("MobileShareSheet");
    sheet->setProperty("store", QVariant::fromValue(store.get()));
    auto* model = sheet->property("model").value<MobileShareModel*>();
    if (model != nullptr) model->load();
    return model;
  }
  // Scrolls the sheet's body to `item`, then clicks it.
  ::testing::AssertionResult click(const char* name) {
    QQuickItem* item = harness().find(name);
    if (item == nullptr || !item->isVisible())
      return ::testing::AssertionFailure() << name << " is not shown";
    for (QQuickItem* p = item->parentItem(); p != nullptr; p = p->parentItem()) {
      if (!p->inherits("QQuickFlickable") ||
          p->property("flickableDirection").toInt() == Qt::Horizontal)
        continue;
      const QRectF at = item->mapRectToItem(p, QRectF(0, 0, item->width(), item->height()));
      if (at.bottom() > p->height() || at.top() < 0)
        p->setProperty("contentY", p->property("contentY").toDouble() + at.bottom() - p->height());
      break;
    }
    harness().window()->grabWindow();  // laid out as drawn, so the click lands on it
    QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(item));
    return ::testing::AssertionSuccess();
  }
  bool sheetOpen() { return harness().find("MobileShareSheet") != nullptr; }

  NavigatorKey key;
};

// The sheet's rows follow the draft: the first online friend is chosen, the
// exit row turns the exit off (and with it the cap row), another bubble
// picks another friend, and Send sends to that friend, says so and closes.
TEST_F(ShareSheetPageTest, RowsEditTheDraftAndSendClosesTheSheet) {
  MobileShareModel* model = openSheet();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
  QQuickItem* send = harness().find("shareSheetSend");
  ASSERT_NE(send, nullptr);
  const auto label = [&] { return send->property("label").toString(); };
  EXPECT_TRUE(harness().find("shareBubble_u2")->property("selected").toBool());
  EXPECT_FALSE(harness().find("shareBubble_u1")->property("selected").toBool());
  EXPECT_NE(harness().find("shareInvite"), nullptr);
  EXPECT_EQ(label(), q("Send 2 shares to ") + isolateName(q("Bo")));
  EXPECT_EQ(harness().find("shareCapRow")->opacity(), 1);

  ASSERT_TRUE(click("shareExitRow"));
  ASSERT_TRUE(mwtest::waitFor([&] { return !model->exitEffective(); }));
  EXPECT_EQ(label(), q("Send 1 share to ") + isolateName(q("Bo")));
  EXPECT_DOUBLE_EQ(harness().find("shareCapRow")->opacity(), 0.5);
  ASSERT_TRUE(click("shareCapRow"));
  mwtest::drainQueued();
  EXPECT_EQ(key.navigator()->depth(), 2);  // no cap dialog for a share without the exit

  ASSERT_TRUE(click("shareBubble_u1"));
  ASSERT_TRUE(mwtest::waitFor([&] { return label().endsWith(isolateName(q("Ann"))); }));
  EXPECT_TRUE(harness().find("shareBubble_u1")->property("selected").toBool());
  EXPECT_NE(harness().find("shareSheetNote")->property("text").toString().indexOf(q("Ann")), -1);

  ASSERT_TRUE(click("shareSheetSend"));
  ASSERT_TRUE(mwtest::waitFor([&] { return !sheetOpen(); }));
  ASSERT_EQ(repo->sent.size(), 1);
  EXPECT_EQ(repo->sent[0].recipientId, q("u1"));
  EXPECT_EQ(repo->sent[0].items.size(), 1);
  EXPECT_EQ(Feedback::instance()->snackText(),
            q("Sent to ") + isolateName(q("Ann")) + q(" — they’ll get a notification to accept."));
  EXPECT_EQ(key.navigator()->depth(), 1);
}

// A failed load shows the error with Retry, which loads the sheet; Close
// closes it without sending.
TEST_F(ShareSheetPageTest, AFailedLoadOffersRetryAndCloseSendsNothing) {
  repo->fail("device", "network");
  MobileShareModel* model = openSheet();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return model->failed(); }));
  QQuickItem* message = harness().find("bannerMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->property("text").toString(),
            q("Can’t reach the server. Check the address and your connection."));
  EXPECT_FALSE(harness().find("shareSheetSend")->isVisible());

  repo->succeed("device");
  ASSERT_TRUE(click("bannerRetry"));
  ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
  EXPECT_TRUE(harness().find("shareSheetSend")->isVisible());

  ASSERT_TRUE(click("shareSheetClose"));
  ASSERT_TRUE(mwtest::waitFor([&] { return !sheetOpen(); }));
  EXPECT_TRUE(repo->sent.isEmpty());
}

}  // namespace
