// The root view: splash until the restore ends, the layout report of the
// signed-in view, a fresh signed-in view per session, the language.
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/navigation/dest.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "core/state/theme_mode.h"
#include "desktop_shell_model.h"
#include "l10n/app_language.h"
#include "layout_check.h"
#include "marrowin_app_model.h"
#include "mobile_shell_model.h"
#include "qml_warnings.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "shell_fixture.h"
#include "signed_in_view_model.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/fake_session_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

namespace {

using namespace std::chrono_literals;

// A token of the default server, where the tests' sessions restore.
const SavedToken kSaved{QStringLiteral("t"), SettingsStore::defaultServerUrl()};

// A secure store whose read answers only when the test says so.
class HeldTokenStore : public TokenStore {
 public:
  std::optional<SavedToken> token;
  QCoro::Task<std::optional<SavedToken>> read() override {
    co_await Wait{this};
    co_return std::optional<SavedToken>(token);
  }
  QCoro::Task<> write(std::optional<SavedToken> value) override {
    token = std::move(value);
    co_return;
  }
  void release() {
    auto w = std::exchange(waiting_, {});
    for (auto h : w) h.resume();
  }
  int waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  struct Wait {
    HeldTokenStore* s;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { s->waiting_.push_back(h); }
    void await_resume() const noexcept {}
  };
  std::vector<std::coroutine_handle<>> waiting_;
};

class RootTest : public ::testing::Test {
 protected:
  void SetUp() override { QuickHarness::ensureApp(); }
  void TearDown() override {
    harness.reset();
    controller.reset();
    delay.release();
    tokens->release();
    QCoreApplication::processEvents();
    AppLanguage::instance()->setChosenCode("en");
  }

  void make() {
    AppController::Seams seams;
    seams.repositories = [](const QString& url, std::optional<QString> token) {
      auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
      shellfixture::answer(*r);
      return r;
    };
    seams.tokens = tokens;
    seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
    seams.daemon = std::make_shared<FakeDaemonClient>();
    seams.localNodes = [] { return std::make_unique<MockLocalNode>(); };
    seams.delay = delay.function();
    seams.systemLocale = [this] { return systemLocale; };
    seams.pollInterval = 0ms;
    seams.hostname = [] { return std::optional<QString>(QStringLiteral("pc")); };
    controller = std::make_unique<AppController>(SettingsStore(prefs), std::move(seams));
    AppScope::install(controller.get());
  }
  QQuickItem* loadApp(QSize size = {1280, 800},
                      const std::function<void(QQmlEngine&)>& beforeLoad = {}) {
    harness = std::make_unique<QuickHarness>(size);
    if (beforeLoad) beforeLoad(harness->engine());
    return harness->load(QStringLiteral(R"(
        import QtQuick
        import Marrowin.Core
        import Marrowin.Features.Shell
        MarrowinApp { width: %1; height: %2; controller: AppScope.controller })")
                             .arg(size.width())
                             .arg(size.height())
                             .toUtf8());
  }
  // Views a Loader replaced are deleted later; they are gone first.
  QObject* find(const char* name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return harness->find<QObject>(name);
  }
  void signIn() {
    mwtest::await(controller->signIn("alice", "pw", "https://a.test"));
    QCoreApplication::processEvents();
  }

  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::shared_ptr<HeldTokenStore> tokens = std::make_shared<HeldTokenStore>();
  ManualDelay delay;
  QLocale systemLocale{QLocale::English, QLocale::UnitedKingdom};
  std::unique_ptr<AppController> controller;
  std::unique_ptr<QuickHarness> harness;
};

TEST_F(RootTest, SplashUntilRestoreEndsWhateverTheOutcome) {
  for (bool withToken : {true, false}) {
    make();
    tokens->token = withToken ? std::optional(kSaved) : std::nullopt;
    ASSERT_TRUE(loadApp());
    auto restoring = controller->restore();
    // The restore waits for its token read: the splash stays till it ends.
    ASSERT_TRUE(mwtest::waitForEq([&] { return tokens->waiting(); }, 1));
    EXPECT_NE(find("splash"), nullptr);
    EXPECT_EQ(find("LoginScreen"), nullptr);

    tokens->release();
    mwtest::await(std::move(restoring));
    QCoreApplication::processEvents();
    EXPECT_EQ(find("splash"), nullptr) << withToken;
    EXPECT_NE(find(withToken ? "desktopShell" : "LoginScreen"), nullptr) << withToken;
    TearDown();
  }
}

// The QML files an engine loads, by name.
class LoadedFiles : public QQmlAbstractUrlInterceptor {
 public:
  QStringList names;
  QUrl intercept(const QUrl& url, DataType type) override {
    if (type == QmlFile) names.append(url.fileName());
    return url;
  }
};

// The splash and the sign-in screen are loaded by file when they show: a
// start into a saved session builds neither, nor loads their files.
TEST_F(RootTest, AStartIntoASavedSessionLoadsNeitherTheSplashNorTheSignInScreen) {
  make();
  tokens->token = kSaved;
  auto restoring = controller->restore();
  ASSERT_TRUE(mwtest::waitForEq([&] { return tokens->waiting(); }, 1));
  tokens->release();
  mwtest::await(std::move(restoring));

  LoadedFiles loaded;
  ASSERT_TRUE(loadApp({1280, 800}, [&](QQmlEngine& e) { e.addUrlInterceptor(&loaded); }));
  EXPECT_NE(find("desktopShell"), nullptr);
  EXPECT_TRUE(loaded.names.contains("RootHome.qml")) << loaded.names.join(' ').toStdString();
  EXPECT_FALSE(loaded.names.contains("SplashScreen.qml"));
  EXPECT_FALSE(loaded.names.contains("LoginScreen.qml"));
  harness->engine().removeUrlInterceptor(&loaded);
}

TEST_F(RootTest, ANewSessionGetsANewSignedInView) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp());
  signIn();
  QPointer<QObject> first = find("signedIn");
  ASSERT_NE(first, nullptr);
  auto* model = harness->root()->property("model").value<MarrowinAppModel*>();
  ASSERT_NE(model, nullptr);
  // The same session's changes keep the view.
  controller->setKeepInTray(false);
  EXPECT_EQ(find("signedIn"), first.data());

  PruvelStore* old = controller->store();
  auto out = controller->signOut();
  QCoreApplication::processEvents();
  EXPECT_NE(find("LoginScreen"), nullptr);
  EXPECT_EQ(model->scopeStore(), old);  // retiring, still in scope
  delay.release();
  mwtest::await(std::move(out));
  EXPECT_EQ(model->scopeStore(), nullptr);

  signIn();
  QObject* second = find("signedIn");
  ASSERT_NE(second, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(second->property("store").value<PruvelStore*>(), controller->store());
}

// Each destination's screen is loaded when it first shows, with the
// shell's arguments, and follows the selection and the share flow's friend.
TEST_F(RootTest, TheDesktopContentIsTheDestinationsScreenWithItsArguments) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp());
  signIn();
  QObject* view = find("desktopShell");
  ASSERT_NE(view, nullptr);
  auto* shell = view->property("model").value<DesktopShellModel*>();
  ASSERT_NE(shell, nullptr);
  const auto content = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view->property("content").value<QQuickItem*>();
  };
  const auto typeOf = [](QObject* o) {
    return o ? QString::fromLatin1(o->metaObject()->className()) : QString();
  };
  EXPECT_TRUE(typeOf(content()).startsWith("DesktopDevicesScreen"))
      << typeOf(content()).toStdString();

  QPointer<QQuickItem> devices = content();
  QMetaObject::invokeMethod(devices, "select", Q_ARG(QString, QStringLiteral("d2")));
  EXPECT_EQ(shell->selectedId(), QVariant(QStringLiteral("d2")));
  EXPECT_EQ(devices->property("selectedId"), QVariant(QStringLiteral("d2")));
  shell->openDevice(QStringLiteral("d3"));  // the same screen follows
  EXPECT_EQ(content(), devices.data());
  EXPECT_EQ(devices->property("selectedId"), QVariant(QStringLiteral("d3")));

  shell->go(Dest::Friends);
  EXPECT_TRUE(typeOf(content()).startsWith("FriendsScreen"));
  EXPECT_TRUE(content()->property("desktop").toBool());
  EXPECT_TRUE(devices.isNull());

  shell->share(QStringLiteral("A"), std::nullopt);
  QQuickItem* flow = content();
  ASSERT_TRUE(typeOf(flow).startsWith("DesktopShareScreen"));
  EXPECT_EQ(flow->property("deviceId"), QVariant(QStringLiteral("A")));
  shell->share(QStringLiteral("A"), QStringLiteral("u1"));  // same flow, a friend picked
  EXPECT_EQ(content(), flow);
  EXPECT_EQ(flow->property("friendId"), QVariant(QStringLiteral("u1")));
  QMetaObject::invokeMethod(flow, "done");  // the flow's own end
  EXPECT_TRUE(typeOf(content()).startsWith("DesktopDevicesScreen"));
  EXPECT_EQ(content()->property("selectedId"), QVariant(QStringLiteral("A")));

  shell->go(Dest::Settings);
  EXPECT_TRUE(typeOf(content()).startsWith("SettingsScreen"));
}

// A whole session, every destination on both shells and the sign-out,
// prints no QML warning: a TypeError while views are torn down is a binding
// that reads a gone object.
TEST_F(RootTest, AWalkThroughEveryDestinationAndTheSignOutPrintNoQmlWarning) {
  qmlwarnings::watch();
  qmlwarnings::take();
  for (const QSize size : {QSize(1280, 800), QSize(430, 860)}) {
    SCOPED_TRACE(size.width());
    make();
    tokens->release();
    ASSERT_TRUE(loadApp(size));
    for (const char* locale : {"ar", "en"}) {
      controller->setLocaleCode(QString::fromLatin1(locale));
      signIn();
      ASSERT_NE(find("signedIn"), nullptr);
      auto* app = harness->root()->property("model").value<MarrowinAppModel*>();
      ASSERT_NE(app, nullptr);
      for (int d = 0; d < kDestCount; ++d) {
        app->hub()->go(static_cast<Dest>(d));
        ASSERT_TRUE(mwtest::waitFor([&] { return harness->laidOut(); }));
      }
      auto out = controller->signOut();
      delay.release();
      mwtest::await(std::move(out));
      ASSERT_TRUE(mwtest::waitFor([&] { return find("LoginScreen") != nullptr; }));
      EXPECT_EQ(qmlwarnings::take(), QStringList()) << locale;
    }
    TearDown();
    EXPECT_EQ(qmlwarnings::take(), QStringList()) << "after the window went";
  }
}

// On the phone the snack floats above the tab bar, which stays whole; on
// the desktop it floats at the window's foot again.
TEST_F(RootTest, ThePhonesSnackFloatsAboveTheTabBar) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp({430, 860}));
  signIn();
  ASSERT_TRUE(mwtest::waitFor([&] { return harness->laidOut(); }));
  Feedback::instance()->showSnack(QStringLiteral("Copied"));
  auto* snack = harness->find<QQuickItem>("snack");
  auto* tabBar = harness->find<QQuickItem>("tabBar");
  ASSERT_NE(snack, nullptr);
  ASSERT_NE(tabBar, nullptr);
  const auto box = [](const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  };
  ASSERT_TRUE(mwtest::waitFor([&] { return snack->isVisible() && harness->laidOut(); }));
  EXPECT_LT(box(snack).bottom(), box(tabBar).top());

  harness->window()->resize(1280, 800);
  harness->root()->setWidth(1280);
  harness->root()->setHeight(800);
  ASSERT_TRUE(mwtest::waitFor([&] { return find("desktopShell") != nullptr; }));
  ASSERT_TRUE(mwtest::waitFor([&] { return harness->laidOut(); }));
  EXPECT_NEAR(box(snack).bottom(), harness->window()->height() - 10, 1);
  Feedback::instance()->hideSnack();
}

// The rail shows only icons, so its labels wait less than other tooltips.
TEST_F(RootTest, TheRailsLabelsWaitLessThanOtherTooltips) {
  prefs->values.insert("sidebar_collapsed", true);
  make();
  tokens->release();
  ASSERT_TRUE(loadApp());
  signIn();
  const struct {
    const char* control;
    int delay;
  } cases[] = {{"railItem0", 350}, {"railBellButton", 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    auto* control = qobject_cast<QQuickItem*>(find(c.control));
    ASSERT_NE(control, nullptr);
    QTest::mouseMove(harness->window(), harness->centreOf(control));
    ASSERT_TRUE(mwtest::waitFor(
        [&] { return control->property("tooltipPopup").value<QObject*>() != nullptr; }));
    EXPECT_EQ(control->property("tooltipPopup").value<QObject*>()->property("delay").toInt(),
              c.delay);
  }
}

TEST_F(RootTest, NarrowWindowShowsThePhoneShell) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp({899, 800}));
  signIn();
  EXPECT_NE(find("mobileShell"), nullptr);
  EXPECT_EQ(find("desktopShell"), nullptr);
}

TEST_F(RootTest, CrossingNineHundredLeavesTheHubOnTheShellShown) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp());
  signIn();
  auto* model = harness->root()->property("model").value<MarrowinAppModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(qobject_cast<DesktopShellModel*>(model->hub()->attachedShell()));
  model->hub()->go(Dest::Friends);
  EXPECT_NE(find("FriendsScreen"), nullptr);

  harness->root()->setWidth(800);
  QCoreApplication::processEvents();
  EXPECT_NE(find("mobileShell"), nullptr);
  auto* phone = qobject_cast<MobileShellModel*>(model->hub()->attachedShell());
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->tab(), MobileTab::Friends);  // where the user was
  model->hub()->go(Dest::Dns);                  // a page above the tabs, on the route stack
  QCoreApplication::processEvents();
  EXPECT_NE(find("DnsScreen"), nullptr);

  harness->root()->setWidth(1000);  // back: the phone's page becomes the destination
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Navigator::instance()->stack()->depth(), 1);
  auto* desktop = qobject_cast<DesktopShellModel*>(model->hub()->attachedShell());
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->destination(), Dest::Dns);
}

// A dialog open while the window crosses 900 px stays open, with what was
// typed in it and the keyboard in it, both ways; with no dialog open, the
// keyboard goes on to the new shell's screen, never the sidebar's fold
// button.
TEST_F(RootTest, CrossingNineHundredKeepsTheOpenDialogAndWhatWasTyped) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp());
  signIn();
  auto* model = harness->root()->property("model").value<MarrowinAppModel*>();
  ASSERT_NE(model, nullptr);
  QQuickWindow* window = harness->window();
  model->hub()->go(Dest::Friends);
  Navigator::instance()->open(RouteType::AddFriendDialog);
  QPointer<QQuickItem> field;
  ASSERT_TRUE(mwtest::waitFor([&] {
    field = harness->find<QQuickItem>("friendQuery");
    return field && window->activeFocusItem() && field->isAncestorOf(window->activeFocusItem());
  }));
  for (const char c : std::string("sami2")) QTest::keyClick(window, c);
  QPointer<QObject> dialog = find("addFriendDialog");
  ASSERT_NE(dialog, nullptr);

  for (const int width : {800, 1280, 430}) {
    SCOPED_TRACE(width);
    harness->root()->setWidth(width);
    ASSERT_TRUE(mwtest::waitFor([&] {
      return find(width < 900 ? "mobileShell" : "desktopShell") != nullptr && harness->laidOut();
    }));
    EXPECT_EQ(find("addFriendDialog"), dialog.data());  // the very dialog
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "sami2");
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_TRUE(field->isAncestorOf(window->activeFocusItem()));
    if (width < 900) {
      auto* phone = qobject_cast<MobileShellModel*>(model->hub()->attachedShell());
      ASSERT_NE(phone, nullptr);
      EXPECT_EQ(phone->tab(), MobileTab::Friends);
    } else {
      auto* desktop = qobject_cast<DesktopShellModel*>(model->hub()->attachedShell());
      ASSERT_NE(desktop, nullptr);
      EXPECT_EQ(desktop->destination(), Dest::Friends);
    }
  }

  QTest::keyClick(window, Qt::Key_Escape);
  ASSERT_TRUE(mwtest::waitFor([&] { return find("addFriendDialog") == nullptr; }));
  // The control that opened the dialog went with the first shell: the
  // focus rests on the view, and goes on to the new shell's screen.
  for (const int width : {1280, 430, 1280}) {
    SCOPED_TRACE(width);
    harness->root()->setWidth(width);
    ASSERT_TRUE(mwtest::waitFor([&] {
      return find(width < 900 ? "mobileShell" : "desktopShell") != nullptr && harness->laidOut();
    }));
    QCoreApplication::processEvents();
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    const QString name = focused->objectName();
    EXPECT_NE(name, "collapseButton");
    EXPECT_NE(name, "expandButton");
    auto* screen = harness->find<QQuickItem>("FriendsScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isAncestorOf(focused)) << qPrintable(name);
  }
}

// A dialog closed after the window crossed 900 px gives the keyboard back
// to the counterpart, in the new shell, of the control that opened it, or
// to the screen's first control when it has none; never to the window's
// start.
TEST_F(RootTest, ADialogClosedAfterACrossingGivesTheFocusToTheOpenersCounterpart) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp());
  signIn();
  auto* model = harness->root()->property("model").value<MarrowinAppModel*>();
  ASSERT_NE(model, nullptr);
  QQuickWindow* window = harness->window();
  const struct {
    int from, to;
    const char* screen;
    Dest dest;
    const char* opener;  // focused, then pressed by Enter
    const char* dialog;
    const char* after;    // the new shell's screen
    const char* focused;  // after the dialog closed; none: the screen's first stop
  } cases[] = {
      {1280, 430, "FriendsScreen", Dest::Friends, "addFriend", "addFriendDialog", "FriendsScreen",
       "addFriend"},
      {430, 1280, "FriendsScreen", Dest::Friends, "addFriend", "addFriendDialog", "FriendsScreen",
       "addFriend"},
      // The phone's devices tab has no "Add device".
      {1280, 430, "DesktopDevicesScreen", Dest::Devices, "addDeviceButton", "addDeviceDialog",
       "MobileHomeScreen", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 -> %2 %3").arg(c.from).arg(c.to).arg(c.opener).toStdString());
    harness->root()->setWidth(c.from);
    model->hub()->go(c.dest);
    QPointer<QQuickItem> opener;
    ASSERT_TRUE(mwtest::waitFor([&] {
      auto* screen = harness->find<QQuickItem>(c.screen);
      opener = screen ? screen->findChild<QQuickItem*>(c.opener) : nullptr;
      return opener && opener->isVisible() && harness->laidOut();
    }));
    opener->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(mwtest::waitFor([&] { return find(c.dialog) != nullptr; }));
    harness->root()->setWidth(c.to);
    ASSERT_TRUE(mwtest::waitFor([&] {
      return find(c.to < 900 ? "mobileShell" : "desktopShell") != nullptr && harness->laidOut();
    }));
    EXPECT_TRUE(opener.isNull());  // it went with the old shell
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(mwtest::waitFor([&] { return find(c.dialog) == nullptr; }));
    auto* screen = harness->find<QQuickItem>(c.after);
    ASSERT_NE(screen, nullptr);
    QQuickItem* first = screen->nextItemInFocusChain(true);
    const QString wanted = c.focused ? QString(c.focused) : first->objectName();
    ASSERT_TRUE(mwtest::waitFor([&] {
      QQuickItem* at = window->activeFocusItem();
      return at && at->objectName() == wanted && screen->isAncestorOf(at);
    })) << qPrintable(window->activeFocusItem() ? window->activeFocusItem()->objectName() : "");
    // Tab goes on from there, within the screen.
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_TRUE(screen->isAncestorOf(window->activeFocusItem()))
        << qPrintable(window->activeFocusItem()->objectName());
  }
}

// A pushed phone page opens with the keyboard on its first control (Back),
// and Escape leaves it as Back does; so does the notifications panel on the
// desktop, on its first control.
TEST_F(RootTest, PushedPagesAndPanelsOpenOnTheirFirstControl) {
  make();
  tokens->release();
  ASSERT_TRUE(loadApp({430, 860}));
  signIn();
  auto* model = harness->root()->property("model").value<MarrowinAppModel*>();
  ASSERT_NE(model, nullptr);
  QQuickWindow* window = harness->window();
  ASSERT_TRUE(mwtest::waitFor([&] { return harness->laidOut(); }));
  model->hub()->openDevice(QStringLiteral("d1"));
  QQuickItem* page = nullptr;
  ASSERT_TRUE(mwtest::waitFor([&] {
    page = harness->find<QQuickItem>("MobileDeviceScreen");
    return page && window->activeFocusItem() && page->isAncestorOf(window->activeFocusItem());
  }));
  EXPECT_EQ(window->activeFocusItem()->objectName(), "backButton");
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_TRUE(mwtest::waitFor([&] { return find("MobileDeviceScreen") == nullptr; }));
  EXPECT_EQ(Navigator::instance()->stack()->depth(), 1);

  harness->root()->setWidth(1280);
  ASSERT_TRUE(mwtest::waitFor([&] { return find("desktopShell") != nullptr; }));
  model->hub()->openNotifications();
  QQuickItem* panel = nullptr;
  ASSERT_TRUE(mwtest::waitFor([&] {
    panel = harness->find<QQuickItem>("route_NotificationsPanel");
    return panel && window->activeFocusItem() && panel->isAncestorOf(window->activeFocusItem());
  }));
  EXPECT_TRUE(window->activeFocusItem()->activeFocusOnTab());
}

TEST_F(RootTest, LanguageFromTheSystemUnlessSaved) {
  struct Case {
    QLocale system;
    const char* saved;
    const char* shown;
  } cases[] = {
      {QLocale(QLocale::Arabic, QLocale::Egypt), nullptr, "ar"},
      {QLocale(QLocale::Arabic, QLocale::SaudiArabia), nullptr, "ar"},
      {QLocale(QLocale::French, QLocale::France), nullptr, "en"},
      {QLocale(QLocale::Hebrew, QLocale::Israel), nullptr, "en"},
      {QLocale(QLocale::Arabic, QLocale::Egypt), "en", "en"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "ar", "ar"},
  };
  for (const auto& c : cases) {
    systemLocale = c.system;
    prefs->values.clear();
    if (c.saved) prefs->values.insert("locale", QString::fromLatin1(c.saved));
    make();
    MarrowinAppModel model;
    model.setController(controller.get());
    EXPECT_EQ(model.localeCode(), c.shown) << c.system.name().toStdString();
    EXPECT_EQ(AppLanguage::instance()->code(), c.shown);
    EXPECT_EQ(model.rtl(), QString(c.shown) == "ar");
  }
}

class LayoutReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    shellfixture::answer(*repo);
    store = std::make_unique<PruvelStore>(
        std::make_unique<MockLocalNode>(), 0ms, repo, "https://fake.test",
        SettingsStore(std::make_shared<MemoryPreferencesStore>()));
    model.setStore(store.get());
    Navigator::instance()->attachStack(&stack);
  }
  void TearDown() override { Navigator::instance()->detachStack(&stack); }
  void frame() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  std::unique_ptr<PruvelStore> store;
  RouteStack stack{Route{0, Route::Kind::Page, QStringLiteral("Root"), {}}};
  SignedInViewModel model;
  QSignalSpy reports{&model, &SignedInViewModel::layoutReported};
};

TEST_F(LayoutReportTest, FirstReportStartsTheStoreWithoutPopping) {
  stack.push(int(Route::Kind::Dialog), "Dialog");
  // No shell for a view not laid out yet: the phone one would be built and
  // dropped the moment the desktop width arrived.
  EXPECT_EQ(model.shellKey(), "");
  model.setWidth(1280);
  EXPECT_FALSE(store->started());  // never during the build
  EXPECT_EQ(reports.count(), 0);
  frame();
  EXPECT_TRUE(store->started());
  ASSERT_EQ(reports.count(), 1);
  EXPECT_EQ(reports.at(0).at(0), true);
  EXPECT_EQ(stack.depth(), 2);
  EXPECT_EQ(model.shellKey(), "desktop");
}

TEST_F(LayoutReportTest, CrossingNineHundredKeepsTheRoutesAndReportsOnce) {
  model.setWidth(900);  // exactly 900 is wide
  frame();
  EXPECT_TRUE(model.wide());
  model.setWidth(1400);  // same side: nothing
  model.setWidth(950);
  frame();
  EXPECT_EQ(reports.count(), 1);

  stack.push(makeRoute(RouteType::AddFriendDialog));
  model.setWidth(899.5);
  frame();
  EXPECT_EQ(stack.depth(), 2);  // the dialog stays
  ASSERT_EQ(reports.count(), 2);
  EXPECT_EQ(reports.at(1).at(0), false);
  EXPECT_EQ(model.shellKey(), "mobile");
  model.setWidth(430);
  frame();
  EXPECT_EQ(reports.count(), 2);
}

TEST_F(LayoutReportTest, NoReportBeforeAWidthOrAfterTheViewIsGone) {
  frame();
  EXPECT_EQ(reports.count(), 0);
  auto* doomed = new SignedInViewModel;
  doomed->setStore(store.get());
  doomed->setWidth(1000);
  delete doomed;  // left the tree before the frame ended
  frame();
  EXPECT_FALSE(store->started());
}

}  // namespace

// The name beside the sidebar's logo follows a change of language (the
// display style's tracking differs) and is drawn whole, whichever language
// the window opened in and however it is resized.
TEST_F(RootTest, TheSidebarsNameFitsAfterTheLanguageChangesEitherWay) {
  for (const char* first : {"ar", "en"}) {
    SCOPED_TRACE(first);
    harness.reset();
    controller.reset();
    prefs->values.insert("locale", QString::fromLatin1(first));
    make();
    tokens->release();
    controller->setThemeMode(ThemeMode::light);
    ASSERT_TRUE(loadApp());
    signIn();
    controller->setLocaleCode(QString::fromLatin1(first == std::string("ar") ? "en" : "ar"));
    for (int width : {1100, 1280}) {
      harness->window()->resize(width, 800);
      harness->root()->setWidth(width);
      ASSERT_TRUE(layoutcheck::settle(harness->window(), &harness->engine()));
      auto* name = harness->find<QQuickItem>("productName");
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->property("font").value<QFont>().letterSpacing(),
                MwTheme::instance()->display(17).letterSpacing());
      EXPECT_LE(name->property("contentWidth").toReal(), name->width()) << width;
    }
  }
}

namespace {

// The style of every text drawn in the window, in the tree's order, each
// named by its place.
QStringList textStyles(QQuickItem* root) {
  QStringList out;
  std::function<void(QQuickItem*, const QString&)> walk = [&](QQuickItem* at, const QString& path) {
    if (!at->isVisible() || at->opacity() == 0) return;
    QString name = QString::fromLatin1(at->metaObject()->className()).section("_QML", 0, 0);
    if (!at->objectName().isEmpty()) name += '#' + at->objectName();
    const QString here = path + '/' + name;
    if (at->inherits("QQuickText")) {
      const QFont f = at->property("font").value<QFont>();
      out << QStringLiteral("%1: %2 %3px %4 tracking %5")
                 .arg(here, f.families().value(0))
                 .arg(f.pixelSize())
                 .arg(f.weight())
                 .arg(f.letterSpacing());
    }
    for (QQuickItem* child : at->childItems()) walk(child, here);
  };
  walk(root, QString());
  return out;
}

}  // namespace

// Every page that is showing when the language changes draws its texts in
// the style a page built in the new language has (the display style's
// tracking differs between the languages), on both shells, either way.
TEST_F(RootTest, APageShownWhenTheLanguageChangesTakesTheNewLanguagesTextStyles) {
  for (const QSize size : {QSize(1280, 800), QSize(430, 860)}) {
    for (const char* from : {"ar", "en"}) {
      const QString to = QString::fromLatin1(from == std::string("ar") ? "en" : "ar");
      SCOPED_TRACE(testing::Message() << size.width() << " " << from << " to " << to.toStdString());
      const auto open = [&](const QString& locale) {
        harness.reset();
        controller.reset();
        prefs->values.insert("locale", locale);
        make();
        tokens->release();
        ASSERT_TRUE(loadApp(size));
        signIn();
      };
      const auto show = [&](int d) {
        auto* app = harness->root()->property("model").value<MarrowinAppModel*>();
        ASSERT_NE(app, nullptr);
        app->hub()->go(static_cast<Dest>(d));
        ASSERT_TRUE(layoutcheck::settle(harness->window(), &harness->engine()));
      };
      std::vector<QStringList> built;
      open(to);
      for (int d = 0; d < kDestCount; ++d) {
        show(d);
        built.push_back(textStyles(harness->window()->contentItem()));
      }
      open(QString::fromLatin1(from));
      for (int d = 0; d < kDestCount; ++d) {
        SCOPED_TRACE(d);
        show(d);
        controller->setLocaleCode(to);
        ASSERT_TRUE(layoutcheck::settle(harness->window(), &harness->engine()));
        const QStringList changed = textStyles(harness->window()->contentItem());
        ASSERT_EQ(changed.size(), built[d].size());
        const auto differs = std::mismatch(changed.begin(), changed.end(), built[d].begin());
        if (differs.first != changed.end()) {
          EXPECT_EQ(differs.first->toStdString(), differs.second->toStdString());
        }
        controller->setLocaleCode(QString::fromLatin1(from));
      }
    }
  }
}
