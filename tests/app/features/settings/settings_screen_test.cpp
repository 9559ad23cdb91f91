/*
 * Tests the settings page on three levels: the model alone over a signed-in controller, the Google
 * card with its browser, snacks and confirmations, and the real QML page for layout, focus and
 * mouse input. The server, the daemon and the browser are fakes whose answers a test sets before
 * it acts; a held answer lets it look at the state in between. Actions are mostly asynchronous, so
 * a test waits for a visible result before it reads the rest. The language, the feedback and the
 * navigator are shared by the process, and the QML page borrows its store and controller from a
 * fixture that has to outlive it.
 */
#include "confirm_probe.h"
#include "features/settings/settings_screen_model.h"
#include "l10n/app_language.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>

#include "app_controller_fixture.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "held_daemon.h"
#include "layout_check.h"
#include "records/device_json.h"
#include "screen_test.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

namespace {

using nlohmann::json;

// d3 is not approved and so has no place among the choices for this device. d2 has an OS but no
// address and d1 an address but no OS, so each one's line is built from a single part.
QList<Device> devices() {
  return {Device::fromJson(DeviceJson{}.id("d1").name("pc").meshIp("100.64.0.1")),
          Device::fromJson(DeviceJson{}.id("d2").name("Ann's laptop").os("linux")),
          Device::fromJson(DeviceJson{}.id("d3").name("new-box").approved(false))};
}

MeResult me() {
  const json user = {{"id", "u1"},
                     {"username", "ann"},
                     {"display_name", "Ann"},
                     {"email", "ann@example.com"},
                     {"role", "owner"}};
  return MeResult::fromJson(json{{"user", user}});
}

// A signed-in controller with its store refreshed once, and a settings model attached to both.
// Tests act on the model and look at the model, the stored preferences or the recorded repository
// calls.
class SettingsScreenTest : public mwtest::AppControllerTest {
 protected:
  void SetUp() override {
    // Set before the base class's SetUp and the sign-in, so that the repository already has these
    // answers when the store first reads from it.
    configureRepo = [](FakeSessionRepository& r) {
      r.answer(QStringLiteral("devices"), devices());
      r.answer(QStringLiteral("me"), me());
      r.answer(QStringLiteral("info"),
               ServerInfo::fromJson({{"name", "Home"}, {"version", "2.0"}}));
    };
    AppControllerTest::SetUp();
    signIn();
    mwtest::await(controller->store()->refresh());
    model.setController(controller.get());
    // The model asks for the server's information once it has a store. SetUp waits for the answer,
    // so that each test starts with exactly that one call recorded.
    model.setStore(controller->store());
    // The page asks the server for its name and version once.
    ASSERT_TRUE(mwtest::waitFor([&] { return !model.serverInfoLine().isEmpty(); }));
  }
  // The store has applied a choice and reloaded after it.
  bool reloaded() { return !controller->store()->refreshing(); }
  // How many times the repository was asked for something, counted from its call record. A test
  // can thus prove that an action sent nothing.
  int calls(const char* name) {
    return static_cast<int>(std::count_if(repo().calls.begin(), repo().calls.end(),
                                          [&](const auto& c) { return c.name == name; }));
  }

  SettingsScreenModel model;
};

TEST_F(SettingsScreenTest, AccountAndServer) {
  EXPECT_TRUE(model.hasMe());
  EXPECT_EQ(model.accountName(), "Ann");
  EXPECT_EQ(model.roleLabel(), "Owner");
  EXPECT_EQ(model.handleLine(), "@ann · ann@example.com");
  EXPECT_EQ(model.serverLabel(), "https://a.test");
  EXPECT_EQ(model.serverInfoLine(), QString::fromUtf8("Home \u20662.0\u2069"));
  // The server has no Google sign-in and the user no Google e-mail.
  EXPECT_FALSE(model.showGoogleCard());
  EXPECT_EQ(calls("info"), 1);
  // Taking the store away and giving the same one back must not ask the server again. Queued work
  // is run first, as a second request would otherwise still be waiting when the calls are counted.
  model.setStore(nullptr);
  model.setStore(controller->store());
  mwtest::drainQueued();
  EXPECT_EQ(calls("info"), 1);
}

TEST_F(SettingsScreenTest, EditNameSendsTheTrimmedNameAndNothingForBlanks) {
  model.saveName(QStringLiteral("   "));  // refused before anything is sent
  EXPECT_EQ(calls("updateMe"), 0);
  // The trimmed name equals the present one and is sent all the same; what is refused is a name
  // that is blank after trimming.
  model.saveName(QStringLiteral("  Ann  "));
  ASSERT_TRUE(mwtest::waitForEq([&] { return calls("updateMe"); }, 1));
  const auto it = std::find_if(repo().calls.begin(), repo().calls.end(),
                               [](const auto& c) { return c.name == "updateMe"; });
  EXPECT_EQ(it->args.front(), "Ann");
}

// The name dialog outlives the page that opened it when the window crosses
// 900 px: the name typed in it is saved all the same.
TEST_F(SettingsScreenTest, TheNameTypedInItsDialogIsSavedWhenThePageWentMeanwhile) {
  // A stack of the test's own takes the place of the window's. It is a local object, so it is
  // detached at the end, before it goes out of scope.
  RouteStack stack(makeRoute(RouteType::Home));
  Navigator::instance()->attachStack(&stack);
  auto page = std::make_unique<SettingsScreenModel>();
  page->setController(controller.get());
  page->setStore(controller->store());
  page->editName();
  ASSERT_EQ(stack.depth(), 2);
  // The model that opened the dialog is destroyed while the dialog is still on the stack. The pop
  // then hands the typed text back as the dialog's result, and whatever saves it may not depend on
  // that model.
  page.reset();
  stack.pop(QStringLiteral("  Ann Lee "));
  EXPECT_TRUE(mwtest::waitForEq([&] { return calls("updateMe"); }, 1));
  const auto it = std::find_if(repo().calls.begin(), repo().calls.end(),
                               [](const auto& c) { return c.name == "updateMe"; });
  ASSERT_NE(it, repo().calls.end());
  EXPECT_EQ(it->args.front(), "Ann Lee");
  Navigator::instance()->detachStack(&stack);
}

TEST_F(SettingsScreenTest, ThisDeviceOffersApprovedDevicesOnly) {
  // With nothing chosen the automatic choice is selected and names the device it found. That same
  // device, d1, also has a row of its own, which stays unselected because nobody picked it.
  EXPECT_EQ(model.autoTitle(), QString::fromUtf8("Detect automatically (\u2066pc\u2069)"));
  EXPECT_TRUE(model.autoSelected());
  EXPECT_EQ(model.autoSubtitle(), QString::fromUtf8("\u2066pc · 100.64.0.1\u2069"));
  const KeyedListModel& options = *model.deviceOptions();
  ASSERT_EQ(options.count(), 2);
  EXPECT_EQ(options.keyAt(0), "d1");
  EXPECT_EQ(options.keyAt(1), "d2");
  EXPECT_EQ(options.value(1, "subtitle").toString(), "Linux");
  EXPECT_FALSE(options.value(0, "selected").toBool());

  model.chooseThisDevice(QStringLiteral("d2"));
  // Both conditions are needed: the choice shows in the model while the store may still be
  // reloading, and the next step should not run into that reload.
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.autoSelected() && reloaded(); }));
  EXPECT_TRUE(model.autoSubtitle().isEmpty());
  EXPECT_TRUE(options.value(options.indexOf("d2"), "selected").toBool());
  EXPECT_FALSE(options.value(options.indexOf("d1"), "selected").toBool());

  // An empty id returns to automatic detection. The preference is then removed, not stored empty;
  // its key contains the server's address, so the choice belongs to one server.
  model.chooseThisDevice(QString());
  ASSERT_TRUE(mwtest::waitFor([&] { return model.autoSelected() && reloaded(); }));
  EXPECT_FALSE(pref(QStringLiteral("this_device:https://a.test")).isValid());
}

// Neither an OS name nor an address has a letter of the language: the line
// still reads in the language's direction, the OS at its start (the right
// in Arabic) and the address after it.
TEST_F(SettingsScreenTest, ADeviceOptionsLineStartsWithItsOsInEitherDirection) {
  repo().answer(
      QStringLiteral("devices"),
      QList<Device>{Device::fromJson(
          DeviceJson{}.id("d1").name("pc").osVersion("Debian 12").meshIp("100.101.0.2"))});
  mwtest::await(controller->store()->refresh());
  // Where a part of the line is drawn, as a text item lays it out.
  const auto xOf = [](const QString& line, const QString& part) {
    QTextLayout layout(line, QFont());
    layout.beginLayout();
    const QTextLine drawn = layout.createLine();
    layout.endLayout();
    return drawn.cursorToX(line.indexOf(part));
  };
  for (const char* code : {"en", "ar"}) {
    SCOPED_TRACE(code);
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(code));
    const QString line = model.deviceOptions()->value(0, "subtitle").toString();
    QString read = line;
    // Takes out the right-to-left mark and the isolates, which are invisible, so that one expected
    // text fits both languages.
    read.remove(QRegularExpression(QStringLiteral("[\u200F\u2066-\u2069]")));
    EXPECT_EQ(read, QString::fromUtf8("Debian 12 · 100.101.0.2"));
    if (AppLanguage::instance()->rtl())
      EXPECT_GT(xOf(line, "Debian"), xOf(line, "100.101"));
    else
      EXPECT_LT(xOf(line, "Debian"), xOf(line, "100.101"));
  }
  // Back to English for the tests that follow, as the language is shared by the process.
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
}

TEST_F(SettingsScreenTest, ChoosingADeviceKeepsTheListInPlaceUntilTheNextVisit) {
  // A reference to the model's own list, so each look at the keys sees its present order.
  const KeyedListModel& options = *model.deviceOptions();
  const auto keys = [&] {
    QStringList out;
    for (int i = 0; i < options.count(); ++i) out << options.keyAt(i);
    return out;
  };
  ASSERT_EQ(keys(), QStringList({"d1", "d2"}));

  // The store puts the chosen device first; the rows stay under the pointer.
  QList<Device> more = devices();
  // The name "aaa" sorts before "pc", so a list sorted afresh would put d4 ahead of d1. That tells
  // a kept order from a new one.
  more.append(Device::fromJson({{"id", "d4"}, {"name", "aaa"}}));
  repo().answer(QStringLiteral("devices"), more);
  model.chooseThisDevice(QStringLiteral("d2"));
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.autoSelected() && reloaded(); }));
  EXPECT_EQ(controller->store()->sortedDevices().first().id(), "d2");
  EXPECT_EQ(keys(), QStringList({"d1", "d2", "d4"}));  // a new one comes last
  EXPECT_TRUE(options.value(options.indexOf("d2"), "selected").toBool());

  // Hiding and showing the page stands for the next visit. The rows then take the store's order:
  // the chosen d2 first, then "aaa", then "pc".
  model.setShown(false);
  model.setShown(true);
  EXPECT_EQ(keys(), QStringList({"d2", "d4", "d1"}));
}

TEST_F(SettingsScreenTest, PreferencesGoThroughTheController) {
  // An empty code means that no language has been chosen, and choosing an empty string returns to
  // it. These choices are read back at once, with no wait in between.
  EXPECT_EQ(model.localeCode(), "");
  model.chooseLocale(QStringLiteral("ar"));
  EXPECT_EQ(model.localeCode(), "ar");
  model.chooseLocale(QString());
  EXPECT_EQ(model.localeCode(), "");
  EXPECT_EQ(model.themeMode(), "dark");
  model.chooseTheme(QStringLiteral("light"));
  EXPECT_EQ(model.themeMode(), "light");
  EXPECT_EQ(pref(QStringLiteral("theme")).toString(), "light");
}

TEST_F(SettingsScreenTest, GoogleCardFollowsTheLinkAndThePassword) {
  // Merges the extra fields over a minimal user, so that each case names just the fields it is
  // about.
  const auto user = [](json extra) {
    json u = {{"id", "u1"}, {"username", "ann"}};
    u.update(extra);
    return MeResult::fromJson(json{{"user", u}});
  };
  // This user has no has_password field and may disconnect: a missing field counts as having a
  // password. With the field false, Google is the one way to sign in, so the card must not offer
  // to cut it.
  repo().answer(QStringLiteral("me"), user({{"google_email", "ann@gmail.test"}}));
  mwtest::await(controller->store()->refresh());
  EXPECT_TRUE(model.showGoogleCard());
  EXPECT_TRUE(model.googleCanDisconnect());
  EXPECT_EQ(model.googleText(), QString::fromUtf8("Connected as \u2066ann@gmail.test\u2069"));
  repo().answer(QStringLiteral("me"),
                user({{"google_email", "ann@gmail.test"}, {"has_password", false}}));
  mwtest::await(controller->store()->refresh());
  EXPECT_FALSE(model.googleCanDisconnect());
  EXPECT_TRUE(model.googleOnly());
}

// The Google card's actions, with snacks and confirmations shown.
class SettingsGoogleTest : public SettingsScreenTest {
 protected:
  // Feedback is one object for the process, so it is cleared of an earlier test's snacks before
  // the messenger is attached.
  void SetUp() override {
    SettingsScreenTest::SetUp();
    Feedback::instance()->reset();
    Feedback::instance()->attachMessenger(&messenger);
  }
  // Calls that are still held are let go and an open question is answered with no, so that actions
  // in flight can end while the controller and the model still exist. The queued rest is run
  // before the base class takes them down.
  void TearDown() override {
    for (auto& r : repos) {
      r->hold = false;
      r->release();
    }
    ConfirmProbe::answer(false);
    mwtest::drainQueued();
    Feedback::instance()->reset();
    SettingsScreenTest::TearDown();
  }
  // The user the server answers from now on, with `extra` over Ann.
  void serverUser(const json& extra) {
    // Connecting, disconnecting and the account read all have to agree on the user. If one answer
    // differed, the card would show whichever came last.
    json u = {{"id", "u1"}, {"username", "ann"}, {"email", "ann@example.com"}};
    u.update(extra);
    repo().answer(QStringLiteral("connectGoogle"), User::fromJson(u));
    repo().answer(QStringLiteral("disconnectGoogle"), User::fromJson(u));
    repo().answer(QStringLiteral("me"), MeResult::fromJson(json{{"user", u}}));
  }
  Feedback& feedback() { return *Feedback::instance(); }

  QObject messenger;
  ConfirmProbe confirmHost;
};

TEST_F(SettingsGoogleTest, ConnectIsBusyUntilTheLinkIsMadeThenSaysSo) {
  serverUser({{"google_email", "ann@gmail.test"}});
  // Holding the repository stops the action after the browser's part and before the server's
  // answer, the stretch in which the card must look busy.
  repo().hold = true;
  model.connectGoogle();
  // Busy at once, with no event loop in between; this is what turns the second press below away.
  EXPECT_TRUE(model.isBusy("google"));
  EXPECT_EQ(model.googleButtonLabel(), "Finish signing in in your browser…");
  // One waiting call means that the browser has finished and its code has reached the repository.
  ASSERT_TRUE(mwtest::waitForEq([&] { return repo().waiting(); }, 1));
  model.connectGoogle();  // a second press while the first runs
  mwtest::drainQueued();
  EXPECT_EQ(calls("connectGoogle"), 1);
  ASSERT_EQ(browser->servers.size(), 1);
  EXPECT_EQ(browser->servers[0], QUrl("https://a.test"));
  EXPECT_EQ(repo().last("connectGoogle")->args.value(0), "g-code");
  EXPECT_FALSE(feedback().snackShown());

  // The hold goes off before the release, so that the reads which follow the link are answered
  // straight away and do not wait in turn.
  repo().hold = false;
  repo().release();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.isBusy("google"); }));
  EXPECT_TRUE(feedback().snackShown());
  EXPECT_FALSE(feedback().snackError());
  EXPECT_EQ(feedback().snackText(), "Google connected");
  EXPECT_TRUE(model.googleLinked());
  EXPECT_EQ(model.googleText(), QString::fromUtf8("Connected as \u2066ann@gmail.test\u2069"));
  EXPECT_EQ(model.googleButtonLabel(), "Connect Google");
}

// A refusal in the browser or by the server: its sentence as a red snack,
// the card unlinked and ready for another try.
TEST_F(SettingsGoogleTest, AFailedConnectShowsWhyAndLeavesTheCardAsItWas) {
  struct Case {
    const char* where;
    const char* code;
    const char* sentence;
  };
  const Case cases[] = {
      {"browser", "google_cancelled", "Google sign-in was cancelled."},
      {"server", "google_linked_elsewhere",
       "This Google account is already connected to another Marrowin account."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Clears what the case before left behind. The second case in particular needs the browser to
    // succeed again, or its own refusal by the server would not be reached.
    feedback().hideSnack();
    browser->failWith.reset();
    repo().succeed(QStringLiteral("connectGoogle"));
    if (QByteArray(c.where) == "browser")
      browser->failWith = QString::fromUtf8(c.code);
    else
      repo().fail(QStringLiteral("connectGoogle"), QString::fromUtf8(c.code));
    model.connectGoogle();
    ASSERT_TRUE(mwtest::waitFor([&] { return !model.isBusy("google"); }));
    EXPECT_TRUE(feedback().snackShown());
    EXPECT_TRUE(feedback().snackError());
    EXPECT_EQ(feedback().snackText(), QString::fromUtf8(c.sentence));
    EXPECT_FALSE(model.googleLinked());
    EXPECT_EQ(model.googleButtonLabel(), "Connect Google");
  }
  // One call for the two cases together, made by the server's refusal.
  EXPECT_EQ(calls("connectGoogle"), 1);  // the browser's refusal never reached the server
}

TEST_F(SettingsGoogleTest, DisconnectAsksFirstThenUnlinksOrSaysWhyNot) {
  serverUser({{"google_email", "ann@gmail.test"}});
  mwtest::await(controller->store()->refresh());
  ASSERT_TRUE(model.googleCanDisconnect());

  model.disconnectGoogle();
  ASSERT_TRUE(ConfirmProbe::open());
  EXPECT_EQ(ConfirmProbe::title(), "Disconnect");
  EXPECT_EQ(ConfirmProbe::message(),
            "Disconnect ann@gmail.test? You will sign in with your password only.");
  EXPECT_EQ(ConfirmProbe::label(), "Disconnect");
  // Answering no ends it there: no call, no busy state and no snack.
  ConfirmProbe::answer(false);
  mwtest::drainQueued();
  EXPECT_EQ(calls("disconnectGoogle"), 0);
  EXPECT_FALSE(model.isBusy("google"));
  EXPECT_FALSE(feedback().snackShown());

  // The server refuses: the sentence in red, still linked.
  repo().fail(QStringLiteral("disconnectGoogle"), QStringLiteral("network"));
  model.disconnectGoogle();
  ConfirmProbe::answer(true);
  // The snack is waited for, since the busy flag is also false before the action has begun and
  // would say nothing.
  ASSERT_TRUE(mwtest::waitFor([&] { return feedback().snackShown(); }));
  EXPECT_TRUE(feedback().snackError());
  EXPECT_EQ(feedback().snackText(),
            "Can’t reach the server. Check the address and your connection.");
  EXPECT_TRUE(model.googleLinked());
  EXPECT_FALSE(model.isBusy("google"));

  repo().succeed(QStringLiteral("disconnectGoogle"));
  // From here on the server's user has no Google e-mail. The old snack is hidden first, so that
  // the text read at the end can be told from the refusal's.
  serverUser(json::object());
  feedback().hideSnack();
  repo().hold = true;
  model.disconnectGoogle();
  ConfirmProbe::answer(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return model.isBusy("google"); }));
  EXPECT_FALSE(feedback().snackShown());
  repo().hold = false;
  repo().release();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.isBusy("google"); }));
  // Two calls: the refused one and this one. The question answered with no made none.
  EXPECT_EQ(calls("disconnectGoogle"), 2);
  EXPECT_FALSE(feedback().snackError());
  EXPECT_EQ(feedback().snackText(), "Google disconnected");
  EXPECT_FALSE(model.googleLinked());
}

// Searches the visual children depth first for the item named segment_ and the index, "segment_1"
// for index 1. The first match wins and nullptr means there is none, so callers check the result.
QQuickItem* segmentOf(QQuickItem* item, int index) {
  const QString name = QStringLiteral("segment_%1").arg(index);
  for (QQuickItem* child : item->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = segmentOf(child, index)) return found;
  }
  return nullptr;
}

// Loads QML pages and keeps the signed-in controller in a member, because the two kinds of setup
// come from different test base classes. Tests call the member's SetUp themselves, which lets them
// choose its answers first.
class SettingsPageTest : public ScreenTest {
 protected:
  // A test class used as a plain object. TestBody is pure virtual in GoogleTest and needs a body
  // before an object can be made, and the using lines make the inherited members reachable from
  // outside.
  struct Controller : mwtest::AppControllerTest {
    void TestBody() override {}
    using AppControllerTest::configureRepo;
    using AppControllerTest::controller;
    using AppControllerTest::daemon;
    using AppControllerTest::repo;
    using AppControllerTest::SetUp;
    using AppControllerTest::signIn;
    using AppControllerTest::TearDown;
  };
  void TearDown() override {
    // The page goes first: its QML holds pointers to the store and the controller that the second
    // call destroys.
    ScreenTest::TearDown();
    fixture.TearDown();
  }
  Controller fixture;
};

// The phone keeps the settings tab built while another tab shows; its
// model hears when the page is off screen.
TEST_F(SettingsPageTest, ThePageTellsItsModelWhetherItIsShown) {
  fixture.SetUp();
  fixture.signIn();
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Settings
    Item {
      width: 430; height: 900
      property alias page: page
      SettingsScreen { id: page; anchors.fill: parent; desktop: false; store: null; controller: null }
    }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  auto* page = root->property("page").value<QQuickItem*>();
  ASSERT_NE(page, nullptr);
  auto* model = qobject_cast<SettingsScreenModel*>(page->property("model").value<QObject*>());
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->shown());
  // The parent is hidden, not the page. Visibility in Qt Quick passes down to the children, so the
  // page and then its model must notice it without being told directly.
  root->setVisible(false);  // another tab
  EXPECT_FALSE(model->shown());
  root->setVisible(true);
  EXPECT_TRUE(model->shown());
}

// The page through the real QML, on the phone: the This PC card reads the
// daemon, the More card is there, and a theme press reaches the controller.
TEST_F(SettingsPageTest, PhonePageShowsTheCardsAndTakesChoices) {
  fixture.SetUp();
  fixture.signIn();
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Settings
    SettingsScreen { width: 430; height: 900; desktop: false; store: null; controller: null }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  // The page is loaded with null for both and gets them afterwards, so its bindings also have to
  // cope with having neither.
  root->setProperty("store", QVariant::fromValue(fixture.controller->store()));
  root->setProperty("controller", QVariant::fromValue(fixture.controller.get()));
  // The This PC card's first daemon read has answered.
  EXPECT_TRUE(mwtest::waitForEq(
      [&] {
        QQuickItem* line = harness().find("thisPcStatus");
        return line ? line->property("text").toString() : QString();
      },
      QStringLiteral("This PC isn’t connected")));

  EXPECT_EQ(harness().find("settingsTitle")->property("size").toDouble(), 22);
  EXPECT_TRUE(harness().find("moreCard")->isVisible());
  QQuickItem* status = harness().find("thisPcStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->property("text").toString(), "This PC isn’t connected");
  EXPECT_EQ(harness().find("thisPcMain")->property("label").toString(), "Connect this PC");

  QQuickItem* theme = harness().find("themeChoice");
  ASSERT_NE(theme, nullptr);
  // Segment 1 is the light theme, as the controller's mode after the click shows.
  QQuickItem* segment = segmentOf(theme, 1);
  ASSERT_NE(segment, nullptr);
  // Scrolled into view first, as the user would.
  QQuickItem* scroller = harness().find("settingsScroller");
  // Moves the control to 200 px below the scroller's top: its place in the visible area is added
  // to the present offset and 200 is taken off. The click position is worked out after the layout
  // has come to rest.
  const QPointF at = theme->mapToItem(scroller, QPointF(0, 0));
  scroller->setProperty("contentY", scroller->property("contentY").toDouble() + at.y() - 200);
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(segment));
  EXPECT_EQ(fixture.controller->themeModeName(), "light");

  // The same page switched to the desktop form: the title grows from 22 to 28 and the More card
  // goes.
  root->setProperty("desktop", true);
  EXPECT_FALSE(harness().find("moreCard")->isVisible());
  EXPECT_EQ(harness().find("settingsTitle")->property("size").toDouble(), 28);
  // Both are taken back while the page is still alive, so that no binding reads them once the
  // fixture is gone.
  root->setProperty("store", QVariant());
  root->setProperty("controller", QVariant());
}

// The desktop page in each direction over a connected PC and an account
// with a name and a device on another OS.
class SettingsLayoutTest : public SettingsPageTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Brings up account, daemon, language and page in that order and returns the page, or nullptr if
  // it could not be loaded. It returns a value, so GoogleTest's ASSERT macros cannot be used
  // inside it and the caller has to check for null. The parameter is true for Arabic.
  QQuickItem* open(std::string displayName = "Maya Haddad") {
    fixture.SetUp();
    // Set between SetUp and the sign-in, to be in force for the repository that the sign-in uses.
    // The name is captured by value, as the function is kept beyond this line.
    fixture.configureRepo = [displayName](FakeSessionRepository& r) {
      r.answer(QStringLiteral("devices"), devices());
      r.answer(QStringLiteral("info"),
               ServerInfo::fromJson({{"name", "Marrowin demo"}, {"version", "1.0"}}));
      r.answer(QStringLiteral("me"), MeResult::fromJson(json{{"user",
                                                              {{"id", "u1"},
                                                               {"username", "maya"},
                                                               {"display_name", displayName},
                                                               {"email", "maya@example.com"},
                                                               {"role", "owner"}}}}));
    };
    fixture.signIn();
    DaemonStatus pc;
    pc.state = QStringLiteral("connected");
    pc.deviceId = QStringLiteral("d1");
    pc.deviceName = QStringLiteral("pc");
    pc.meshIp = QStringLiteral("100.64.0.1");
    pc.server = QStringLiteral("https://a.test");
    pc.online = true;
    pc.youAreOwner = true;
    fixture.daemon->current = pc;
    mwtest::await(fixture.controller->store()->refresh());
    // The language is chosen before the page is loaded, so its texts are first measured in their
    // final language and direction.
    AppLanguage::instance()->setChosenCode(GetParam() ? QStringLiteral("ar")
                                                      : QStringLiteral("en"));
    // Loaded as the desktop shell loads its screens: made with the data at
    // hand, then sized to fill.
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      Item {
          width: 1040
          height: 800
          LayoutMirroring.enabled: MwTheme.rtl
          LayoutMirroring.childrenInherit: true
          property alias page: loader.item
          function open(store, controller) {
              loader.setSource("qrc:/qt/qml/Marrowin/Features/Settings/SettingsScreen.qml",
                               { desktop: true, store: store, controller: controller })
          }
          Loader { id: loader; anchors.fill: parent }
      }
    )",
                            {1040, 800});
    if (!root) return nullptr;
    QMetaObject::invokeMethod(root, "open",
                              Q_ARG(QVariant, QVariant::fromValue(fixture.controller->store())),
                              Q_ARG(QVariant, QVariant::fromValue(fixture.controller.get())));
    QQuickItem* page = root->property("page").value<QQuickItem*>();
    EXPECT_TRUE(mwtest::waitFor([&] {
      // The comparison is case-sensitive: "This PC isn’t connected" has no lower-case "pc", so a
      // match means that the device's name is shown and the connected state has arrived.
      QQuickItem* status = harness().find("thisPcStatus");
      return status && status->isVisible() && status->property("text").toString().contains("pc");
    }));
    EXPECT_TRUE(layoutcheck::settle(harness().window(), &harness().engine()));
    return page;
  }
  // The item's rectangle in scene coordinates, so that items with different parents can be
  // compared.
  QRectF rectOf(const QQuickItem* item) const {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  }
};

// Each switch stands beside its own row's text, centred on it, and no row
// reaches into the next: the rows' texts wrap at their final width only.
TEST_P(SettingsLayoutTest, EachSwitchStandsBesideItsOwnRow) {
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(layoutIsClean());
  const QRectF card = rectOf(harness().find("thisPcCard"));
  // The rows are visited from top to bottom, and each has to start at or below the end of the one
  // before.
  qreal previousBottom = 0;
  for (const char* name : {"thisPcUnattended", "thisPcStartup", "thisPcKeepInTray"}) {
    SCOPED_TRACE(name);
    QQuickItem* row = harness().find(name);
    QQuickItem* toggle = harness().find(QString::fromLatin1(name) + "Switch");
    QQuickItem* texts = harness().find(QString::fromLatin1(name) + "Texts");
    ASSERT_TRUE(row && toggle && texts);
    const QRectF r = rectOf(row), t = rectOf(texts), s = rectOf(toggle);
    EXPECT_GE(r.top(), previousBottom);
    previousBottom = r.bottom();
    EXPECT_TRUE(r.contains(s)) << r.top() << ".." << r.bottom() << " " << s.top();
    EXPECT_NEAR(s.center().y(), t.center().y(), 1.0);
    // The row is no taller than what it holds.
    EXPECT_NEAR(r.height(), std::max(t.height(), s.height()), 1.0);
    // The switch at the row's end edge, the texts toward its start.
    if (GetParam()) {
      EXPECT_NEAR(s.left(), r.left(), 1.0);
      EXPECT_GT(t.left(), s.right());
    } else {
      EXPECT_NEAR(s.right(), r.right(), 1.0);
      EXPECT_LT(t.right(), s.left());
    }
    EXPECT_TRUE(card.contains(r));
  }
}

// A line with no Arabic letters (an address, an OS name) inside a mirrored
// row starts where the row starts: on the right in Arabic.
// Where the desktop has no tray the keep-in-tray switch cannot act: it
// looks it, faded like a button without an action, and a tap changes
// nothing.
TEST_P(SettingsLayoutTest, TheKeepInTraySwitchLooksDisabledWithoutATray) {
  ASSERT_NE(open(), nullptr);
  fixture.controller->setTrayAvailable(false);
  // Setting the tray as absent comes after the page is up, so the switch has to change its look in
  // place.
  QQuickItem* toggle = harness().find("thisPcKeepInTraySwitch");
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return !toggle->isEnabled(); }));
  EXPECT_TRUE(layoutcheck::settle(harness().window(), &harness().engine()));
  EXPECT_LT(toggle->opacity(), 1);
  QQuickItem* startup = harness().find("thisPcStartupSwitch");
  ASSERT_NE(startup, nullptr);
  EXPECT_EQ(startup->opacity(), 1) << "a switch that can act is drawn as it is";
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(toggle));
  EXPECT_FALSE(toggle->property("value").toBool());
}

TEST_P(SettingsLayoutTest, LatinOnlyLinesStartAtTheRowsStart) {
  ASSERT_NE(open(), nullptr);
  // The alignment read below is the effective one, after mirroring. The plain alignment property
  // would still say left in a mirrored row.
  const int start = GetParam() ? Qt::AlignRight : Qt::AlignLeft;
  // Counts the lines that were checked; without it a walk that finds nothing would pass.
  int seen = 0;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (item->objectName() == "optionSubtitle" && item->isVisible()) {
      ++seen;
      EXPECT_EQ(item->property("effectiveHorizontalAlignment").toInt(), start)
          << item->property("text").toString().toStdString();
    }
    for (QQuickItem* c : item->childItems()) walk(c);
  };
  walk(harness().find("thisDeviceChoice"));
  // The automatic choice's device and address, and the two approved devices.
  EXPECT_EQ(seen, 3);

  // Every line of the server card, its server's name and version too.
  QQuickItem* info = harness().find("serverInfoLine");
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return info->isVisible(); }));
  QStringList lines;
  // The server card is searched by type instead of by name, so a text added to it later is held to
  // the same alignment.
  std::function<void(QQuickItem*)> lineOf = [&](QQuickItem* item) {
    if (item->isVisible() && item->inherits("QQuickText")) {
      lines << item->property("text").toString();
      EXPECT_EQ(item->property("effectiveHorizontalAlignment").toInt(), start)
          << lines.constLast().toStdString();
    }
    for (QQuickItem* c : item->childItems()) lineOf(c);
  };
  lineOf(harness().find("serverCard"));
  EXPECT_TRUE(lines.contains(QString::fromUtf8("Marrowin demo \u20661.0\u2069")))
      << lines.join('|').toStdString();
}

// The name takes the width it needs beside the role and is cut only when the
// row has no more room.
TEST_P(SettingsLayoutTest, TheAccountNameIsWholeUntilItDoesNotFit) {
  ASSERT_NE(open(), nullptr);
  QQuickItem* name = harness().find("accountName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->property("text").toString(), "Maya Haddad");
  EXPECT_FALSE(name->property("truncated").toBool());
  // Half a pixel is allowed for rounding between the width given and the width wanted.
  EXPECT_GE(name->width(), name->implicitWidth() - 0.5);
  EXPECT_TRUE(layoutIsClean());
}

TEST_P(SettingsLayoutTest, ANameTooLongForTheRowIsCutBeforeTheRole) {
  // Sixty capital M's are far wider than the row, so the name has to be cut in either direction.
  // The cut must come out of the name, leaving the role its full implicit width.
  ASSERT_NE(open(std::string(60, 'M') + " Haddad"), nullptr);
  QQuickItem* name = harness().find("accountName");
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return name->property("truncated").toBool(); }));
  // Cut where the role, whole, and the edit button leave off.
  QQuickItem* role = harness().find("accountRole");
  QQuickItem* edit = harness().find("editName");
  ASSERT_TRUE(role && edit);
  EXPECT_NEAR(role->width(), role->implicitWidth(), 1.0);
  const QRectF n = rectOf(name), r = rectOf(role), e = rectOf(edit);
  // In Arabic the row runs from right to left, so the name is the rightmost and the edit button
  // the leftmost; in English the order is the other way round.
  if (GetParam()) {
    EXPECT_GT(n.left(), r.right());
    EXPECT_GT(r.left(), e.right());
  } else {
    EXPECT_LT(n.right(), r.left());
    EXPECT_LT(r.right(), e.left());
  }
  EXPECT_TRUE(layoutIsClean());
}

// The parameter gives each case a readable name, ending in English for false and Arabic for true.
INSTANTIATE_TEST_SUITE_P(Directions, SettingsLayoutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Arabic" : "English"; });

// "Edit name" opens a dialog over the whole window, the sidebar beside the
// page under its barrier, with the field focused on the current name:
// Escape and a click where the sidebar is close it with nothing sent, Save
// sends the typed name.
TEST_F(SettingsPageTest, EditNameIsAModalDialogOverTheWholeWindow) {
  // Given before SetUp and the sign-in, so that the field can open on Ann's name.
  fixture.configureRepo = [](FakeSessionRepository& r) { r.answer(QStringLiteral("me"), me()); };
  fixture.SetUp();
  fixture.signIn();
  mwtest::await(fixture.controller->store()->refresh());
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Common
    import Marrowin.Navigation
    import Marrowin.Features.Settings
    RouteHost {
        width: 1280; height: 800
        home: Component {
            Row {
                Rectangle {
                    objectName: "sideBar"
                    property int taps: 0
                    width: 240; height: 800
                    MouseArea { anchors.fill: parent; onClicked: parent.taps++ }
                }
                SettingsScreen {
                    objectName: "settingsPage"
                    width: 1040; height: 800; desktop: true; store: null; controller: null
                }
            }
        }
    }
  )");
  ASSERT_NE(root, nullptr);
  QQuickItem* page = harness().find("settingsPage");
  ASSERT_NE(page, nullptr);
  page->setProperty("store", QVariant::fromValue(fixture.controller->store()));
  page->setProperty("controller", QVariant::fromValue(fixture.controller.get()));
  // Counts the name updates that reached the repository. The record is fetched on each call, so
  // the same function serves the checks for none and for one.
  const auto updates = [&] {
    const auto& calls = fixture.repo().calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const auto& c) { return c.name == "updateMe"; }));
  };
  const auto depth = [&] { return Navigator::instance()->stack()->depth(); };
  const auto rect = [](QQuickItem* i) {
    return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
  };
  // Opens the dialog and gives its field, after checking that it is a
  // dialog route whose barrier covers the window.
  const auto openDialog = [&]() -> QQuickItem* {
    // Gives up with nullptr when a wait runs out, as a function that returns a value cannot use
    // ASSERT; each caller checks the result before typing.
    QQuickItem* button = harness().find("editName");
    if (!mwtest::waitFor([&] { return button->isVisible() && harness().laidOut(); }))
      return nullptr;
    QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(button));
    // A dialog closed before has gone with the deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!mwtest::waitFor([&] { return harness().find("editNameField") && harness().laidOut(); }))
      return nullptr;
    auto* frame = harness().find("route_EditNameDialog");
    EXPECT_NE(frame, nullptr);
    if (!frame) return nullptr;
    EXPECT_EQ(frame->property("kind").toInt(), int(Routes::Kind::Dialog));
    auto* barrier = frame->findChild<QQuickItem*>("routeBarrier");
    EXPECT_TRUE(barrier && barrier->isVisible());
    if (barrier) {
      EXPECT_EQ(rect(barrier), QRectF(QPointF(0, 0), harness().window()->size()));
      EXPECT_TRUE(rect(barrier).contains(rect(harness().find("sideBar"))));
    }
    QQuickItem* field = harness().find("editNameField");
    // The named field wraps the item that takes the keys, so focus and text are read from that
    // inner item.
    return field->property("input").value<QQuickItem*>();
  };

  QQuickItem* input = openDialog();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("text").toString(), "Ann");
  // End puts the cursor behind "Ann", so the typed letters are appended. Escape must throw them
  // away, which the next opening shows by offering "Ann" again.
  QTest::keyClick(harness().window(), Qt::Key_End);
  for (char c : std::string(" B")) QTest::keyClick(harness().window(), c);
  QTest::keyClick(harness().window(), Qt::Key_Escape);
  EXPECT_EQ(depth(), 1);

  input = openDialog();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->property("text").toString(), "Ann");
  // The click is aimed at the sidebar but lands on the barrier above it: the dialog closes and the
  // sidebar counts no tap.
  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("sideBar")));
  EXPECT_EQ(harness().find("sideBar")->property("taps").toInt(), 0);
  EXPECT_EQ(depth(), 1);
  // Runs anything still queued first, so that an update sent late by either closing would be
  // counted.
  mwtest::drainQueued();
  EXPECT_EQ(updates(), 0);

  input = openDialog();
  ASSERT_NE(input, nullptr);
  QTest::keyClick(harness().window(), Qt::Key_End);
  // The field then holds "Ann B ", and the trailing space is trimmed on the way: the repository
  // receives "Ann B".
  for (char c : std::string(" B ")) QTest::keyClick(harness().window(), c);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("editNameSave")));
  EXPECT_EQ(depth(), 1);
  ASSERT_TRUE(mwtest::waitForEq(updates, 1));
  const auto& calls = fixture.repo().calls;
  const auto it =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "updateMe"; });
  EXPECT_EQ(it->args.front(), "Ann B");
  // The page lets go of both before the fixture destroys them.
  page->setProperty("store", QVariant());
  page->setProperty("controller", QVariant());
}

}  // namespace
