#include "ui/widgets/latest_on_worker.h"

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <memory>
#include <vector>

#include "wait_for.h"

namespace {

// A view whose jobs report the state they started from; the first job waits
// until the test lets it finish, so what is asked meanwhile piles up.
struct View {
  explicit View(QObject* owner)
      : worker(
            owner,
            [this]() -> std::optional<LatestOnWorker<int>::Job> {
              ++started;
              if (state < 0) return std::nullopt;
              return [gate = gate, s = state] {
                while (!gate->load()) {
                }
                return s;
              };
            },
            [this](int result) { landed.push_back(result); }) {}

  int state = 0;
  int started = 0;
  std::vector<int> landed;
  std::shared_ptr<std::atomic<bool>> gate = std::make_shared<std::atomic<bool>>(false);
  LatestOnWorker<int> worker;
};

// Asked three times while the first job runs: one more job, from the state
// at the time it starts, and only its result lands.
TEST(LatestOnWorker, RunsOneJobAtATimeAndLandsTheLatestOnly) {
  QObject owner;
  View view(&owner);
  view.state = 1;
  view.worker.want();
  EXPECT_TRUE(view.worker.running());
  for (int s : {2, 3, 4}) {
    view.state = s;
    view.worker.want();
  }
  EXPECT_EQ(view.started, 1);
  view.gate->store(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return !view.worker.running(); }));
  EXPECT_EQ(view.started, 2);
  EXPECT_EQ(view.landed, std::vector<int>{4});
}

// A deferred ask starts once, after the turn, from the last state.
TEST(LatestOnWorker, DeferredAsksInOneTurnStartOneJob) {
  QObject owner;
  View view(&owner);
  view.gate->store(true);
  view.state = 1;
  view.worker.want(true);
  view.state = 2;
  view.worker.want(true);
  EXPECT_EQ(view.started, 0);
  ASSERT_TRUE(mwtest::waitFor([&] { return !view.landed.empty(); }));
  EXPECT_EQ(view.started, 1);
  EXPECT_EQ(view.landed, std::vector<int>{2});
}

// Nothing lands once the view stopped asking, nor when there is nothing to
// run; the view then asks again as if nothing had run.
TEST(LatestOnWorker, DropsWhatLandsAfterDropAndRunsNothingForNoJob) {
  QObject owner;
  View view(&owner);
  view.state = 1;
  view.worker.want();
  view.worker.drop();
  EXPECT_FALSE(view.worker.running());
  view.gate->store(true);
  QThreadPool::globalInstance()->waitForDone();
  mwtest::drainQueued();
  EXPECT_TRUE(view.landed.empty());

  view.state = -1;
  view.worker.want();
  EXPECT_FALSE(view.worker.running());
  view.state = 5;
  view.worker.want();
  ASSERT_TRUE(mwtest::waitForEq([&] { return view.landed; }, std::vector<int>{5}));
}

// A view gone before its job lands is never called back.
TEST(LatestOnWorker, LandsNothingOnAViewThatIsGone) {
  auto owner = std::make_unique<QObject>();
  auto landed = std::make_shared<int>(0);
  auto gate = std::make_shared<std::atomic<bool>>(false);
  auto worker = std::make_unique<LatestOnWorker<int>>(
      owner.get(),
      [gate]() -> std::optional<LatestOnWorker<int>::Job> {
        return [gate] {
          while (!gate->load()) {
          }
          return 1;
        };
      },
      [landed](int) { ++*landed; });
  worker->want();
  owner.reset();
  worker.reset();
  gate->store(true);
  QThreadPool::globalInstance()->waitForDone();
  mwtest::drainQueued();
  EXPECT_EQ(*landed, 0);
}

}  // namespace
