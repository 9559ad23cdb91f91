#include "features/common/busy_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorotask.h>

#include "state/manual_delay.h"

using namespace std::chrono_literals;

namespace {

struct Model {
  int told = 0;
  BusyState busy{[this] { ++told; }};
};

TEST(BusyState, OneRequestAtATimeUnderItsKey) {
  Model m;
  BusyState::Scope accepting = m.busy.begin(BusyState::keyOf("accept", "a"));
  ASSERT_TRUE(accepting);
  EXPECT_EQ(m.told, 1);
  EXPECT_EQ(m.busy.key(), "accept:a");

  // A second request is refused and tells nothing.
  BusyState::Scope declining = m.busy.begin(BusyState::keyOf("decline", "b"));
  EXPECT_FALSE(declining);
  declining.end();
  EXPECT_EQ(m.told, 1);
  EXPECT_EQ(m.busy.key(), "accept:a");

  struct Case {
    const char* action;
    const char* key;
    bool running;
  };
  for (const Case& c : {Case{"accept", "a", true}, Case{"accept", "b", false},
                        Case{"decline", "a", false}, Case{"accept", "", false}})
    EXPECT_EQ(m.busy.isBusy(c.action, c.key), c.running) << c.action << ' ' << c.key;

  accepting.end();
  accepting.end();  // once only
  EXPECT_EQ(m.told, 2);
  EXPECT_FALSE(m.busy.busy());
  EXPECT_FALSE(m.busy.isBusy("accept", "a"));

  // A request of the whole model is its action alone.
  BusyState::Scope restoring = m.busy.begin(BusyState::keyOf("restore"));
  EXPECT_TRUE(m.busy.isBusy("restore"));
  EXPECT_FALSE(m.busy.isBusy("restore", "a"));
  // Moving the scope moves the request, not a second end.
  BusyState::Scope moved = std::move(restoring);
  restoring.end();
  EXPECT_TRUE(m.busy.busy());
  // Dismissed: over, and the model is not told.
  moved.dismiss();
  EXPECT_FALSE(m.busy.busy());
  EXPECT_EQ(m.told, 3);
}

// The request's own coroutine fails: the state has ended, and the model
// has been told, by the time its caller resumes.
TEST(BusyState, EndsBeforeTheCallerResumesWhateverWayTheRequestEnds) {
  for (const bool fails : {false, true}) {
    Model m;
    ManualDelay delay;
    auto request = [&]() -> QCoro::Task<> {
      const BusyState::Scope running = m.busy.begin(QStringLiteral("send"));
      co_await delay.function()(1ms);
      if (fails) throw std::runtime_error("refused");
    };
    bool busyWhenResumed = true;
    int toldWhenResumed = 0;
    // A named closure: the coroutine reads its captures after it resumes.
    auto caller = [&]() -> QCoro::Task<> {
      try {
        auto task = request();
        co_await std::move(task);
      } catch (const std::runtime_error&) {
      }
      busyWhenResumed = m.busy.busy();
      toldWhenResumed = m.told;
    };
    auto calling = caller();
    EXPECT_TRUE(m.busy.isBusy("send")) << fails;
    delay.release();
    EXPECT_FALSE(busyWhenResumed) << fails;
    EXPECT_EQ(toldWhenResumed, 2) << fails;
  }
}

// A reload asked while one runs takes its place: the state ends with the
// newer one only, whichever answers first.
TEST(BusyState, ARenewedRequestEndsWithItsNewestAsking) {
  for (const bool olderEndsFirst : {true, false}) {
    Model m;
    BusyState::Scope older = m.busy.renew(QStringLiteral("load"));
    ASSERT_TRUE(older);
    BusyState::Scope newer = m.busy.renew(QStringLiteral("load"));
    ASSERT_TRUE(newer);
    EXPECT_FALSE(older) << olderEndsFirst;
    EXPECT_EQ(m.told, 2);
    // Another request is still refused, and a renewal of another key too.
    EXPECT_FALSE(m.busy.begin(QStringLiteral("load")));
    EXPECT_FALSE(m.busy.renew(QStringLiteral("send")));
    if (olderEndsFirst) {
      older.end();
      EXPECT_TRUE(m.busy.isBusy("load"));
      EXPECT_EQ(m.told, 2);
      newer.end();
    } else {
      newer.end();
      EXPECT_FALSE(m.busy.busy());
      older.end();
    }
    EXPECT_FALSE(m.busy.busy()) << olderEndsFirst;
    EXPECT_EQ(m.told, 3) << olderEndsFirst;
    // Ended, the key starts afresh.
    EXPECT_TRUE(m.busy.renew(QStringLiteral("load")));
  }
}

TEST(BusyState, ARequestThatOutlivesItsModelTouchesNothing) {
  auto m = std::make_unique<Model>();
  BusyState::Scope running = m->busy.begin(QStringLiteral("send"));
  m.reset();
  running.end();  // would write into the freed state
  EXPECT_FALSE(running);
}

}  // namespace
