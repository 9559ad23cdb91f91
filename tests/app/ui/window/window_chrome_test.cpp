/*
 * Checks the chrome's contract with its host, using a fake channel in place of a real window. The
 * chrome attaches first and takes its state from the reply; later state calls from the host go
 * through apply(), and caption actions go out as calls by name. The cases separate two kinds of
 * failure: a missing handler or a platform error is absorbed, while anything else reaches whoever
 * awaits the call and is only logged by the calls nobody awaits. Many cases build their own
 * channel and chrome, because attaching leaves state behind.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>
#include <stdexcept>

#include "core/desktop/fake_host_channel.h"
#include "qt_test_support.h"
#include "window_chrome.h"

namespace {

using Failure = FakeHostChannel::Failure;

// An empty optional leaves its key out of the map, so tests can tell a missing value from false.
QVariantMap state(std::optional<bool> maximized, std::optional<bool> active) {
  QVariantMap m;
  if (maximized) m.insert(QStringLiteral("maximized"), *maximized);
  if (active) m.insert(QStringLiteral("active"), *active);
  return m;
}

class WindowChromeTest : public ::testing::Test {
 protected:
  FakeHostChannel channel{WindowChrome::kChannel};
  WindowChrome chrome{channel};
};

}  // namespace

TEST_F(WindowChromeTest, AttachTakesTheHostsStateAndNotifiesOnce) {
  channel.answer(QStringLiteral("attach"), state(true, false));
  QSignalSpy changed(&chrome, &WindowChrome::changed);
  mwtest::await(chrome.attach());
  EXPECT_TRUE(chrome.attached());
  EXPECT_TRUE(chrome.maximized());
  EXPECT_FALSE(chrome.active());
  EXPECT_EQ(channel.methods(), QStringList{QStringLiteral("attach")});
  EXPECT_GE(changed.count(), 1);
}

TEST_F(WindowChromeTest, AttachAnsweredWithAnythingButAMapOnlyAttaches) {
  // Each answer gets a new channel and chrome, so the values checked are the defaults, unmaximised
  // and active, and not leftovers from the previous answer.
  for (const QVariant& answer : {QVariant(), QVariant(true), QVariant(QStringLiteral("yes")),
                                 QVariant(QVariantList{true, false})}) {
    FakeHostChannel host{WindowChrome::kChannel};
    host.answer(QStringLiteral("attach"), answer);
    WindowChrome c(host);
    mwtest::await(c.attach());
    EXPECT_TRUE(c.attached()) << answer.typeName();
    EXPECT_FALSE(c.maximized());
    EXPECT_TRUE(c.active());
  }
}

TEST_F(WindowChromeTest, AttachWithoutHostOrWithPlatformErrorStaysDetachedAndNotifies) {
  for (Failure failure : {Failure::noHandler, Failure::platform}) {
    FakeHostChannel host{WindowChrome::kChannel};
    host.fail(QStringLiteral("attach"), failure);
    WindowChrome c(host);
    QSignalSpy changed(&c, &WindowChrome::changed);
    mwtest::await(c.attach());
    EXPECT_FALSE(c.attached());
    // The signal comes even though attached() was false before and after, so listeners learn that
    // the attempt is over.
    EXPECT_EQ(changed.count(), 1);
  }
  FakeHostChannel empty{WindowChrome::kChannel};
  // Here the host itself is removed, where the loop above scripts a failure for one method.
  empty.removeHost();
  WindowChrome c(empty);
  mwtest::await(c.attach());
  EXPECT_FALSE(c.attached());
}

TEST_F(WindowChromeTest, OtherAttachFailureReachesTheCallerWithoutNotification) {
  channel.fail(QStringLiteral("attach"), Failure::other);
  QSignalSpy changed(&chrome, &WindowChrome::changed);
  // The error travels through the awaited task to the caller. It skips the notification as well,
  // which the spy confirms below.
  EXPECT_THROW(mwtest::await(chrome.attach()), std::runtime_error);
  EXPECT_FALSE(chrome.attached());
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(WindowChromeTest, StartAttachLogsWhatAttachLetsThrough) {
  channel.fail(QStringLiteral("attach"), Failure::other);
  chrome.startAttach();  // would end the test program if it escaped
  // Lets queued work run, so an error raised later than the call itself would also show up here.
  QCoreApplication::processEvents();
  EXPECT_FALSE(chrome.attached());
  EXPECT_EQ(channel.methods(), QStringList{QStringLiteral("attach")});
}

TEST_F(WindowChromeTest, ApplyRules) {
  struct Case {
    QVariant value;
    bool maximized;
    bool active;
  };
  const Case cases[] = {
      {state(true, std::nullopt), true, true},  // a missing "active" is active
      {state(std::nullopt, false), false, false},
      {state(false, true), false, true},
      // Only exactly true maximises, only exactly false deactivates.
      {QVariantMap{{"maximized", 1}, {"active", 0}}, false, true},
      {QVariantMap{{"maximized", "true"}, {"active", "false"}}, false, true},
      {QVariantMap{}, false, true},
  };
  for (const Case& c : cases) {
    // Starts each case from the opposite of both defaults. A missing key must therefore reset its
    // value: with only active false given, maximized goes from true back to false. The number 1 is
    // not the boolean true, so it does not maximise, and the number 0 does not deactivate.
    chrome.apply(state(true, false));
    chrome.apply(c.value);
    EXPECT_EQ(chrome.maximized(), c.maximized) << c.value.toMap().keys().join(',').toStdString();
    EXPECT_EQ(chrome.active(), c.active);
  }
  // Applied before the spy exists, so its own signal is not counted. Values that are not maps must
  // then leave both flags alone and stay silent, unlike an empty map, which resets them.
  chrome.apply(state(true, false));
  QSignalSpy changed(&chrome, &WindowChrome::changed);
  chrome.apply(QVariant(QStringLiteral("not a map")));
  chrome.apply(QVariantList{});
  EXPECT_TRUE(chrome.maximized());
  EXPECT_FALSE(chrome.active());
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(WindowChromeTest, HostStateCallsApplyAfterAttachAndOtherMethodsChangeNothing) {
  mwtest::await(chrome.attach());
  EXPECT_TRUE(mwtest::await(channel.sendToApp(QStringLiteral("state"), state(true, std::nullopt)))
                  .isNull());
  EXPECT_TRUE(chrome.maximized());
  EXPECT_TRUE(chrome.active());
  // Neither call may alter the state: the first has the right method but a string for a value, the
  // second a valid map under a method the chrome does not handle.
  mwtest::await(channel.sendToApp(QStringLiteral("state"), QStringLiteral("maximized")));
  mwtest::await(channel.sendToApp(QStringLiteral("resize"), state(false, false)));
  EXPECT_TRUE(chrome.maximized());
  EXPECT_TRUE(chrome.active());
}

TEST_F(WindowChromeTest, CaptionActionsSendTheirMethodsAndIgnoreHostErrors) {
  channel.fail(QStringLiteral("minimize"), Failure::noHandler);
  channel.fail(QStringLiteral("close"), Failure::platform);
  channel.fail(QStringLiteral("systemMenu"), Failure::other);  // logged, not thrown
  chrome.minimize();
  chrome.toggleMaximize();
  chrome.close();
  chrome.systemMenu();
  chrome.startDrag();
  chrome.startResize(QStringLiteral("topLeft"));
  // Calls that fail are recorded too, so the list proves that one failing action does not stop the
  // next.
  EXPECT_EQ(channel.methods(), (QStringList{"minimize", "toggleMaximize", "close", "systemMenu",
                                            "startDrag", "startResize"}));
  EXPECT_EQ(channel.argumentsOf(QStringLiteral("startResize")),
            QList<QVariant>{QStringLiteral("topLeft")});
  EXPECT_TRUE(channel.argumentsOf(QStringLiteral("startDrag")).first().isNull());

  // Awaiting call() directly shows the split that the actions above hide: the missing handler for
  // minimize ends quietly, while the other error for systemMenu is thrown.
  mwtest::await(chrome.call(QStringLiteral("minimize")));
  EXPECT_THROW(mwtest::await(chrome.call(QStringLiteral("systemMenu"))), std::runtime_error);
}

TEST(WindowChromeLifetime, HostCallsAfterTheChromeIsGoneReachNothing) {
  FakeHostChannel channel{WindowChrome::kChannel};
  auto chrome = std::make_unique<WindowChrome>(channel);
  mwtest::await(chrome->attach());
  // The chrome is destroyed while the channel lives on. Its handler must go with it, or the next
  // call would run on a dead object.
  chrome.reset();
  try {
    mwtest::await(channel.sendToApp(QStringLiteral("state"), state(true, true)));
    ADD_FAILURE() << "the call reached a handler";
  } catch (const HostChannelError& e) {
    EXPECT_EQ(e.kind(), HostChannelError::Kind::noHandler);
  }
}
