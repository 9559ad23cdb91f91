/*
 * Checks the tray controller between its two neighbours: a daemon whose status it reads and
 * commands, and a host channel to which it sends the menu and window calls. Both are fakes that
 * record what reaches them, so most checks compare lists of calls. A refresh reads the status,
 * keeps it as the last one and sends an "update" if the menu changed; a command runs under a busy
 * flag and, except for quitting, ends with a refresh. Gated status reads let a test hold answers
 * back and give them out of order.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <deque>
#include <memory>

#include "app_controller_fixture.h"
#include "core/desktop/fake_host_channel.h"
#include "core/desktop/tray_controller.h"
#include "wait_for.h"

namespace {

using Failure = FakeHostChannel::Failure;

// A daemon whose status reads wait, while `gated`, until the test answers
// them one by one, in any order.
class GatedDaemon : public FakeDaemonClient {
 public:
  // Looked at once, when a read starts: clearing it later doesn't release a read that already
  // waits.
  bool gated = false;

  // Ungated, it answers at once from `running` and `current`, with nullopt for a daemon that isn't
  // there. Gated, it queues a Read and suspends until that one is answered. The coroutine holds
  // its own shared_ptr, so the Read outlives its removal from the queue.
  QCoro::Task<std::optional<DaemonStatus>> status() override {
    calls << QStringLiteral("status");
    if (!gated) co_return running ? std::optional<DaemonStatus>(current) : std::nullopt;
    auto read = std::make_shared<Read>();
    read->gate.start();
    waiting.push_back(read);
    co_await read->gate.future();
    co_return std::optional<DaemonStatus>(read->answer);
  }
  // Answers the read that started `index`-th among those still waiting.
  void answer(size_t index, DaemonStatus s) {
    // Removal moves later reads up: with two waiting, answer(0) makes the second one index 0,
    // while answer(1) leaves the first where it was. An index out of range throws.
    auto read = waiting.at(index);
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(index));
    // The answer has to be in place before the gate finishes, since finishing lets the waiting
    // coroutine go on and read it.
    read->answer = std::move(s);
    read->gate.finish();
  }

  // One held status read: the gate it waits on and the status it will return.
  struct Read {
    QPromise<void> gate;
    DaemonStatus answer;
  };
  std::deque<std::shared_ptr<Read>> waiting;
};

// A registered, online PC whose user is the owner, so that the tray may command it; tests change
// single fields to take that away.
DaemonStatus connectedStatus(const QString& name = QStringLiteral("desk")) {
  DaemonStatus s;
  s.state = QStringLiteral("connected");
  s.online = true;
  s.deviceId = QStringLiteral("dev-1");
  s.deviceName = name;
  s.server = QStringLiteral("https://mesh.test");
  s.youAreOwner = true;
  s.owner = QStringLiteral("PC\\alice");
  return s;
}

// Puts a TrayController on top of the app controller fixture, with the daemon and the host channel
// under the test's control.
class TrayControllerTest : public mwtest::AppControllerTest {
 protected:
  void SetUp() override {
    // Set before make() so that the controller is built with this daemon; `gated` still points to
    // the same object and steers it.
    daemon = gated;
    controller = make();
    // With an hour between ticks the timer stays out of a test's way; tests call tick() or
    // refresh() themselves.
    tray = std::make_unique<TrayController>(
        *controller, [this] { ++setups; }, channel, std::chrono::hours(1));
  }
  void TearDown() override {
    // The tray works on the controller, so it has to go before the base class tears its own parts
    // down.
    tray.reset();
    mwtest::AppControllerTest::TearDown();
  }

  // The labels of the last "update".
  QStringList lastLabels() const {
    // Separators are included with their empty label, so index 0 is the status line, 1 the line
    // below it and 2 the first command. Without any update the list is empty.
    QStringList labels;
    const QList<QVariant> updates = channel.argumentsOf(QStringLiteral("update"));
    if (updates.isEmpty()) return labels;
    for (const QVariant& item : updates.last().toMap()["items"].toList()) {
      labels << item.toMap()["label"].toString();
    }
    return labels;
  }
  // `from` is an earlier size of channel.calls, which leaves just the methods sent since then.
  QStringList methodsAfter(qsizetype from) const { return channel.methods().mid(from); }
  // What start() sends the host once its first read has answered.
  ::testing::AssertionResult started() {
    return mwtest::waitForEq([&] { return channel.methods(); },
                             QStringList{"update", "setHideOnClose"});
  }

  std::shared_ptr<GatedDaemon> gated = std::make_shared<GatedDaemon>();
  FakeHostChannel channel{TrayController::kChannel};
  std::unique_ptr<TrayController> tray;
  // How often the set-up callback has run.
  int setups = 0;
};

}  // namespace

TEST_F(TrayControllerTest, StartPushesTheStatusAndTheHideOnCloseChoice) {
  gated->current = connectedStatus();
  tray->start();
  ASSERT_TRUE(started());
  // Starting costs exactly one status read.
  EXPECT_EQ(gated->calls, QStringList{QStringLiteral("status")});
  EXPECT_EQ(channel.argumentsOf("setHideOnClose"), QList<QVariant>{true});
  const QVariantMap update = channel.argumentsOf("update").first().toMap();
  EXPECT_TRUE(update["connected"].toBool());
  EXPECT_EQ(lastLabels()[2], QStringLiteral("Disconnect"));
}

TEST_F(TrayControllerTest, AppChangesRelabelAtOnceWithoutAskingTheDaemon) {
  tray->start();
  ASSERT_TRUE(started());
  const qsizetype before = channel.calls.size();
  controller->setLocaleCode(QStringLiteral("ar"));
  ASSERT_TRUE(mwtest::waitForEq([&] { return methodsAfter(before); },
                                QStringList{"update", "setHideOnClose"}));
  // Still the one read made at the start: the new labels are built from the status already held.
  EXPECT_EQ(gated->calls.size(), 1);
  EXPECT_TRUE(channel.argumentsOf("update").last().toMap()["rtl"].toBool());
  EXPECT_EQ(lastLabels().last(), QStringLiteral("إنهاء Marrowin (قطع الاتصال)"));

  controller->setKeepInTray(false);
  EXPECT_TRUE(mwtest::waitForEq([&] { return channel.argumentsOf("setHideOnClose").last(); },
                                QVariant(false)));

  tray->dispose();
  const qsizetype disposed = channel.calls.size();
  controller->setKeepInTray(true);
  // There is no event to wait for when nothing should happen, so the queue is drained to let a
  // stray call show itself.
  mwtest::drainQueued();
  EXPECT_EQ(channel.calls.size(), disposed);
}

TEST_F(TrayControllerTest, AHostWithoutTheChannelOrFailingCallsIsIgnored) {
  // With no host the calls to it fail, but the status must be read and kept all the same.
  channel.removeHost();
  tray->start();
  // It still reads the daemon.
  ASSERT_TRUE(mwtest::waitFor([&] { return tray->lastStatus().has_value(); }));
  EXPECT_EQ(gated->calls.size(), 1);
  FakeHostChannel failing{TrayController::kChannel};
  failing.fail("update", Failure::platform);
  // The empty callback is enough here, as this tray never runs "setup".
  TrayController other(*controller, {}, failing, std::chrono::hours(1));
  mwtest::await(other.refresh());
  // Anything else reaches the caller.
  failing.fail("update", Failure::other);
  // A platform error is swallowed by refresh(), as the call above shows; this other kind must pass
  // through to the awaiting code.
  EXPECT_THROW(mwtest::await(other.refresh()), std::runtime_error);
}

TEST_F(TrayControllerTest, AFailedStatusReadCountsAsNoDaemon) {
  gated->running = false;
  mwtest::await(tray->refresh());
  EXPECT_FALSE(tray->lastStatus().has_value());
  EXPECT_EQ(lastLabels()[0], QStringLiteral("Background service is off"));
  EXPECT_EQ(lastLabels()[2], QStringLiteral("Set up this PC…"));
}

TEST_F(TrayControllerTest, CommandsReachTheDaemonAndRefreshAfterwards) {
  // Stopped, but with a known server, which "connect" needs as its argument.
  DaemonStatus stopped = connectedStatus();
  stopped.state = QStringLiteral("stopped");
  stopped.unattended = true;
  gated->current = stopped;
  mwtest::await(tray->refresh());

  mwtest::await(tray->run(QStringLiteral("connect")));
  // mid(1) leaves out the read made by the refresh above. What remains is the command, with the
  // server taken from the last status, and then the refresh that follows it.
  EXPECT_EQ(gated->calls.mid(1), (QStringList{"up https://mesh.test - -", "status"}));
  mwtest::await(tray->run(QStringLiteral("unattended")));
  // The entry is a switch: the last status said true, so choosing it sends false.
  EXPECT_FALSE(gated->current.unattended);
  mwtest::await(tray->run(QStringLiteral("disconnect")));
  EXPECT_TRUE(gated->calls.contains(QStringLiteral("down")));
  const qsizetype before = gated->calls.size();
  mwtest::await(tray->run(QStringLiteral("nonsense")));
  // An unknown id sends no command, yet the closing refresh still runs.
  EXPECT_EQ(gated->calls.mid(before), QStringList{QStringLiteral("status")});
  EXPECT_FALSE(tray->busy());
  // Commands that succeed must not bring up the window.
  EXPECT_FALSE(channel.methods().contains(QStringLiteral("show")));
}

TEST_F(TrayControllerTest, ConnectWithoutAKnownServerDoesNothing) {
  gated->running = false;
  mwtest::await(tray->refresh());
  mwtest::await(tray->run(QStringLiteral("connect")));
  mwtest::await(tray->run(QStringLiteral("unattended")));
  // One read from the refresh above and one after each of the two choices; no command is among
  // them, because without a status there is no server to use and nothing to switch.
  EXPECT_EQ(gated->calls, (QStringList{"status", "status", "status"}));
}

TEST_F(TrayControllerTest, SetupCallsBackAndShowsTheWindowEvenWhileSignedOut) {
  mwtest::await(controller->restore());  // no token: signed out
  ASSERT_TRUE(controller->signedOut());
  mwtest::await(tray->run(QStringLiteral("setup")));
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(channel.methods().filter("show").size(), 1);
  mwtest::await(tray->run(QStringLiteral("open")));
  EXPECT_EQ(channel.methods().filter("show").size(), 2);
  // "open" shows the window too but must not run the set-up callback again.
  EXPECT_EQ(setups, 1);
}

TEST_F(TrayControllerTest, AFailedCommandBringsTheWindowUp) {
  gated->current = connectedStatus();
  mwtest::await(tray->refresh());
  // The tray still holds the connected status, so it sends the command and learns of the missing
  // daemon from the failure.
  gated->running = false;  // "daemon_missing"
  mwtest::await(tray->run(QStringLiteral("disconnect")));
  EXPECT_EQ(channel.methods().filter("show").size(), 1);
  EXPECT_FALSE(tray->busy());

  // When "show" itself breaks, the error reaches the caller and the flag
  // is clear for the next command.
  channel.fail("show", Failure::other);
  EXPECT_THROW(mwtest::await(tray->run(QStringLiteral("disconnect"))), std::runtime_error);
  EXPECT_FALSE(tray->busy());
}

TEST_F(TrayControllerTest, QuitDisconnectsFirstWhenItMayAndQuitsEvenWhenThatFails) {
  gated->current = connectedStatus();
  // Quitting decides by the last status whether it may disconnect, so a status has to be read
  // first.
  mwtest::await(tray->refresh());
  gated->fail("down", "daemon_busy");
  const qsizetype calls = gated->calls.size();
  mwtest::await(tray->run(QStringLiteral("quit")));
  EXPECT_EQ(gated->calls.mid(calls), QStringList{QStringLiteral("down")});  // and no refresh
  EXPECT_EQ(channel.methods().last(), QStringLiteral("quit"));
  EXPECT_FALSE(tray->busy());

  DaemonStatus others = connectedStatus();
  // Neither flag nor owner lets this user control the connection, so quitting must leave it up: no
  // "down" is sent, while "quit" still reaches the host a second time.
  others.youAreOwner = false;
  gated->current = others;
  mwtest::await(tray->refresh());
  const qsizetype before = gated->calls.size();
  mwtest::await(tray->run(QStringLiteral("quit")));
  EXPECT_EQ(gated->calls.size(), before);
  EXPECT_EQ(channel.methods().filter("quit").size(), 2);
}

TEST_F(TrayControllerTest, ASecondChoiceWhileACommandRunsIsDropped) {
  // The set-up callback runs inside the command; a choice made meanwhile
  // finds the flag set.
  int nested = 0;
  tray = std::make_unique<TrayController>(
      *controller,
      [this, &nested] {
        EXPECT_TRUE(tray->busy());
        // The outer command can't go on until this callback returns, so the nested choice must end
        // at once; if it queued up behind the outer one, this wait would never finish.
        mwtest::await(tray->run(QStringLiteral("open")));
        ++nested;
      },
      channel, std::chrono::hours(1));
  mwtest::await(tray->run(QStringLiteral("setup")));
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(channel.methods().filter("show").size(), 1);  // the nested "open" sent none
  EXPECT_FALSE(tray->busy());
  // With the flag cleared, the same choice works again.
  mwtest::await(tray->run(QStringLiteral("open")));
  EXPECT_EQ(channel.methods().filter("show").size(), 2);
}

TEST_F(TrayControllerTest, ATimerTickWhileAReadWaitsIsSkipped) {
  gated->gated = true;
  tray->tick();
  // The second tick finds the first read unanswered and must not start another, so one read waits
  // and not two.
  tray->tick();
  ASSERT_TRUE(mwtest::waitForEq([&] { return gated->waiting.size(); }, 1u));
  EXPECT_EQ(gated->calls, QStringList{QStringLiteral("status")});
  gated->answer(0, connectedStatus());
  ASSERT_TRUE(mwtest::waitFor([&] { return tray->lastStatus().has_value(); }));
  const qsizetype updates = channel.argumentsOf("update").size();
  tray->tick();
  // answer(0) took the first read out of the queue, so the one waiting here is new.
  ASSERT_TRUE(mwtest::waitForEq([&] { return gated->waiting.size(); }, 1u));
  EXPECT_EQ(gated->calls.size(), 2);
  // The new name changes the status line; an equal status would build the same menu and send no
  // update to wait for.
  gated->answer(0, connectedStatus(QStringLiteral("renamed")));
  // The second read ends with its update of the menu.
  EXPECT_TRUE(mwtest::waitFor([&] { return channel.argumentsOf("update").size() > updates; }));
}

// The host keeps the menu it was sent: a read that changes nothing sends
// nothing, and an update the host failed is sent again by the next read.
TEST_F(TrayControllerTest, OnlyAChangedMenuIsSentAgain) {
  mwtest::await(tray->refresh());
  const qsizetype updates = channel.argumentsOf("update").size();
  ASSERT_GT(updates, 0);
  mwtest::await(tray->refresh());
  EXPECT_EQ(channel.argumentsOf("update").size(), updates);

  FakeHostChannel flaky{TrayController::kChannel};
  TrayController other(*controller, {}, flaky, std::chrono::hours(1));
  flaky.fail("update", Failure::platform);
  mwtest::await(other.refresh());
  flaky.fail("update", Failure::none);
  mwtest::await(other.refresh());
  mwtest::await(other.refresh());
  // Two updates for three reads: the one that failed, which the fake records as well, and its
  // repeat by the second read. The third finds the menu unchanged.
  EXPECT_EQ(flaky.argumentsOf("update").size(), 2);
}

TEST_F(TrayControllerTest, AnAnswerOlderThanTheLastAppliedIsDropped) {
  gated->gated = true;
  tray->tick();                                      // an old read, still waiting
  auto command = tray->run(QStringLiteral("open"));  // its refresh runs all the same
  ASSERT_TRUE(mwtest::waitForEq([&] { return gated->waiting.size(); }, 2u));
  // Index 1 is the command's read. Answering it first leaves the older one at index 0.
  gated->answer(1, connectedStatus(QStringLiteral("new")));
  ASSERT_TRUE(mwtest::waitFor([&] {
    return tray->lastStatus() && tray->lastStatus()->deviceName == QStringLiteral("new");
  }));
  // The command has to finish before the updates are counted, or its own update could be taken for
  // one sent by the old read.
  mwtest::await(std::move(command));
  const qsizetype updates = channel.argumentsOf("update").size();
  gated->answer(0, connectedStatus(QStringLiteral("old")));
  // The old read resumes a turn after its answer and drops it: nothing
  // follows that could be waited for.
  mwtest::drainQueued();
  EXPECT_EQ(tray->lastStatus()->deviceName, QStringLiteral("new"));
  EXPECT_EQ(channel.argumentsOf("update").size(), updates);
}

TEST_F(TrayControllerTest, AFailedMenuCommandAnswersTheHostWithAnError) {
  tray->start();
  ASSERT_TRUE(started());
  EXPECT_TRUE(mwtest::await(channel.sendToApp("menu", QStringLiteral("open"))).isNull());
  // A method the tray doesn't know is answered with null, just like a choice that worked.
  EXPECT_TRUE(mwtest::await(channel.sendToApp("other", QStringLiteral("open"))).isNull());
  channel.fail("show", Failure::other);
  try {
    mwtest::await(channel.sendToApp("menu", QStringLiteral("open")));
    ADD_FAILURE() << "no error";
  } catch (const HostChannelError& e) {
    // The failure inside the app reaches the host as a platform error, not as the exception first
    // thrown.
    EXPECT_EQ(e.kind(), HostChannelError::Kind::platform);
  }
  // Once the controller is gone, the host's calls reach nothing.
  tray.reset();
  EXPECT_THROW(mwtest::await(channel.sendToApp("menu", QStringLiteral("open"))), HostChannelError);
}
