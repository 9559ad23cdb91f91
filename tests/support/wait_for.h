#pragma once

// Waiting for a state from a gtest body. Qt Test's QTRY_* macros return from
// the test body on failure and record it where gtest never looks, so a test
// that uses them passes while failing; these helpers turn the event loop
// instead and hand back a result that ASSERT_TRUE / EXPECT_TRUE report, with
// the last value seen.
//
//   ASSERT_TRUE(mwtest::waitFor([&] { return dialog->isVisible(); }));
//   EXPECT_TRUE(mwtest::waitForEq([&] { return row->height(); }, 90.0));

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <utility>

// gtest prints a QString as its bytes otherwise.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace mwtest {

// Long enough for a loaded machine, short enough that a broken test fails
// rather than hangs.
inline constexpr std::chrono::milliseconds kWaitLimit{10000};

// Runs what is due now: posted events, timers that have fired, deferred
// deletes. Waits for nothing.
inline void processPending() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace detail {

// Turns the event loop, sleeping in it between turns so timers and sockets
// can fire, until `done()` holds or the limit passes. Returns whether it held.
template <typename Done>
bool turnUntil(Done&& done, std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  for (;;) {
    processPending();
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(2), &loop, &QEventLoop::quit);
    loop.exec();
  }
}

}  // namespace detail

// Waits until `condition()` is true.
template <typename Condition>
::testing::AssertionResult waitFor(Condition&& condition,
                                   std::chrono::milliseconds limit = kWaitLimit) {
  if (detail::turnUntil([&] { return static_cast<bool>(condition()); }, limit))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the condition did not hold within " << limit.count() << " ms";
}

// Waits until `value()` equals `expected`; on failure says what it was last.
template <typename Value, typename T>
::testing::AssertionResult waitForEq(Value&& value, const T& expected,
                                     std::chrono::milliseconds limit = kWaitLimit) {
  auto last = value();
  const bool held = detail::turnUntil(
      [&] {
        last = value();
        return last == expected;
      },
      limit);
  if (held) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "wanted " << ::testing::PrintToString(expected) << ", last seen "
         << ::testing::PrintToString(last) << " after " << limit.count() << " ms";
}

// For checking that something did not happen: runs what is queued now and
// what that queues in turn, a few rounds deep, without waiting on any clock.
// Wait for a state with waitFor wherever there is one.
inline void drainQueued(int turns = 8) {
  for (int i = 0; i < turns; ++i) processPending();
}

}  // namespace mwtest
