/*
 * Drives the notifications panel as a user would, with real mouse clicks on a QML host, and checks
 * three places for the outcome: the calls the fake repository received, the navigation the fake
 * shell wrote down, and the depth of the route stack. The fixture loads a store with three
 * notifications, and openPanel puts the panel on the stack and hands it that store. The last test
 * skips the window and reads the list model straight from the same store.
 */
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "core/local/mock_local_node.h"
#include "core/navigation/navigator.h"
#include "core/state/pruvel_store.h"
#include "fake_shell.h"
#include "features/common/notification_list_model.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

namespace {

using nlohmann::json;

constexpr char kPanelHost[] = R"(
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Navigation
RouteHost {
    width: 1280
    height: 800
    home: Component { Item { objectName: "homeView" } }
}
)";

AppNotification panelNote(const char* id, const char* kind, bool read) {
  return AppNotification::fromJson({{"id", id},
                                    {"kind", kind},
                                    {"title", std::string("Title ") + id},
                                    {"body", "Body"},
                                    {"read", read},
                                    {"data", {{"from", {{"id", "u1"}, {"username", "ann"}}}}}});
}

class NotificationsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    AppLanguage::instance()->setChosenCode("en");
    setNotifications({panelNote("n1", "dns_suggestion", false),
                      panelNote("n2", "friend_request", true), panelNote("n3", "other", false)});
    store = std::make_unique<PruvelStore>(std::make_unique<MockLocalNode>(),
                                          std::chrono::milliseconds(0), repo, "srv",
                                          SettingsStore(prefs));
    mwtest::await(store->refresh());
    // Forgets the calls of the first refresh, so serverCalls counts only what a test itself
    // causes.
    repo->calls.clear();
    Navigator::instance()->attachHub(&hub);
    hub.attach(&shell);
  }
  // The navigator outlives the fixture, so it must let go of the hub before the hub is destroyed.
  void TearDown() override { Navigator::instance()->detachHub(&hub); }

  // Sets what the next refresh will bring; the store keeps its old list until then. The unread
  // total is counted before the list is moved from. For the fixture's three notes it is 2, n1 and
  // n3.
  void setNotifications(QList<AppNotification> list) {
    qint64 unread = 0;
    for (const auto& n : list) unread += n.read() ? 0 : 1;
    repo->answer("notifications", NotificationsResult(std::move(list), unread));
  }

  // Opens the panel on the host's stack with the fixture store.
  QQuickItem* openPanel(QSize size = {1280, 800}) {
    // A second call in one test reuses the window and host, and its size is then ignored.
    if (!harness) {
      harness = std::make_unique<QuickHarness>(size);
      if (harness->load(kPanelHost) == nullptr) return nullptr;
    }
    panel = Navigator::instance()->open(RouteType::NotificationsPanel);
    QCoreApplication::processEvents();
    auto* frame = harness->find("route_NotificationsPanel");
    if (frame == nullptr) return nullptr;
    QQuickItem* view = frame->findChild<QQuickItem*>("notificationsPanel");
    if (view == nullptr) return nullptr;
    // The store goes on the card's parent item, while the card itself is returned, so tests can
    // read its geometry.
    view->parentItem()->setProperty("store", QVariant::fromValue(store.get()));
    // The rows are tapped where the positioners place them.
    EXPECT_TRUE(mwtest::waitFor([&] { return harness->laidOut(); }));
    return view;
  }

  // Depth 2 is the home view with the panel above it. Without a host there is no stack, which
  // counts as closed.
  bool panelOpen() const {
    return Navigator::instance()->stack() && Navigator::instance()->stack()->depth() == 2;
  }

  // A missing row ends only this helper, not the test that called it. Events are processed after
  // the click, so that callers can check its effects at once.
  void tapRow(const char* id) {
    auto* row = harness->find(QStringLiteral("notification_%1").arg(id));
    ASSERT_NE(row, nullptr) << id;
    QTest::mouseClick(harness->window(), Qt::LeftButton, {}, harness->centreOf(row));
    QCoreApplication::processEvents();
  }

  int serverCalls(const QString& name) const {
    int n = 0;
    for (const auto& c : repo->calls) n += c.name == name ? 1 : 0;
    return n;
  }

  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  // Declared before the harness, so it is destroyed after it: the views in the window are gone
  // before the store they read.
  std::unique_ptr<PruvelStore> store;
  ShellHub hub;
  FakeShell shell;
  std::unique_ptr<QuickHarness> harness;
  RouteFuture panel;
};

TEST_F(NotificationsPanelTest, TappingAnUnreadRowMarksItReadOnceClosesThenGoes) {
  ASSERT_NE(openPanel(), nullptr);
  // Must be listening before the tap, which closes the panel before tapRow returns.
  QSignalSpy closed(Navigator::instance()->stack(), &RouteStack::closed);
  tapRow("n1");
  EXPECT_EQ(serverCalls("markNotificationRead"), 1);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(panelOpen());
  EXPECT_EQ(shell.calls, QStringList{"go 5"});  // Dest.Dns
  EXPECT_TRUE(store->notifications().notifications()[0].read());
}

TEST_F(NotificationsPanelTest, AReadRowDoesNotCallTheServerAndKindOtherStaysPut) {
  ASSERT_NE(openPanel(), nullptr);
  tapRow("n2");
  EXPECT_EQ(serverCalls("markNotificationRead"), 0);
  EXPECT_FALSE(panelOpen());
  EXPECT_EQ(shell.calls, QStringList{"go 1"});  // Dest.Friends

  // Clears the first tap's navigation, so that the empty list below speaks for n3 alone.
  shell.calls.clear();
  ASSERT_NE(openPanel(), nullptr);
  tapRow("n3");
  // This one call belongs to n3, since the tap on n2 made none.
  EXPECT_EQ(serverCalls("markNotificationRead"), 1);
  EXPECT_FALSE(panelOpen());
  EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(NotificationsPanelTest, MarkAllReadShowsOnlyWhileUnreadAndGoesAtOnce) {
  QQuickItem* view = openPanel();
  ASSERT_NE(view, nullptr);
  auto* button = harness->find("markAllRead");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_NE(harness->find("unreadDot"), nullptr);

  // From here the server answers that all are read. With the old answer, the reload after the
  // click would bring n1 and n3 back as unread and the button with them.
  setNotifications({panelNote("n1", "dns_suggestion", true),
                    panelNote("n2", "friend_request", true), panelNote("n3", "other", true)});
  QTest::mouseClick(harness->window(), Qt::LeftButton, {}, harness->centreOf(button));
  // The store's copy changes before the server answers.
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(serverCalls("markAllNotificationsRead"), 1);
  EXPECT_TRUE(panelOpen());
  // The answer is followed by a reload; the button stays hidden after it.
  ASSERT_TRUE(
      mwtest::waitFor([&] { return serverCalls("notifications") == 1 && !store->refreshing(); }));
  EXPECT_FALSE(button->isVisible());
}

TEST_F(NotificationsPanelTest, StandsBesideTheSidebarAndInsideAShortWindow) {
  QQuickItem* card = openPanel({1280, 500});
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->x(), 236);
  EXPECT_EQ(card->y(), 16);
  EXPECT_EQ(card->width(), 400);
  EXPECT_LE(card->height(), 560);
  // The window is the tighter limit here: a card starting at 16 and ending by 484 is at most 468
  // high, well under 560.
  EXPECT_LE(card->y() + card->height(), 500 - 16);

  // A tap on the barrier closes it.
  QTest::mouseClick(harness->window(), Qt::LeftButton, {}, QPoint(1200, 700 - 300));
  // The tap at (1200, 400) lands to the right of the card, which spans x from 236 to 636.
  EXPECT_FALSE(panelOpen());
}

// Empty, the panel is as wide as its header and its note, no wider.
TEST_F(NotificationsPanelTest, AnEmptyListShowsOnlyTheNote) {
  // The store must hold the empty list before the panel opens, so the new answer is fetched first.
  setNotifications({});
  mwtest::await(store->refresh());
  QQuickItem* card = openPanel();
  ASSERT_NE(card, nullptr);
  // Gives an item's right edge in the card's coordinates, however deep the item is nested.
  const auto right = [&](const char* name) {
    QQuickItem* item = harness->find(name);
    return item->mapToItem(card, QPointF(item->width(), 0)).x();
  };
  EXPECT_LT(card->width(), 300);
  // The close button ends 16 px short of the card's edge, give or take half a pixel for rounding.
  EXPECT_NEAR(card->width() - right("closeNotifications"), 16, 0.5);
  auto* title = harness->find("notificationsTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->property("truncated").toBool());
  auto* empty = harness->find("notificationsEmpty");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->property("text").toString(), "You’re all caught up.");
  EXPECT_EQ(harness->find("notification_n1"), nullptr);
  EXPECT_FALSE(harness->find("markAllRead")->isVisible());
}

TEST_F(NotificationsPanelTest, ArabicHidesBodiesAndTheModelFollowsTheStoreByKey) {
  NotificationListModel model;
  model.setStore(store.get());
  ASSERT_EQ(model.count(), 3);
  NotificationRows& rows = *model.rows();
  EXPECT_TRUE(rows.index(0).data(NotificationRows::ShowBodyRole).toBool());
  EXPECT_EQ(rows.index(0).data(NotificationRows::ToneRole).toInt(),
            static_cast<int>(Tone::Value::Cyan));
  QSignalSpy retold(&rows, &QAbstractItemModel::dataChanged);
  AppLanguage::instance()->setChosenCode("ar");
  // One signal covers all three rows; a signal for each row would count 3.
  EXPECT_EQ(retold.count(), 1);  // the language's texts, in place
  EXPECT_FALSE(rows.index(0).data(NotificationRows::ShowBodyRole).toBool());
  AppLanguage::instance()->setChosenCode("en");

  QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
  // The task is kept and awaited only at the end, so the checks between see the store's own copy
  // change before the request is waited for.
  auto marking = store->markRead("n1");
  EXPECT_EQ(reset.count(), 0);  // same rows: no reset
  EXPECT_FALSE(rows.index(0).data(NotificationRows::UnreadRole).toBool());
  mwtest::await(std::move(marking));
}

}  // namespace
