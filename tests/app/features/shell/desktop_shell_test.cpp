// The desktop shell's navigator, its sidebar (entries, badges, collapse) and
// Ctrl+B, against a session store over the fake repository.
#include <QKeyEvent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

#include "core/local/mock_local_node.h"
#include "core/navigation/dest.h"
#include "core/state/app_controller.h"
#include "desktop_shell_model.h"
#include "focus_ring_probe.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "screen_upkeep.h"
#include "shell_fixture.h"
#include "sidebar_model.h"
#include "sidebar_shortcut.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/focus_highlight.h"
#include "ui/motion.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

namespace {

using namespace std::chrono_literals;

// Drives the desktop shell's models directly and checks what they report. The navigator tests call
// operations on a shell model and read back the content key, screen and arguments. The sidebar
// tests build a session store and an app controller over in-memory fakes, hand them to a sidebar
// model and read its entries, badges and fold geometry. Language and animation settings live in
// process-wide singletons, so the sidebar fixture sets them before a test and puts them back after
// it. The shortcut tests feed key events to a filter and watch the sidebar fold.
constexpr int kDevices = static_cast<int>(Dest::Devices);
constexpr int kFriends = static_cast<int>(Dest::Friends);
constexpr int kExitNodes = static_cast<int>(Dest::ExitNodes);
constexpr int kGaming = static_cast<int>(Dest::Gaming);
constexpr int kDns = static_cast<int>(Dest::Dns);
constexpr int kSettings = static_cast<int>(Dest::Settings);
constexpr int kShares = static_cast<int>(Dest::Shares);

// The content key tells one share flow from another. It is built from the device alone, so adding
// a friend to the flow for A keeps "share-A", while device B gets "share-B".
TEST(DesktopNavigator, ShareFlowKeysAndSelection) {
  QuickHarness::ensureApp();
  DesktopShellModel shell;
  EXPECT_EQ(shell.contentKey(), "devices");
  EXPECT_EQ(shell.contentScreen(), ScreenType::DesktopDevices);
  // Nothing is selected at the start, and the argument is null rather than an empty string.
  EXPECT_TRUE(shell.contentArguments().value("selectedId").isNull());

  shell.share("A", std::nullopt);
  EXPECT_EQ(shell.contentScreen(), ScreenType::DesktopShare);
  EXPECT_EQ(shell.contentKey(), "share-A");
  EXPECT_EQ(shell.contentArguments().value("deviceId"), "A");
  EXPECT_TRUE(shell.contentArguments().value("friendId").isNull());  // none, not ""

  shell.share("A", QStringLiteral("u1"));  // same flow: same key
  EXPECT_EQ(shell.contentKey(), "share-A");
  EXPECT_EQ(shell.contentArguments().value("friendId"), "u1");
  shell.share("B", std::nullopt);  // another device: a new flow
  EXPECT_EQ(shell.contentKey(), "share-B");

  // go(devices) closes the flow; the shared device stays selected.
  shell.go(Dest::Devices);
  EXPECT_EQ(shell.contentKey(), "devices");
  EXPECT_EQ(shell.contentArguments().value("selectedId"), "B");

  // Closing the flow from inside must end in the same place as leaving it through navigation: the
  // devices screen, with the shared device selected.
  shell.share("C", std::nullopt);
  shell.closeShareFlow();  // the flow's done
  EXPECT_EQ(shell.contentScreen(), ScreenType::DesktopDevices);
  EXPECT_EQ(shell.selectedId(), "C");
}

// A screen left is given back once the screens settle.
TEST(DesktopNavigator, AScreenLeftIsGivenBack) {
  QuickHarness::ensureApp();
  QQmlEngine engine;
  DesktopShellModel shell;
  // The model is made in C++, so it has no QML engine of its own. Tying it to the engine's root
  // context lets code that asks for the object's engine find one.
  QQmlEngine::setContextForObject(&shell, engine.rootContext());
  auto* upkeep = shell.findChild<ScreenUpkeep*>();
  ASSERT_NE(upkeep, nullptr);
  shell.select("A");
  shell.go(Dest::Friends);
  shell.go(Dest::Devices);
  // Selecting a device leaves no screen, but the two moves after it do. They come back to back,
  // and the wait looks for a count of one, not one per move. Collection happens later, from the
  // event loop, so the count has to be waited for.
  ASSERT_TRUE(mwtest::waitFor([&] { return upkeep->collections() == 1; }));
}

// Each row names an operation and the destination, screen and key it must lead to. Room and
// per-app operations have no screen of their own here and land on the gaming and exit screens.
TEST(DesktopNavigator, OperationsTable) {
  QuickHarness::ensureApp();
  DesktopShellModel shell;
  struct Case {
    std::function<void()> call;
    Dest dest;
    ScreenType screen;
    const char* key;
  } cases[] = {
      {[&] { shell.openRoom("any-room"); }, Dest::Gaming, ScreenType::DesktopGaming, "gaming"},
      {[&] { shell.openPerApp(); }, Dest::ExitNodes, ScreenType::DesktopExit, "exitNodes"},
      {[&] { shell.go(Dest::Friends); }, Dest::Friends, ScreenType::DesktopFriends, "friends"},
      {[&] { shell.go(Dest::Shares); }, Dest::Shares, ScreenType::DesktopShares, "shares"},
      {[&] { shell.go(Dest::Dns); }, Dest::Dns, ScreenType::DesktopDns, "dns"},
      {[&] { shell.go(Dest::Settings); }, Dest::Settings, ScreenType::DesktopSettings, "settings"},
      {[&] { shell.openDevice("d7"); }, Dest::Devices, ScreenType::DesktopDevices, "devices"},
  };
  for (const auto& c : cases) {
    // Opening a flow before each call gives every row something to close, so no row passes just
    // because the row before it had already closed the flow.
    shell.share("X", std::nullopt);
    c.call();
    EXPECT_EQ(shell.destination(), c.dest) << c.key;
    EXPECT_EQ(shell.contentScreen(), c.screen) << c.key;
    EXPECT_EQ(shell.contentKey(), c.key);
    EXPECT_TRUE(shell.shareDeviceId().isNull()) << c.key;  // every one closes the flow
  }
  // This depends on the device row being last in the table: its "d7" replaces the "X" that the
  // share call had selected.
  EXPECT_EQ(shell.selectedId(), "d7");
  shell.go(Dest::Friends);
  EXPECT_EQ(shell.contentArguments().value("desktop"), true);
  shell.go(42);  // the QML form  // not a destination: nothing changes
  EXPECT_EQ(shell.destination(), Dest::Friends);
}

class SidebarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    // With animations off a toggle lands at once, so tests can read the end state on the next
    // line. Tests about movement turn them on themselves.
    Motion::instance()->setAnimationsAllowed(false);
    AppLanguage::instance()->setChosenCode("en");
  }
  void TearDown() override {
    // Both values outlive the test object, so a test that switched to Arabic or allowed animations
    // would otherwise change the ones that run after it.
    AppLanguage::instance()->setChosenCode("en");
    Motion::instance()->setAnimationsAllowed(false);
  }

  // The controller writes to the fixture's own preferences, so a test can look at a saved value or
  // build a second model that reads it. The system locale is fixed to English to keep labels
  // independent of the machine.
  std::unique_ptr<AppController> makeController() {
    AppController::Seams seams;
    seams.tokens = std::make_shared<MemoryTokenStore>();
    seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
    seams.daemon = std::make_shared<FakeDaemonClient>();
    seams.systemLocale = [] { return QLocale(QLocale::English); };
    return std::make_unique<AppController>(SettingsStore(prefs), std::move(seams));
  }
  // Returns a started store whose repository answers with the given counts. The host name decides
  // which device counts as this one: "pc" matches a device in the fixture's answers, "elsewhere"
  // matches none, and an empty string means no host name. Models receive a raw pointer, so tests
  // declare the store first and it is destroyed after the model.
  std::unique_ptr<PruvelStore> makeStore(shellfixture::Counts counts = {},
                                         QString host = QStringLiteral("pc")) {
    auto repo = std::make_shared<FakePruvelRepository>();
    shellfixture::answer(*repo, counts);
    auto store = std::make_unique<PruvelStore>(
        std::make_unique<MockLocalNode>(), 0ms, repo, "https://fake.test", SettingsStore(prefs),
        [host] { return host.isEmpty() ? std::nullopt : std::optional<QString>(host); });
    // Waits for the start to finish, so that badges can be read straight away.
    mwtest::await(store->start());
    return store;
  }
  // A role of the entry of `dest`.
  static QVariant value(const SidebarModel& m, int dest, const char* role) {
    // Entries are keyed by the destination's number written as text, so the row is looked up by
    // key and not assumed from its position.
    return m.entries()->value(m.entries()->indexOf(QString::number(dest)), role);
  }
  static MwTone tone(const SidebarModel& m, int dest) {
    return static_cast<MwTone>(value(m, dest, "badgeTone").toInt());
  }

  // Shared by the stores and controllers of one test, and new for the next one.
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
};

// The expected badges come from the default counts of the shell fixture, so changing those
// defaults means changing the numbers here.
TEST_F(SidebarTest, EntriesAndBadgesFromTheStore) {
  auto store = makeStore();
  SidebarModel m;
  m.setStore(store.get());
  m.setDestination(Dest::Gaming);

  ASSERT_EQ(m.entries()->count(), 7);
  const char* labels[] = {"My devices", "Friends", "Shares",  "Exit nodes",
                          "Gaming",     "DNS",     "Settings"};
  // The index is used as a destination number, so the labels must stand in the order of those
  // numbers, from 0 to 6.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(value(m, i, "label"), labels[i]);
  EXPECT_EQ(value(m, kDevices, "badge"), "4");
  EXPECT_EQ(tone(m, kDevices), MwTone::Neutral);
  EXPECT_EQ(value(m, kFriends, "badge"), "2 online");
  EXPECT_EQ(tone(m, kFriends), MwTone::Green);
  EXPECT_EQ(value(m, kShares, "badge"), "1");
  EXPECT_EQ(value(m, kExitNodes, "badge"), "");      // not per app
  EXPECT_EQ(value(m, kGaming, "badge"), "2 rooms");  // own rooms only
  // Gaming is the current destination here, which gives its badge the strong violet. Once another
  // entry becomes current, the same badge falls back to plain violet.
  EXPECT_EQ(tone(m, kGaming), MwTone::VioletStrong);
  EXPECT_TRUE(value(m, kGaming, "active").toBool());
  EXPECT_EQ(value(m, kDns, "badge"), "1");
  EXPECT_EQ(value(m, kSettings, "badge"), "");
  EXPECT_EQ(m.notificationsLabel(), "Notifications, 3 unread");

  m.setDestination(Dest::Devices);
  EXPECT_EQ(tone(m, kGaming), MwTone::Violet);

  // Per-app exit routing, applied by the node a turn later, shows at once.
  QSignalSpy spy(&m, &SidebarModel::changed);
  // The awaited call can finish before the sidebar has heard of the new mode, so the badge is
  // polled. The spy asks for at least one signal and leaves the exact number open.
  mwtest::await(store->local().setExitMode(ExitMode::perApp));
  EXPECT_TRUE(mwtest::waitForEq([&] { return value(m, kExitNodes, "badge").toString(); },
                                QStringLiteral("per app")));
  EXPECT_GE(spy.count(), 1);
}

// A zero count must give an empty badge, not "0". Two friends exist but are offline, which shows
// that the friends badge follows those online and not the length of the list.
TEST_F(SidebarTest, QuietStoreHasNoBadgesAndThePlainBell) {
  auto store = makeStore({.devices = 0,
                          .friendsOnline = 0,
                          .friendsOffline = 2,
                          .pendingBundles = 0,
                          .myRooms = 0,
                          .dnsSuggestions = 0,
                          .unread = 0});
  SidebarModel m;
  m.setStore(store.get());
  for (int i = 0; i < m.entries()->count(); ++i) EXPECT_EQ(m.entries()->value(i, "badge"), "");
  EXPECT_EQ(m.notificationsLabel(), "Notifications");
  EXPECT_EQ(m.unread(), 0);
}

// Arabic has separate plural forms for one, two, 3 to 10, and 11 to 99, and 100 falls in yet
// another. The rows sit on those borders: 10 and 11 take different words, and one and two are
// written without a digit.
TEST_F(SidebarTest, ArabicRoomPlurals) {
  AppLanguage::instance()->setChosenCode("ar");
  struct Case {
    int rooms;
    QString text;
  } cases[] = {{1, "غرفة واحدة"}, {2, "غرفتان"},   {3, "3 غرف"},
               {10, "10 غرف"},    {11, "11 غرفة"}, {100, "100 غرفة"}};
  for (const auto& c : cases) {
    shellfixture::Counts counts;
    counts.myRooms = c.rooms;
    auto store = makeStore(counts);
    SidebarModel m;
    m.setStore(store.get());
    EXPECT_EQ(value(m, kGaming, "badge").toString(), c.text) << c.rooms;
    // Words take the Arabic face; a bare count keeps the mono one.
    EXPECT_FALSE(value(m, kGaming, "badgeMono").toBool()) << c.rooms;
    // The devices badge is a number without words, so it stays in the mono face even while the app
    // is in Arabic.
    EXPECT_TRUE(value(m, kDevices, "badgeMono").toBool()) << c.rooms;
  }
  AppLanguage::instance()->setChosenCode("en");
  shellfixture::Counts one;
  one.myRooms = 1;
  auto store = makeStore(one);
  SidebarModel m;
  m.setStore(store.get());
  // The same badge in English keeps the mono face, so the face depends on the language as well as
  // on the text.
  EXPECT_EQ(value(m, kGaming, "badge"), "1 room");
  EXPECT_TRUE(value(m, kGaming, "badgeMono").toBool());
}

TEST_F(SidebarTest, ThisDeviceCardAndRailConnect) {
  auto store = makeStore();
  auto controller = makeController();
  SidebarModel m;
  m.setController(controller.get());
  m.setStore(store.get());
  EXPECT_TRUE(m.hasThisDevice());
  EXPECT_EQ(m.thisDeviceName(), "pc");
  EXPECT_EQ(m.thisDeviceAddress(), "100.101.0.2");
  EXPECT_EQ(m.thisDeviceButtonLabel(), "This device: pc");

  // The starting state belongs to the mock node, so the test reads it and expects the opposite
  // after the toggle. The change arrives later, hence the wait before the label is read again.
  const bool before = m.connected();
  EXPECT_EQ(m.railConnectLabel(), before ? "This device: On" : "This device: Off");
  m.toggleConnected();
  ASSERT_TRUE(mwtest::waitForEq([&] { return m.connected(); }, !before));
  EXPECT_EQ(m.railConnectLabel(), !before ? "This device: On" : "This device: Off");

  m.chooseLocale("ar");
  EXPECT_EQ(controller->effectiveLocaleCode(), "ar");
  EXPECT_EQ(m.localeCode(), "ar");

  // This host name matches no device, so the card has no device to name and its button says so.
  auto noPc = makeStore({}, QStringLiteral("elsewhere"));
  SidebarModel other;
  other.setStore(noPc.get());
  EXPECT_FALSE(other.hasThisDevice());
  EXPECT_EQ(other.thisDeviceButtonLabel(), "This device: Not set");
}

// The card's controls are Tab stops in reading order, both ways, and each
// shows the ring when reached: the connect control too, which drew none.
TEST_F(SidebarTest, TabWalksTheThisDeviceCardShowingEachStop) {
  auto store = makeStore();
  auto controller = makeController();
  SidebarModel m;
  m.setController(controller.get());
  m.setStore(store.get());
  QuickHarness h({300, 240});
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Features.Shell
    Item { ThisDeviceCard { objectName: "card"; x: 20; y: 20; width: 239 } })"));
  h.find("card")->setProperty("model", QVariant::fromValue(&m));
  // Focus and ring positions are compared in scene coordinates, so the keys are sent after the
  // layout has settled.
  ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); }));
  // Forwards from the window, then back from the last stop.
  const QStringList forwards = {"connectedSwitch", "thisDeviceButton", "language_en",
                                "language_ar"};
  // The forward walk ends on "language_ar", so the way back starts from there and lists three
  // stops, not four.
  const QStringList backwards = {"language_en", "thisDeviceButton", "connectedSwitch"};
  for (const QStringList* walk : {&forwards, &backwards}) {
    const bool back = walk == &backwards;
    QStringList reached;
    for (qsizetype i = 0; i < walk->size(); ++i) {
      QTest::keyClick(h.window(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
      QQuickItem* focused = h.window()->activeFocusItem();
      ASSERT_NE(focused, nullptr);
      reached << focused->objectName();
      // The ring has to be whole and also overlap the focused item. The second check catches a
      // ring still drawn around the previous stop.
      const ShownFocusRing ring = shownFocusRing(h.window());
      EXPECT_TRUE(ring.whole()) << qPrintable(focused->objectName());
      EXPECT_TRUE(ring.ring.intersects(sceneRectOf(focused))) << qPrintable(focused->objectName());
    }
    EXPECT_EQ(reached, *walk);
  }
  // The highlight is a shared singleton that these key presses have changed, so it is reset for
  // later tests.
  FocusHighlight::instance()->reset();
}

// The open value runs from 0, collapsed, to 1, expanded, and the width follows it from 72 to 240.
// The inner scope destroys the first model, so the second one has to take its start from the saved
// preference.
TEST_F(SidebarTest, ToggleMathsAndPersistence) {
  auto controller = makeController();
  {
    SidebarModel m;
    m.setController(controller.get());
    EXPECT_EQ(m.openValue(), 1);
    EXPECT_EQ(m.sidebarWidth(), 240);
    EXPECT_TRUE(m.expandedBuilt());
    EXPECT_FALSE(m.railBuilt());

    m.toggle();  // animations off: jumps
    EXPECT_EQ(m.openValue(), 0);
    EXPECT_EQ(m.sidebarWidth(), 72);
    EXPECT_FALSE(m.expandedBuilt());
    EXPECT_TRUE(m.railBuilt());
    EXPECT_TRUE(m.railInteractive());
    EXPECT_EQ(prefs->values.value("sidebar_collapsed"), true);
  }
  // A new shell starts collapsed; a later change of the setting elsewhere is
  // not picked up while it lives.
  SidebarModel m;
  m.setController(controller.get());
  EXPECT_EQ(m.openValue(), 0);
  controller->settings().setSidebarCollapsed(false);
  // Detaching the controller and attaching it again does not reread the setting: the model stays
  // collapsed although the stored value now says expanded.
  m.setController(nullptr);
  m.setController(controller.get());
  EXPECT_EQ(m.openValue(), 0);
  m.toggle();
  EXPECT_EQ(m.openValue(), 1);
  EXPECT_EQ(prefs->values.value("sidebar_collapsed"), false);
}

// A press during movement picks its direction from how far open the sidebar is, and its duration
// from the distance left. At 182 of 260 ms the value is 1 - 0.7 = 0.3, under half, so it expands
// over 0.7 × 260 = 182 ms.
TEST_F(SidebarTest, AnimationRunsFromWhereItStands) {
  Motion::instance()->setAnimationsAllowed(true);
  auto controller = makeController();
  SidebarModel m;
  m.setController(controller.get());
  m.toggle();
  EXPECT_TRUE(m.animating());
  EXPECT_EQ(m.target(), 0);
  EXPECT_EQ(m.animation()->duration(), 260);

  // Past the middle (30 % open): the next press expands from there.
  m.animation()->setCurrentTime(182);
  EXPECT_NEAR(m.openValue(), 0.3, 1e-9);
  m.toggle();
  EXPECT_EQ(m.target(), 1);
  EXPECT_EQ(m.animation()->startValue().toDouble(), m.openValue());
  EXPECT_EQ(m.animation()->duration(), 182);  // 70 % of the whole way
  m.animation()->setCurrentTime(182);
  EXPECT_EQ(m.openValue(), 1);

  // More than half open while moving: collapses again.
  m.toggle();
  m.animation()->setCurrentTime(52);  // 80 % open
  // The sidebar was already heading for 0 and stands at 1 - 52/260 = 0.8. Being more than half
  // open decides the target, so it stays 0; simply reversing the direction would give 1.
  m.toggle();
  EXPECT_EQ(m.target(), 0);
}

// Width is linear: at half open it is 72 + 0.5 × 168 = 156. The expanded content fades out between
// 1 and 0.35 open, the rail fades in between 0.65 and 0, so around the middle both are partly
// visible, each at about 0.23.
TEST_F(SidebarTest, FrameMathsAlongTheWay) {
  Motion::instance()->setAnimationsAllowed(true);
  SidebarModel m;
  m.toggle();
  struct Case {
    int ms;  // into a collapse from fully open
    double width, expanded, rail;
  } cases[] = {
      {0, 240, 1, 0},
      {130, 156, (0.5 - 0.35) / 0.65, 1 - 0.5 / 0.65},
      {260, 72, 0, 1},
  };
  for (const auto& c : cases) {
    m.animation()->setCurrentTime(c.ms);
    EXPECT_NEAR(m.sidebarWidth(), c.width, 1e-9) << c.ms;
    EXPECT_NEAR(m.expandedOpacity(), c.expanded, 1e-9) << c.ms;
    EXPECT_NEAR(m.railOpacity(), c.rail, 1e-9) << c.ms;
  }
  // The loop left the animation at its end, so it is wound back to the middle. There both halves
  // are built, yet neither takes input.
  m.animation()->setCurrentTime(130);
  EXPECT_FALSE(m.expandedInteractive());  // 0.23 < 0.5
  EXPECT_FALSE(m.railInteractive());      // 0.23 < 0.5
  EXPECT_TRUE(m.expandedBuilt() && m.railBuilt());
}

// The keypad flag is ignored, while Shift, Alt or Meta makes it another shortcut. Auto-repeat is
// refused, since holding the keys would otherwise fold and unfold the sidebar over and over.
TEST(SidebarShortcutTest, OnlyCtrlBWithoutOtherModifiersAndNoRepeat) {
  struct Case {
    Qt::KeyboardModifiers mods;
    int key;
    bool repeat;
    bool match;
  } cases[] = {
      {Qt::ControlModifier, Qt::Key_B, false, true},
      {Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_B, false, true},
      {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B, false, false},
      {Qt::ControlModifier | Qt::AltModifier, Qt::Key_B, false, false},
      {Qt::ControlModifier | Qt::MetaModifier, Qt::Key_B, false, false},
      {Qt::NoModifier, Qt::Key_B, false, false},
      {Qt::ControlModifier, Qt::Key_N, false, false},
      {Qt::ControlModifier, Qt::Key_B, true, false},
  };
  for (const auto& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString(), c.repeat);
    EXPECT_EQ(isSidebarShortcut(e), c.match) << int(c.mods) << " " << c.repeat;
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::ControlModifier);
  EXPECT_FALSE(isSidebarShortcut(release));
}

// A true result from the event filter stops the event there; false lets it travel on to the
// window. The filter must therefore claim the key just when it has a sidebar to toggle.
TEST(SidebarShortcutTest, TogglesTheSidebarOrLetsTheKeyPass) {
  QuickHarness::ensureApp();
  Motion::instance()->setAnimationsAllowed(false);
  QWindow window;
  SidebarShortcut shortcut;
  QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
  EXPECT_FALSE(shortcut.eventFilter(&window, &ctrlB));  // no sidebar: not handled

  SidebarModel sidebar;
  shortcut.setSidebar(&sidebar);
  EXPECT_TRUE(shortcut.eventFilter(&window, &ctrlB));
  EXPECT_EQ(sidebar.openValue(), 0);
  QKeyEvent ctrlShiftB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(shortcut.eventFilter(&window, &ctrlShiftB));
  EXPECT_EQ(sidebar.openValue(), 0);

  // Through the application, as a real key press arrives.
  QKeyEvent again(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
  // The test never installs the filter, so this toggle also shows that the shortcut has put itself
  // in the application's event path.
  QCoreApplication::sendEvent(&window, &again);
  EXPECT_EQ(sidebar.openValue(), 1);
}

}  // namespace
