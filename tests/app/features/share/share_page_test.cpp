#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "features/share/desktop_share_model.h"
#include "features/share/mobile_share_model.h"
#include "share_fixtures.h"
#include "store_page_test.h"
#include "ui/mw_theme.h"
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
  settle();
  ASSERT_TRUE(model->ready());

  QQuickItem* bo = harness().find("shareFriend_u2");
  QQuickItem* ann = harness().find("shareFriend_u1");
  ASSERT_NE(bo, nullptr);
  ASSERT_NE(ann, nullptr);
  EXPECT_TRUE(bo->property("chosen").toBool());
  EXPECT_TRUE(bo->property("selected").toBool());
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(ann));
  settle();
  EXPECT_EQ(model->draft()->recipientId, q("u1"));
  EXPECT_TRUE(ann->property("selected").toBool());

  model->setIncludeLan(true);
  settle();
  QQuickItem* nas = harness().find("shareLan_192.168.1.10");
  ASSERT_NE(nas, nullptr);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(nas));
  EXPECT_EQ(model->draft()->lanIps, QStringList{q("192.168.1.10")});
  root->setProperty("store", QVariant());
}

// Where a line starts in the scene in the reading direction.
double startEdge(const QRectF& r, bool rtl) {
  return rtl ? r.right() : r.left();
}

QRectF boxOf(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// In both directions the controls under each check header start where the
// header's title starts, the "Show n more" link under the LAN rows, and a
// friend's Latin name right after the avatar.
TEST_F(SharePageTest, RowsLineUpAtTheReadingStartInBothDirections) {
  auto repo = std::make_shared<SharesRepository>();
  const Roles on{.subnet = true, .exit = true};
  const Roles off{};  // capable of both, neither turned on
  repo->answer("friends", QList<Friend>{friendOf("u1", "Maya Haddad", true)});
  repo->answer("devices", QList<Device>{device("d1", "box", on), device("d2", "pi", off)});
  const json lans = json::array({lanJson("192.168.1.10", "nas"), lanJson("192.168.1.20", "tv"),
                                 lanJson("192.168.1.30", "cam"), lanJson("192.168.1.40", "hue")});
  repo->answerDevice(
      "d1", detailOf(deviceJson("d1", "box", on), lans,
                     json::array({{{"kind", "subnet"}, {"lan", lanJson("192.168.1.10", "nas")}}})));
  repo->answerDevice("d2", detailOf(deviceJson("d2", "pi", off)));
  auto store = startStore(repo);

  struct Case {
    const char* deviceId;
    bool rtl;
    // The items under a header, each with the header it lines up with.
    std::vector<std::pair<const char*, const char*>> indented;
  };
  const std::vector<std::pair<const char*, const char*>> withRoles = {
      {"sharePortsRow", "shareDeviceHeader"},
      {"shareLanList", "shareLanHeader"},
      {"shareShowMoreLan", "shareLanHeader"},
      {"shareInternetOnly", "shareExitHeader"}};
  const std::vector<std::pair<const char*, const char*>> withoutRoles = {
      {"shareSubnetTurnOn", "shareLanHeader"}, {"shareExitTurnOn", "shareExitHeader"}};
  for (const Case& c : {Case{"d1", false, withRoles}, Case{"d1", true, withRoles},
                        Case{"d2", false, withoutRoles}, Case{"d2", true, withoutRoles}}) {
    SCOPED_TRACE(std::string(c.deviceId) + (c.rtl ? " rtl" : " ltr"));
    MwTheme::instance()->setRtl(c.rtl);
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Share
      Item {
        width: 1280; height: 800
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        property alias page: page
        DesktopShareScreen { id: page; anchors.fill: parent }
      }
    )");
    ASSERT_NE(root, nullptr);
    auto* page = root->property("page").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    page->setProperty("store", QVariant::fromValue(store.get()));
    page->setProperty("deviceId", QString::fromLatin1(c.deviceId));
    auto* model = page->property("model").value<DesktopShareModel*>();
    ASSERT_NE(model, nullptr);
    model->load();
    ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
    EXPECT_TRUE(layoutIsClean());

    for (const auto& [name, headerName] : c.indented) {
      QQuickItem* item = harness().find(name);
      QQuickItem* header = harness().find(headerName);
      ASSERT_NE(item, nullptr) << name;
      ASSERT_NE(header, nullptr) << headerName;
      ASSERT_TRUE(item->isVisible()) << name;
      auto* title = header->findChild<QQuickItem*>(QStringLiteral("checkHeaderTitle"));
      ASSERT_NE(title, nullptr) << headerName;
      EXPECT_NEAR(startEdge(boxOf(item), c.rtl), startEdge(boxOf(title), c.rtl), 0.5) << name;
    }

    QQuickItem* option = harness().find("shareFriend_u1");
    ASSERT_NE(option, nullptr);
    auto* name = option->findChild<QQuickItem*>(QStringLiteral("shareFriendName"));
    auto* avatar = option->findChild<QQuickItem*>(QStringLiteral("shareFriendAvatar"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(avatar, nullptr);
    const QRectF drawn = name->mapRectToScene(name->boundingRect());
    const QRectF face = boxOf(avatar);
    if (c.rtl)
      EXPECT_NEAR(drawn.right(), face.left() - 10, 1.0);
    else
      EXPECT_NEAR(drawn.left(), face.right() + 10, 1.0);
    page->setProperty("store", QVariant());
  }
}

// The sheet's friend strip starts at the reading start: in Arabic the first
// friend stands at the strip's right edge, whether the strip has room to
// spare or has to scroll.
TEST_F(SharePageTest, TheSheetsFriendStripStartsAtTheReadingStart) {
  const Roles roles{.subnet = true, .exit = true};
  const QList<Friend> few{friendOf("u1", "Ann", true), friendOf("u2", "Bo", false)};
  QList<Friend> many = few;
  for (const char* id : {"u3", "u4", "u5", "u6", "u7"}) many.append(friendOf(id, id, false));
  for (const auto& [friends, rtl] : {std::pair{few, false}, std::pair{few, true},
                                     std::pair{many, false}, std::pair{many, true}}) {
    SCOPED_TRACE(std::to_string(friends.size()) + (rtl ? " rtl" : " ltr"));
    auto repo = std::make_shared<SharesRepository>();
    repo->answer("friends", friends);
    repo->answer("devices", QList<Device>{device("d1", "box", roles)});
    repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles)));
    auto store = startStore(repo);
    MwTheme::instance()->setRtl(rtl);
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Share
      Item {
        width: 430; height: 900
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        property alias sheet: sheet
        MobileShareSheet { id: sheet; anchors.bottom: parent.bottom }
      }
    )",
                            {430, 900});
    ASSERT_NE(root, nullptr);
    auto* sheet = root->property("sheet").value<QQuickItem*>();
    ASSERT_NE(sheet, nullptr);
    sheet->setProperty("store", QVariant::fromValue(store.get()));
    sheet->setProperty("deviceId", QStringLiteral("d1"));
    auto* model = sheet->property("model").value<MobileShareModel*>();
    ASSERT_NE(model, nullptr);
    model->load();
    ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
    EXPECT_TRUE(layoutIsClean());

    QQuickItem* strip = harness().find("shareBubbles");
    QQuickItem* first = harness().find("shareBubble_u1");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(startEdge(boxOf(first), rtl), startEdge(boxOf(strip), rtl), 0.5);
    sheet->setProperty("store", QVariant());
  }
}

}  // namespace
