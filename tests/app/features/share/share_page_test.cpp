#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "core/navigation/navigator.h"
#include "features/share/desktop_share_screen_model.h"
#include "features/share/mobile_share_sheet_model.h"
#include "focus_ring_probe.h"
#include "l10n/app_language.h"
#include "l10n/name_isolate.h"
#include "share_fixtures.h"
#include "store_page_test.h"
#include "ui/feedback.h"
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
  auto* model = root->property("model").value<DesktopShareScreenModel*>();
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
  // The chosen row's box fills the row and draws its cyan border; the other
  // row's border is not drawn.
  const auto borderAt = [&](const QQuickItem* option) {
    const QImage shot = harness().window()->grabWindow();
    const QPointF edge = option->mapToScene(QPointF(0, option->height() / 2));
    return shot.pixelColor(static_cast<int>(edge.x()), static_cast<int>(edge.y()));
  };
  const QColor cyan = MwTheme::instance()->pal().cyan;
  const auto far = [&](QColor c) {
    return std::abs(c.red() - cyan.red()) + std::abs(c.green() - cyan.green()) +
           std::abs(c.blue() - cyan.blue());
  };
  auto* box = bo->property("contentItem").value<QQuickItem*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->height(), bo->height());
  EXPECT_GE(bo->height(), 56);
  EXPECT_LT(far(borderAt(bo)), 60);
  EXPECT_GT(far(borderAt(ann)), 200);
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

// Tab reaches every control of the page and each shows it has the focus:
// the breadcrumb link and "+ port" their ring, whole, the friend search its
// outline in the focus colour.
TEST_F(SharePageTest, EveryStopShowsItHasTheFocus) {
  auto repo = std::make_shared<SharesRepository>();
  const Roles roles{.subnet = true, .exit = true};
  repo->answer("friends", QList<Friend>{friendOf("u1", "Ann", true)});
  repo->answer("devices", QList<Device>{device("d1", "box", roles)});
  repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles)));
  auto store = startStore(repo);
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Share
    DesktopShareScreen { width: 1280; height: 800; deviceId: "d1" }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  auto* model = root->property("model").value<DesktopShareScreenModel*>();
  model->load();
  ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
  model->setAllPorts(false);
  ASSERT_TRUE(
      mwtest::waitFor([&] { return harness().find("shareAddPort") && harness().laidOut(); }));
  QQuickWindow* window = harness().window();

  QStringList reached;
  bool searchOutlined = false;
  for (int i = 0; i < 16; ++i) {
    QTest::keyClick(window, Qt::Key_Tab);
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    auto* field = harness().find("shareFriendSearch");
    ASSERT_NE(field, nullptr);
    if (field->isAncestorOf(focused)) {
      searchOutlined =
          field->property("border").value<QObject*>()->property("color").value<QColor>() ==
          MwTheme::instance()->pal().cyan;
      continue;
    }
    reached << focused->objectName();
    // A field outlines itself (the cap's too).
    if (focused->inherits("QQuickTextInput")) continue;
    // What lies below the window waits for the page to scroll to it.
    if (!QRectF(0, 0, 1280, 800).contains(sceneRectOf(focused))) continue;
    EXPECT_TRUE(shownFocusRing(window).whole()) << qPrintable(focused->objectName());
  }
  EXPECT_TRUE(reached.contains("shareBreadcrumbDevices")) << qPrintable(reached.join(", "));
  EXPECT_TRUE(reached.contains("shareAddPort")) << qPrintable(reached.join(", "));
  EXPECT_TRUE(searchOutlined);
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
    StoreTest::TearDown();
  }

  // Opens the sheet over an empty first route and gives it the store.
  MobileShareSheetModel* openSheet() {
    startStore();
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Features.Common
      import Marrowin.Navigation
      RouteHost { width: 430; height: 900; home: Component { Item {} } }
    )",
                            {430, 900});
    if (root == nullptr) return nullptr;
    Navigator::instance()->stack()->push(static_cast<int>(Routes::Kind::Sheet), "MobileShareSheet",
                                         {{"deviceId", "d1"}});
    if (!mwtest::waitFor([&] { return harness().find("MobileShareSheet") != nullptr; }))
      return nullptr;
    QQuickItem* sheet = harness().find("MobileShareSheet");
    sheet->setProperty("store", QVariant::fromValue(store.get()));
    auto* model = sheet->property("model").value<MobileShareSheetModel*>();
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
};

// The sheet's rows follow the draft: the first online friend is chosen, the
// exit row turns the exit off (and with it the cap row), another bubble
// picks another friend, and Send sends to that friend, says so and closes.
TEST_F(ShareSheetPageTest, RowsEditTheDraftAndSendClosesTheSheet) {
  MobileShareSheetModel* model = openSheet();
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
  EXPECT_EQ(Navigator::instance()->stack()->depth(),
            2);  // no cap dialog for a share without the exit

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
  EXPECT_EQ(Navigator::instance()->stack()->depth(), 1);
}

// A failed load shows the error with Retry, which loads the sheet; Close
// closes it without sending.
TEST_F(ShareSheetPageTest, AFailedLoadOffersRetryAndCloseSendsNothing) {
  repo->fail("device", "network");
  MobileShareSheetModel* model = openSheet();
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

// The LAN row's subtitle is a tap target of its own: tapping it opens the
// LAN picker and leaves the row's tick alone, and Cancel in the picker
// changes nothing either.
TEST_F(ShareSheetPageTest, TheLanSubtitleOpensThePickerAndLeavesTheRowTicked) {
  const Roles roles{.subnet = true, .exit = true};
  // Bo already reaches the printer: the draft starts with it ticked.
  repo->answerDevice(
      "d1", detailOf(deviceJson("d1", "box", roles),
                     json::array({lanJson("192.168.1.20", "Office printer")}),
                     json::array({subnetShare("u2", "d1", "192.168.1.20", "10.77.1.20")})));
  MobileShareSheetModel* model = openSheet();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
  QQuickItem* send = harness().find("shareSheetSend");
  ASSERT_NE(send, nullptr);
  const auto label = [&] { return send->property("label").toString(); };
  ASSERT_EQ(label(), q("Send 3 shares to ") + isolateName(q("Bo")));
  auto* subtitle = qobject_cast<QQuickItem*>(
      QuickHarness::findIn(harness().find("shareLanRow"), q("rowSubtitle")));
  ASSERT_NE(subtitle, nullptr);
  subtitle->setObjectName(q("lanSubtitle"));

  ASSERT_TRUE(click("lanSubtitle"));
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("ShareLanPickerDialog") != nullptr; }));
  EXPECT_TRUE(model->lanEffective());
  EXPECT_EQ(label(), q("Send 3 shares to ") + isolateName(q("Bo")));
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
  ASSERT_TRUE(click("lanPickCancel"));
  ASSERT_TRUE(mwtest::waitFor([&] { return Navigator::instance()->stack()->depth() == 2; }));
  EXPECT_EQ(label(), q("Send 3 shares to ") + isolateName(q("Bo")));
  EXPECT_EQ(model->draft()->lanIps, QStringList{q("192.168.1.20")});
}

// Each toggle row's box fills the row, so a press on the row is drawn on the
// whole row.
TEST_F(ShareSheetPageTest, APressedToggleRowIsDrawnOnTheWholeRow) {
  MobileShareSheetModel* model = openSheet();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return model->ready() && harness().laidOut(); }));
  for (const char* name : {"shareDeviceRow", "shareLanRow", "shareExitRow"}) {
    SCOPED_TRACE(name);
    QQuickItem* row = harness().find(name);
    ASSERT_NE(row, nullptr);
    auto* pressable = row->childItems().value(0);
    ASSERT_NE(pressable, nullptr);
    auto* box = pressable->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->height(), row->height());
    EXPECT_EQ(box->width(), row->width());
  }
  // A point of the row's margin, beside its texts: pressed, it takes the tint.
  QQuickItem* row = harness().find("shareDeviceRow");
  const QPoint margin = row->mapToScene(QPointF(4, row->height() / 2)).toPoint();
  const QColor before = harness().window()->grabWindow().pixelColor(margin);
  QTest::mousePress(harness().window(), Qt::LeftButton, {}, margin);
  const auto tinted = [&] { return harness().window()->grabWindow().pixelColor(margin) != before; };
  EXPECT_TRUE(mwtest::waitFor(tinted));
  QTest::mouseRelease(harness().window(), Qt::LeftButton, {}, margin);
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
    AppLanguage::instance()->setChosenCode(c.rtl ? QStringLiteral("ar") : QStringLiteral("en"));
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
    auto* model = page->property("model").value<DesktopShareScreenModel*>();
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
// spare or has to scroll. The duration's label starts where its segments do.
TEST_F(SharePageTest, TheSheetsFriendStripAndLabelsStartAtTheReadingStart) {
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
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Share
      Item {
        width: 430; height: 900
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        property alias sheet: sheet
        MobileShareSheet { id: sheet; anchors.bottom: parent.bottom; deviceId: ""; friendId: null }
      }
    )",
                            {430, 900});
    ASSERT_NE(root, nullptr);
    auto* sheet = root->property("sheet").value<QQuickItem*>();
    ASSERT_NE(sheet, nullptr);
    sheet->setProperty("store", QVariant::fromValue(store.get()));
    sheet->setProperty("deviceId", QStringLiteral("d1"));
    auto* model = sheet->property("model").value<MobileShareSheetModel*>();
    ASSERT_NE(model, nullptr);
    model->load();
    ASSERT_TRUE(mwtest::waitFor([&] { return model->ready(); }));
    EXPECT_TRUE(layoutIsClean());

    QQuickItem* strip = harness().find("shareBubbles");
    QQuickItem* first = harness().find("shareBubble_u1");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(startEdge(boxOf(first), rtl), startEdge(boxOf(strip), rtl), 0.5);

    QQuickItem* label = harness().find("shareSheetDurationLabel");
    QQuickItem* segments = harness().find("shareSheetDuration");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(segments, nullptr);
    EXPECT_NEAR(startEdge(label->mapRectToScene(label->boundingRect()), rtl),
                startEdge(boxOf(segments), rtl), 0.5);
    sheet->setProperty("store", QVariant());
  }
}

}  // namespace
