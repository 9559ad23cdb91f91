/*
 * Drives the Feedback singleton and the runAction() coroutine: when a snack shows, what it says,
 * and how an action's outcome turns into one. Feedback and AppLanguage outlive each test, so the
 * fixture attaches a messenger and sets the language before a test and undoes both after it.
 * Serials are compared with an earlier reading, not with fixed numbers. QCoro::waitFor() spins an
 * event loop until the task ends, which keeps the tests sequential.
 */
#include "ui/feedback.h"

#include <gtest/gtest.h>
#include <QJSEngine>
#include <QQmlEngine>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <stdexcept>

#include "core/data/api_exception.h"
#include "l10n/app_language.h"
#include "quick_harness.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

namespace {

// A messenger attached for the test's lifetime.
class FeedbackTest : public testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
    feedback()->attachMessenger(&host_);
  }
  // The detach comes before host_ is destroyed with the fixture. One test has already detached it
  // by then, so a second detach must do no harm. The language is put back because a test may leave
  // it on Arabic.
  void TearDown() override {
    feedback()->detachMessenger(&host_);
    AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  }
  static Feedback* feedback() { return Feedback::instance(); }

  QObject host_;
};

TEST_F(FeedbackTest, SnacksReplaceEachOtherAndNeedAMessenger) {
  feedback()->showSnack(QStringLiteral("Saved"));
  const int first = feedback()->snackSerial();
  EXPECT_TRUE(feedback()->snackShown());
  EXPECT_EQ(feedback()->snackDurationMs(), 3000);
  // The second argument marks an error, which stays for 5000 ms instead of 3000.
  feedback()->showSnack(QStringLiteral("Failed"), true);
  EXPECT_EQ(feedback()->snackSerial(), first + 1);
  EXPECT_EQ(feedback()->snackText(), QStringLiteral("Failed"));
  EXPECT_EQ(feedback()->snackDurationMs(), 5000);

  feedback()->detachMessenger(&host_);
  EXPECT_FALSE(feedback()->snackShown());
  feedback()->showSnack(QStringLiteral("Nobody sees this"));
  EXPECT_FALSE(feedback()->snackShown());
  // A snack dropped for want of a messenger uses up no serial: two were shown, so it stays at
  // first + 1.
  EXPECT_EQ(feedback()->snackSerial(), first + 1);
}

TEST_F(FeedbackTest, RunActionReportsTheOutcomeAndNeverThrows) {
  QObject screen;
  auto ok = []() -> QCoro::Task<void> { co_return; };
  EXPECT_TRUE(QCoro::waitFor(runAction(&screen, ok, QStringLiteral("Renamed"))));
  EXPECT_EQ(feedback()->snackText(), QStringLiteral("Renamed"));
  EXPECT_FALSE(feedback()->snackError());

  auto forbidden = []() -> QCoro::Task<void> {
    QTimer timer;
    timer.start(1);
    // Suspends once, so the exception is thrown after the event loop resumes the coroutine and not
    // during the first call.
    co_await timer;
    throw ApiException(QStringLiteral("forbidden"), QStringLiteral("Only the owner may do that."));
  };
  EXPECT_FALSE(QCoro::waitFor(runAction(&screen, forbidden)));
  EXPECT_EQ(feedback()->snackText(), QStringLiteral("Only the owner may do that."));
  EXPECT_TRUE(feedback()->snackError());

  auto broken = []() -> QCoro::Task<void> {
    throw std::runtime_error("bad state");
    // Never reached, but it makes the lambda a coroutine. Without it the throw would leave the
    // plain call instead of being stored in the task.
    co_return;
  };
  EXPECT_FALSE(QCoro::waitFor(runAction(&screen, broken)));
  EXPECT_EQ(feedback()->snackText(), QStringLiteral("Something went wrong"));

  // An empty action is a failure, not a crash.
  EXPECT_FALSE(QCoro::waitFor(runAction(&screen, {})));
}

TEST_F(FeedbackTest, NoSnackForAScreenThatWentAway) {
  auto* screen = new QObject;
  const int before = feedback()->snackSerial();
  auto slowFailure = [screen]() -> QCoro::Task<void> {
    delete screen;  // the screen closes while the action runs
    throw ApiException(QStringLiteral("network"), {});
    co_return;
  };
  // The failure is still returned to the caller; only the snack is left out, as the unchanged
  // serial shows.
  EXPECT_FALSE(QCoro::waitFor(runAction(screen, slowFailure)));
  EXPECT_EQ(feedback()->snackSerial(), before);
}

TEST_F(FeedbackTest, ArabicSentencesFollowTheLocale) {
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(feedback()->describe(QStringLiteral("unknown_code"), {}), QStringLiteral("حدث خطأ ما"));
  EXPECT_EQ(feedback()->retryLabel(), QStringLiteral("إعادة المحاولة"));
  // Without a locale argument, describeError() follows the language chosen above.
  EXPECT_EQ(describeError(std::make_exception_ptr(ApiException(QStringLiteral("timeout"), {}))),
            QStringLiteral("استغرق الخادم وقتاً طويلاً للرد."));
}

}  // namespace
