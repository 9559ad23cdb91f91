/*
 * Runs the ping and copy actions against a mock node and an in-memory store, and reads the outcome
 * from the snack text that the shared Feedback instance holds. Each action is a coroutine given a
 * view: the tests start it, sometimes destroy the view midway, then await it. What is shown
 * afterwards depends on whether that view still lives.
 */
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

#include "core/local/mock_local_node.h"
#include "features/common/common_views.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"

namespace {

// A messenger is attached, so snacks are recorded.
class CommonActionsTest : public ::testing::Test {
 protected:
  // Feedback and AppLanguage are shared by the process, so the language is pinned for the literal
  // texts below and a snack left by an earlier test is hidden.
  void SetUp() override {
    QuickHarness::ensureApp();
    AppLanguage::instance()->setChosenCode("en");
    Feedback::instance()->attachMessenger(&messenger);
    Feedback::instance()->hideSnack();
  }
  // The messenger is a member of the fixture and dies with it, so the shared Feedback must drop it
  // first.
  void TearDown() override { Feedback::instance()->detachMessenger(&messenger); }

  QString snack() const { return Feedback::instance()->snackText(); }

  QObject messenger;
  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  PruvelStore store{std::make_unique<MockLocalNode>(), std::chrono::milliseconds(0), repo, "srv",
                    SettingsStore(std::make_shared<MemoryPreferencesStore>())};
  Device nas = Device::fromJson({{"id", "d1"}, {"name", "nas-01"}, {"online", false}});
};

TEST_F(CommonActionsTest, APingWithoutAnAnswerShowsAnErrorSnack) {
  auto view = std::make_unique<QObject>();
  auto running = mw::common::pingDevice(view.get(), &store, nas);
  EXPECT_EQ(snack(), "Pinging…");
  mwtest::await(std::move(running));
  EXPECT_EQ(snack(), "\u2066nas-01\u2069 didn’t answer");
  EXPECT_TRUE(Feedback::instance()->snackError());
}

TEST_F(CommonActionsTest, APingWhoseViewClosedWhileWaitingShowsNoResult) {
  auto view = std::make_unique<QObject>();
  auto running = mw::common::pingDevice(view.get(), &store, nas);
  // The action has already shown its first snack and is now suspended; its result must not replace
  // that text.
  view.reset();
  mwtest::await(std::move(running));
  EXPECT_EQ(snack(), "Pinging…");
}

TEST_F(CommonActionsTest, CopyingPutsTheTextOnTheClipboardAndSaysSoWhileTheViewLives) {
  auto view = std::make_unique<QObject>();
  mwtest::await(mw::common::copyToClipboard(view.get(), "100.64.0.7"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "100.64.0.7");
  EXPECT_EQ(snack(), "Copied \u2066100.64.0.7\u2069");

  Feedback::instance()->hideSnack();
  const QString before = snack();
  // With a null view the clipboard is still written, but the snack text stays as it was.
  mwtest::await(mw::common::copyToClipboard(nullptr, "fd7a::1"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "fd7a::1");
  EXPECT_EQ(snack(), before);
}

}  // namespace
