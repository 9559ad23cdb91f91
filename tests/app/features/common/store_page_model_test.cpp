/*
 * Checks the base that pages share: when it rebuilds, and how it runs requests under a busy key. A
 * counting subclass shows the rebuilds, and a delay released by hand keeps a request running while
 * the test looks at the page. Two separate stores let a test swap one for the other and see which
 * of them the page still follows.
 */
#include "features/common/store_page_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <chrono>
#include <memory>

#include "core/local/mock_local_node.h"
#include "l10n/app_language.h"
#include "quick_harness.h"
#include "state/fake_pruvel_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "ui/feedback.h"

using namespace std::chrono_literals;

namespace {

// Counts what the base asks of a page.
class CountingPage : public RequestPageModel {
 public:
  using RequestPageModel::runBusy;
  int rebuilds = 0;

 protected:
  void rebuild() override {
    ++rebuilds;
    RequestPageModel::rebuild();
  }
};

// Each store gets a repository, local node and preferences of its own, so a signal from one never
// comes from shared data.
std::unique_ptr<PruvelStore> makeStore() {
  return std::make_unique<PruvelStore>(std::make_unique<MockLocalNode>(), 0ms,
                                       std::make_shared<FakePruvelRepository>(), "srv",
                                       SettingsStore(std::make_shared<MemoryPreferencesStore>()));
}

class StorePageModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuickHarness::ensureApp();
    AppLanguage::instance()->reset();
    Feedback::instance()->attachMessenger(&messenger);
  }
  void TearDown() override {
    // Resets the singleton before the messenger, a member of this fixture, is destroyed.
    Feedback::instance()->reset();
    AppLanguage::instance()->reset();
  }

  QObject messenger;
  std::unique_ptr<PruvelStore> first = makeStore();
  std::unique_ptr<PruvelStore> second = makeStore();
};

TEST_F(StorePageModelTest, FollowsOnlyTheStoreItHoldsAndTheLanguage) {
  CountingPage page;
  QSignalSpy changed(&page, &StorePageModel::changed);
  page.setStore(first.get());
  EXPECT_EQ(page.rebuilds, 1);
  page.setStore(first.get());  // the same store: nothing to do
  EXPECT_EQ(page.rebuilds, 1);

  page.setStore(second.get());
  EXPECT_EQ(page.rebuilds, 2);
  Q_EMIT first->changed();  // the old store no longer reaches the page
  EXPECT_EQ(page.rebuilds, 2);
  Q_EMIT second->changed();
  EXPECT_EQ(page.rebuilds, 3);

  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(page.rebuilds, 4);
  // One for each rebuild: the first store, the second store, the second store's signal and the
  // language.
  EXPECT_EQ(changed.count(), 4);

  // A store that goes away leaves the page without one.
  second.reset();
  EXPECT_EQ(page.store(), nullptr);
  // Nothing is left to let go of, so this causes no rebuild and the count stays at 4.
  page.setStore(nullptr);
  EXPECT_EQ(page.rebuilds, 4);
}

TEST_F(StorePageModelTest, RequestsRunOneAtATimeUnderTheirKey) {
  ManualDelay delay;
  int runs = 0;
  // A plain function that returns a task, so runs goes up the moment it is called. A request that
  // is turned down leaves the count as it was.
  const auto action = [&]() -> QCoro::Task<> {
    ++runs;
    return delay.function()(1ms);
  };
  CountingPage page;
  // Without a store the action is not even called, and no key is set.
  auto withoutStore = page.runBusy(QStringLiteral("accept:a"), action);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(page.busy());

  page.setStore(first.get());
  auto running = page.runBusy(BusyState::keyOf("accept", "a"), action);
  EXPECT_EQ(page.busyKey(), QStringLiteral("accept:a"));
  // Turned down although its key differs: one running request blocks the whole page, not only its
  // own control.
  auto refused = page.runBusy(QStringLiteral("decline:b"), action);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(page.busyKey(), QStringLiteral("accept:a"));
  // Only the control of the request that runs shows it.
  EXPECT_TRUE(page.isBusy("accept", "a"));
  EXPECT_FALSE(page.isBusy("accept", "b"));
  EXPECT_FALSE(page.isBusy("decline", "a"));
  // The bare name does not match a key that carries an id.
  EXPECT_FALSE(page.isBusy("accept"));

  delay.release();
  EXPECT_FALSE(page.busy());
  EXPECT_TRUE(page.busyKey().isEmpty());
  EXPECT_FALSE(page.isBusy("accept", "a"));
  // A page-wide request has no key.
  auto restoring = page.runBusy(BusyState::keyOf("restore"), action);
  EXPECT_TRUE(page.isBusy("restore"));
  EXPECT_FALSE(page.isBusy("restore", "a"));
  delay.release();
}

TEST_F(StorePageModelTest, ARequestThatEndsAfterItsPageIsGoneTouchesNothing) {
  ManualDelay delay;
  auto page = std::make_unique<CountingPage>();
  page->setStore(first.get());
  // The task is held outside the page, so it is still waiting when the page is deleted.
  auto running = page->runBusy(QStringLiteral("revoke:s1"),
                               [&]() -> QCoro::Task<> { return delay.function()(1ms); });
  ASSERT_TRUE(page->busy());
  page.reset();
  delay.release();  // would write the busy key of a deleted page
  EXPECT_EQ(delay.waiting(), 0);
}

}  // namespace
