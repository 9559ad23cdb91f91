/*
 * Checks the model behind the settings card for this PC against a fake daemon whose status,
 * failures and answer times the test sets. A test writes the status it wants into the fake, builds
 * a card or refreshes one, waits until no action or read is left open, and then compares the
 * labels and switches with the calls the fake recorded. Waiting comes first because the model
 * works asynchronously, and a check made too early would see the previous read. Questions to the
 * user are answered through a probe, and error sentences are read from the shared feedback object,
 * which is reset around each test.
 */
#include "features/settings/this_pc_card_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app_controller_fixture.h"
#include "confirm_probe.h"
#include "core/models/shown_text.h"
#include "held_daemon.h"
#include "ui/feedback.h"
#include "wait_for.h"

namespace {

// One fake daemon is reachable under two names here, the base fixture's daemon and held, so
// changing held in a test changes what the card under test talks to.
class ThisPcCardTest : public mwtest::AppControllerTest {
 protected:
  // The fake is in place before the base fixture sets itself up. The sign-in address matches the
  // default server in registered(), so a status built without a second argument counts as this
  // account's own server.
  void SetUp() override {
    held = std::make_shared<HeldDaemon>();
    daemon = held;
    AppControllerTest::SetUp();
    signIn(QStringLiteral("https://a.test"));
    Feedback::instance()->reset();
    Feedback::instance()->attachMessenger(&messenger);
  }
  void TearDown() override {
    // Holding is switched off before the loop so that a read started by a released answer is not
    // parked in its turn. An unanswered question is then declined, which lets an action waiting on
    // it finish.
    held->hold = false;
    while (held->waiting() > 0) held->releaseOne();
    ConfirmProbe::answer(false);
    mwtest::drainQueued();  // what the answers resume ends before the card goes
    Feedback::instance()->reset();
    AppControllerTest::TearDown();
  }
  // No action runs and the daemon has answered every status read the card
  // asked for: what the card shows is what its last read found.
  bool quiet(const ThisPcCardModel& m) const { return m.idle() && held->reading() == 0; }
  // Gives the status of a PC that is registered and owned by the signed-in Windows user. Tests
  // change single fields of it: dropping deviceId makes the PC unregistered, and a null server
  // leaves the server unset.
  DaemonStatus registered(const char* state, const char* server = "https://a.test") {
    DaemonStatus s;
    s.state = QString::fromUtf8(state);
    s.deviceId = QStringLiteral("pc-1");
    s.deviceName = QStringLiteral("desk");
    s.meshIp = QStringLiteral("100.64.0.9");
    // The check keeps "no server" apart from an empty address: with a null argument the optional
    // stays without a value.
    if (server) s.server = QString::fromUtf8(server);
    s.youAreOwner = true;
    s.owner = QStringLiteral("HOST\\ann");
    return s;
  }
  // Builds a card and returns once its first read has settled. With hold on, that read cannot
  // settle, so a parked read also ends the wait and the test sees the card before its first
  // answer. The wait uses EXPECT because ASSERT needs a function that returns void.
  std::unique_ptr<ThisPcCardModel> card() {
    auto m = std::make_unique<ThisPcCardModel>();
    m->setStore(controller->store());
    m->setController(controller.get());
    // Its first read has answered, or waits for the test to release it.
    EXPECT_TRUE(mwtest::waitFor([&] { return quiet(*m) || held->waiting() > 0; }));
    return m;
  }

  std::shared_ptr<HeldDaemon> held;
  QObject messenger;
  ConfirmProbe confirmHost;
};

TEST_F(ThisPcCardTest, WithoutADaemonOffersTheInstallOrTheRepair) {
  held->running = false;
  // Parks the first read, so the state before any answer can be looked at; without it card() would
  // return with the read already done.
  held->hold = true;
  auto m = card();
  // Before the first read: a spinner, the two app toggles, no service button.
  EXPECT_FALSE(m->loaded());
  EXPECT_FALSE(m->showInstall());
  EXPECT_FALSE(m->uninstallShown());
  held->releaseOne();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_TRUE(m->loaded());
  EXPECT_EQ(m->statusLine(), "Background service is off");
  EXPECT_FALSE(m->online());
  EXPECT_TRUE(m->showInstall());
  EXPECT_FALSE(m->showRepair());
  EXPECT_FALSE(m->showButtons());
  EXPECT_FALSE(m->uninstallShown());

  // No refresh follows this change, yet the offer turns from install to repair at once: the choice
  // is made when it is asked for and is not part of the status that was read.
  held->installer = true;
  EXPECT_TRUE(m->showRepair());
  EXPECT_FALSE(m->showInstall());
}

// Walks one card through the daemon's states, so each row also proves that nothing of the row
// before it lingers. The rows differ in the state string and in whether a device id is present;
// the rest of the status stays the same.
TEST_F(ThisPcCardTest, EachDaemonStateRow) {
  struct Row {
    const char* state;
    bool registered;
    const char* line;
    const char* mainKey;
    const char* mainLabel;
  };
  // U+2066 and U+2069 open and close a left-to-right isolate. They keep the name and the address
  // from being reordered with the words around them, so they belong to the expected text.
  const Row rows[] = {
      {"needs_login", false, "This PC isn’t connected", "connect", "Connect this PC"},
      {"stopped", true, "Disconnected", "up", "Connect"},
      {"waiting_for_owner", true, "Waiting for your Windows sign-in", "down", "Disconnect"},
      {"pending_approval", true, "Waiting for admin approval", "down", "Disconnect"},
      {"connected", true, "Connected · \u2066desk\u2069 · \u2066100.64.0.9\u2069", "down",
       "Disconnect"},
      {"error", true, "Can’t reach the server", "down", "Disconnect"},
      {"starting", true, "Connecting…", "down", "Disconnect"},
  };
  auto m = card();
  for (const Row& r : rows) {
    DaemonStatus s = registered(r.state);
    if (!r.registered) s.deviceId.reset();
    held->current = s;
    m->refresh();
    ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
    SCOPED_TRACE(r.state);
    EXPECT_TRUE(m->showButtons());
    EXPECT_EQ(m->statusLine(), QString::fromUtf8(r.line));
    EXPECT_EQ(m->mainKey(), r.mainKey);
    EXPECT_EQ(m->mainLabel(), QString::fromUtf8(r.mainLabel));
    // The outlined look goes with "down": Disconnect is outlined, while Connect and Connect this
    // PC are filled.
    EXPECT_EQ(m->mainOutline(), QString::fromUtf8(r.mainKey) == "down");
    EXPECT_TRUE(m->mainEnabled());
    EXPECT_EQ(m->removeShown(), r.registered);
    EXPECT_EQ(m->unattendedEnabled(), r.registered);
    // The needs_login row still carries an owner from registered(), yet its line must be empty:
    // the missing device id decides, not the missing name.
    EXPECT_EQ(m->ownerLine().isEmpty(), !r.registered);
    EXPECT_FALSE(m->showOtherServer());
    EXPECT_TRUE(m->uninstallShown());
  }
  // A state without a device id counts as not registered; its line stays.
  DaemonStatus s = registered("connected");
  s.deviceId.reset();
  held->current = s;
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_EQ(m->mainKey(), "connect");
  EXPECT_TRUE(m->statusLine().startsWith("Connected · "));
}

// Where the desktop has no notification area the window could not come back
// from it: the switch shows off, says why and changes nothing.
TEST_F(ThisPcCardTest, WithoutANotificationAreaKeepInTrayIsOffAndSaysWhy) {
  held->current = registered("connected");
  auto m = card();
  EXPECT_TRUE(m->keepInTrayAvailable());
  EXPECT_EQ(m->keepInTraySubtitle(),
            QString::fromUtf8("Closing the window hides it. Quit from the tray icon’s menu."));

  // The count need only rise, as the number of signals for one switch is not fixed here. What
  // matters is that the view is told without a status read.
  int changes = 0;
  QObject::connect(m.get(), &ThisPcCardModel::changed, [&] { ++changes; });
  controller->setTrayAvailable(false);
  EXPECT_GT(changes, 0);
  EXPECT_FALSE(m->keepInTrayAvailable());
  EXPECT_FALSE(m->keepInTray());
  EXPECT_EQ(m->keepInTraySubtitle(),
            "This desktop has no notification area, so closing the window quits Marrowin.");
  // The switch already shows off, so this asks for what is on screen. Were it passed on, the saved
  // choice would be lost, and the switch could not come back on below when the area returns.
  m->changeKeepInTray(false);
  EXPECT_TRUE(controller->keepInTray()) << "the saved choice stays for a desktop that has one";

  controller->setTrayAvailable(true);
  EXPECT_TRUE(m->keepInTray());
}

// The daemon works for someone else's account on this PC. The actions are called directly, past
// the disabled buttons, so the model itself has to refuse them; keeping the window in the tray
// belongs to the app and still changes.
TEST_F(ThisPcCardTest, AnotherOwnerWhoIsNoAdministratorControlsNothingButTheAppToggles) {
  DaemonStatus s = registered("connected");
  s.youAreOwner = false;
  s.owner = QStringLiteral("HOST\\bob");
  held->current = s;
  auto m = card();
  EXPECT_EQ(m->ownerLine(), QString::fromUtf8("Connected by \u2066HOST\\bob\u2069"));
  EXPECT_FALSE(m->mainEnabled());
  EXPECT_FALSE(m->removeEnabled());
  EXPECT_FALSE(m->unattendedEnabled());
  m->pressMain();
  m->changeUnattended(true);
  EXPECT_FALSE(held->calls.contains("down"));
  EXPECT_FALSE(held->calls.contains("setUnattended"));
  EXPECT_TRUE(m->keepInTray());
  m->changeKeepInTray(false);
  EXPECT_FALSE(m->keepInTray());

  // "Connect this PC" stays open to anyone.
  s.state = QStringLiteral("needs_login");
  s.deviceId.reset();
  held->current = s;
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  // The status still says youAreOwner is false. Without a device id the main button means connect,
  // which ownership does not restrict.
  EXPECT_TRUE(m->mainEnabled());
}

TEST_F(ThisPcCardTest, OtherServerAndAStoppedDaemonWithoutAServer) {
  held->current = registered("connected", "https://elsewhere.test");
  auto m = card();
  EXPECT_TRUE(m->showOtherServer());
  EXPECT_EQ(m->otherServerLine(), QString::fromUtf8("This PC is connected to another server: "
                                                    "\u2066https://elsewhere.test\u2069"));

  // An unset server cannot match the signed-in one, so it also counts as another server, and the
  // line ends after its colon with no address.
  held->current = registered("stopped", nullptr);
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_EQ(m->otherServerLine(), "This PC is connected to another server: ");
  // No server to send: "Connect" cannot send the daemon an up without one.
  EXPECT_EQ(m->mainKey(), "up");
  EXPECT_FALSE(m->mainEnabled());
  m->pressMain();
  // Matches by prefix, so an up call with whatever server behind it would be caught.
  EXPECT_TRUE(std::none_of(held->calls.begin(), held->calls.end(),
                           [](const QString& c) { return c.startsWith("up"); }));
}

// Texts of a megabyte from the daemon, wrapped in a right-to-left override:
// the card lays each out cut and in its own order, and still sends the
// daemon's server back whole.
TEST_F(ThisPcCardTest, HugeDaemonTextsAreShownCutAndWithoutDirectionControls) {
  const QString rlo(QChar(0x202E));
  // 1 << 20 is 1,048,576 characters, and three of the four fields begin with the override while
  // the server carries it near its end. Cutting alone would therefore not be enough to remove it
  // from the lines.
  const QString huge(1 << 20, QLatin1Char('n'));
  DaemonStatus s = registered("connected");
  s.deviceName = rlo + "exe.gpj" + huge;
  s.meshIp = rlo + huge;
  s.owner = rlo + "HOST\\" + huge;
  s.server = "https://" + huge + rlo + ".test";
  held->current = s;
  auto m = card();
  ASSERT_TRUE(m->showOtherServer());
  // The removal question also quotes the device name, so its message is captured while it is open
  // and held to the same limit as the lines. Declining it leaves the PC registered for the second
  // half.
  m->remove();
  ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
  const QString message = ConfirmProbe::message();
  ConfirmProbe::answer(false);
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  for (const QString& line : {m->statusLine(), m->ownerLine(), m->otherServerLine(), message}) {
    // Two texts of the daemon at most, with a few words around them.
    EXPECT_LT(line.size(), 2 * kShownTextLimit + 100);
    EXPECT_FALSE(line.contains(rlo));
  }
  // The override that came before "exe.gpj" is gone, so the name starts directly after the opening
  // isolate.
  EXPECT_TRUE(m->statusLine().contains(QStringLiteral("Connected · \u2066exe.gpj")));

  s.state = QStringLiteral("stopped");
  held->current = s;
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  ASSERT_EQ(m->mainKey(), "up");
  m->pressMain();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  // Compares with the uncut string: shortening is for display, and an address changed on its way
  // back would name a different server.
  EXPECT_TRUE(held->calls.contains("up " + *s.server + " - -"));
}

TEST_F(ThisPcCardTest, ActionsRunOneAtATimeAndReadTheStatusAgain) {
  held->current = registered("stopped");
  auto m = card();
  // Taken after card(), whose first read is already counted, so the sums below count just what the
  // test causes.
  const auto reads = held->calls.count("status");
  m->pressMain();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_TRUE(held->calls.contains("up https://a.test - -"));
  EXPECT_TRUE(m->idle());
  EXPECT_EQ(held->calls.count("status"), reads + 1);

  // A failing action shows its sentence as a red snack and reads again too.
  held->fail(QStringLiteral("down"), QStringLiteral("daemon_missing"));
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  ASSERT_EQ(m->mainKey(), "down");
  m->pressMain();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_TRUE(Feedback::instance()->snackShown());
  EXPECT_TRUE(Feedback::instance()->snackError());
  EXPECT_EQ(Feedback::instance()->snackText(), "The Marrowin background service isn’t running.");
  // One read after up, one for the refresh and one after the failed down make three; a failure
  // that skipped its read would leave two.
  EXPECT_EQ(held->calls.count("status"), reads + 3);

  // Connect this PC goes through the controller: a one-time key, then up.
  held->current = DaemonStatus{};
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  ASSERT_EQ(m->mainKey(), "connect");
  m->pressMain();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  // The one-time key is not known to the test, so the call is matched by what stands before and
  // after it.
  EXPECT_TRUE(std::any_of(held->calls.begin(), held->calls.end(), [](const QString& c) {
    return c.startsWith("up https://a.test ") && c.endsWith(" desktop");
  }));
}

TEST_F(ThisPcCardTest, StatusReadsNeverOverlapAndTheLastStartedDecides) {
  held->current = registered("connected");
  held->hold = true;
  auto m = card();
  ASSERT_EQ(held->waiting(), 1);
  m->poll();  // a tick while the read waits is skipped
  EXPECT_EQ(held->waiting(), 1);
  m->refresh();  // asked for meanwhile: runs after
  EXPECT_EQ(held->waiting(), 1);
  held->current = registered("stopped");
  held->releaseOne();
  // The first read's answer is not shown; the second read is under way.
  ASSERT_TRUE(mwtest::waitForEq([&] { return held->waiting(); }, 1));
  // One answer has arrived by now, but a newer read was asked for before it did. Showing it would
  // put up "Connected" for a moment although the daemon has already stopped.
  EXPECT_FALSE(m->loaded());
  held->releaseOne();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_TRUE(m->loaded());
  EXPECT_EQ(m->statusLine(), "Disconnected");
  EXPECT_EQ(held->waiting(), 0);
  // With nothing waiting, a tick does start a read. Hold is still on, so that read stays parked
  // until TearDown releases it.
  m->poll();
  EXPECT_EQ(held->waiting(), 1);
}

TEST_F(ThisPcCardTest, APollWhoseAnswerDidNotMoveTellsTheViewNothing) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "a daemon" : "no daemon");
    held->running = running;
    held->current = registered("connected");
    auto m = card();
    ASSERT_TRUE(m->loaded());
    // Attached after the first read has settled, so it counts the signals of the polls below and
    // not those of loading.
    QSignalSpy changed(m.get(), &ThisPcCardModel::changed);
    m->poll();
    ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
    // Lets queued work run before counting, so a late signal cannot slip past the check for zero.
    mwtest::drainQueued();
    EXPECT_EQ(changed.count(), 0);
    // A daemon that came or went, or a status that moved, is shown.
    held->running = !running;
    m->poll();
    ASSERT_TRUE(mwtest::waitForEq([&] { return changed.count(); }, 1));
    EXPECT_EQ(m->hasStatus(), !running);
    // Runs in the second pass, where the daemon has just come up. Its status then moves from
    // connected to stopped, which brings the count from 1 to 2; in the first pass the daemon has
    // gone and there is no status left to move.
    if (!running) {
      held->current = registered("stopped");
      m->poll();
      ASSERT_TRUE(mwtest::waitForEq([&] { return changed.count(); }, 2));
      EXPECT_EQ(m->statusLine(), "Disconnected");
    }
  }
}

TEST_F(ThisPcCardTest, RemoveAsksInsideTheActionAndUninstallAsksBeforeIt) {
  held->current = registered("connected");
  auto m = card();
  m->remove();
  ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
  EXPECT_EQ(ConfirmProbe::title(), "Remove this PC");
  EXPECT_EQ(ConfirmProbe::message(),
            QString::fromUtf8("Remove \u2066desk\u2069 from your account? Connecting it again "
                              "needs a new sign-in."));
  // The question belongs to the running action, so "remove" is the busy key while the main button
  // is merely disabled, without being busy itself.
  EXPECT_TRUE(m->isBusy(QStringLiteral("remove")));
  EXPECT_FALSE(m->isBusy(m->mainKey()));
  EXPECT_FALSE(m->mainEnabled());
  EXPECT_FALSE(m->unattendedEnabled());
  ConfirmProbe::answer(false);
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_FALSE(held->calls.contains("logout"));
  // Declining is not a failure: no logout reaches the daemon and no message appears.
  EXPECT_FALSE(Feedback::instance()->snackShown());

  m->remove();
  ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
  ConfirmProbe::answer(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_TRUE(held->calls.contains("logout"));
  EXPECT_TRUE(std::any_of(repo().calls.begin(), repo().calls.end(),
                          [](const auto& c) { return c.name == "deleteDevice"; }));

  // Puts a registered status back after the removal, so the uninstall starts from a known card.
  held->current = registered("connected");
  m->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  m->uninstall();
  ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
  EXPECT_EQ(ConfirmProbe::title(), "Remove background service");
  EXPECT_TRUE(m->idle());  // nothing is disabled while this question is open
  ConfirmProbe::answer(true);
  EXPECT_TRUE(mwtest::waitFor([&] { return held->calls.contains("uninstallService"); }));
}

// The switch must end up on both in the card and in the fake's own launch flag, so a card that
// merely flipped its display would fail.
TEST_F(ThisPcCardTest, StartAtSignInIsReadAgainAfterItsChange) {
  auto m = card();
  EXPECT_FALSE(m->startup());
  m->changeStartup(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return quiet(*m); }));
  EXPECT_TRUE(m->startup());
  EXPECT_TRUE(held->launch);
}

// Installing and removing the service run the elevated program. A refusal
// shows its sentence in red, a success shows nothing; either way the card
// reads the status again at once, so an install shows the daemon it started.
TEST_F(ThisPcCardTest, InstallAndUninstallFailuresShowTheirSentenceAndReadAgain) {
  const QString refused =
      QStringLiteral("The background service wasn’t changed (approval declined or failed).");
  Feedback& feedback = *Feedback::instance();
  held->running = false;
  auto m = card();
  ASSERT_TRUE(m->showInstall());
  qsizetype reads = held->calls.count("status");
  held->fail(QStringLiteral("installService"), QStringLiteral("service_failed"));
  m->install();
  // Idle alone could already hold before the follow-up read is asked for; the grown count proves
  // that the read was made.
  ASSERT_TRUE(mwtest::waitFor([&] { return m->idle() && held->calls.count("status") > reads; }));
  EXPECT_EQ(held->calls.count("installService"), 1);
  EXPECT_TRUE(feedback.snackShown());
  EXPECT_TRUE(feedback.snackError());
  EXPECT_EQ(feedback.snackText(), refused);
  EXPECT_FALSE(m->hasStatus());
  EXPECT_TRUE(m->showInstall());

  // Clears the first failure's message, so that the check after the second install speaks for that
  // install alone.
  feedback.hideSnack();
  held->failures.remove(QStringLiteral("installService"));
  m->install();
  ASSERT_TRUE(mwtest::waitFor([&] { return m->idle() && m->hasStatus(); }));
  EXPECT_FALSE(feedback.snackShown());
  EXPECT_FALSE(m->showInstall());
  // A freshly installed daemon has no registration yet, so the card goes from the install offer to
  // connect.
  EXPECT_EQ(m->mainKey(), "connect");
  ASSERT_TRUE(m->uninstallShown());

  reads = held->calls.count("status");
  held->fail(QStringLiteral("uninstallService"), QStringLiteral("service_failed"));
  m->uninstall();
  // Asserted without a wait: the uninstall question must be open as soon as uninstall() returns,
  // since it is asked ahead of the action.
  ASSERT_TRUE(ConfirmProbe::open());
  ConfirmProbe::answer(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return m->idle() && held->calls.count("status") > reads; }));
  EXPECT_EQ(held->calls.count("uninstallService"), 1);
  EXPECT_TRUE(feedback.snackError());
  EXPECT_EQ(feedback.snackText(), refused);
  EXPECT_TRUE(m->hasStatus());  // the service stays
  EXPECT_TRUE(m->uninstallShown());
}

// The "before Windows sign-in" toggle sends its new value to the daemon and
// shows what the daemon then says; a refused change keeps the old value.
TEST_F(ThisPcCardTest, TheUnattendedToggleSendsItsValueAndShowsTheDaemonsAnswer) {
  Feedback& feedback = *Feedback::instance();
  held->current = registered("connected");
  auto m = card();
  ASSERT_TRUE(m->unattendedEnabled());
  EXPECT_FALSE(m->unattended());
  const qsizetype reads = held->calls.count("status");
  m->changeUnattended(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return m->idle() && m->unattended(); }));
  EXPECT_EQ(held->calls.count("setUnattended"), 1);
  EXPECT_TRUE(held->current.unattended);
  EXPECT_EQ(held->calls.count("status"), reads + 1);
  EXPECT_FALSE(feedback.snackShown());

  // This failure carries its own sentence and the snack shows it word for word, unlike
  // "service_failed" above, which the app turns into a sentence of its own.
  held->failures.insert(
      QStringLiteral("setUnattended"),
      ApiException(QStringLiteral("forbidden"), QStringLiteral("Only the owner can change this")));
  m->changeUnattended(false);
  ASSERT_TRUE(mwtest::waitFor([&] { return m->idle() && feedback.snackShown(); }));
  EXPECT_TRUE(feedback.snackError());
  EXPECT_EQ(feedback.snackText(), "Only the owner can change this");
  EXPECT_TRUE(held->current.unattended);
  // The refused change is followed by a read too, making two since the baseline. The switch stays
  // on because the daemon still reports true.
  ASSERT_TRUE(mwtest::waitForEq([&] { return held->calls.count("status"); }, reads + 2));
  EXPECT_TRUE(m->unattended());
}

}  // namespace
