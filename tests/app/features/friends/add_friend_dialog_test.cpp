/*
 * Drives the add friend dialog's model over a fake repository through blank input, a sent request,
 * a refusal and a retry held midway, then submits through the real QML view with the Enter key.
 * Results are read from the model, the calls the repository recorded and the shared Feedback
 * snack.
 */
#include "features/friends/add_friend_dialog_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/local/mock_local_node.h"
#include "core/navigation/navigator.h"
#include "qt_test_support.h"
#include "screen_test.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "ui/feedback.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace {

class AddFriendDialog : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Feedback::instance()->attachMessenger(&messenger);
    store = std::make_unique<PruvelStore>(std::make_unique<MockLocalNode>(), 0ms, repo,
                                          QStringLiteral("https://fake.test"),
                                          SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                                          [] { return std::optional<QString>(); });
    mwtest::await(store->start());
    model.setStore(store.get());
  }
  void TearDown() override {
    // The model is a fixture member and outlives the store reset below, so it drops its raw
    // pointer first.
    model.setStore(nullptr);
    store.reset();
    ScreenTest::TearDown();
  }

  QObject messenger;
  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  std::unique_ptr<PruvelStore> store;
  AddFriendDialogModel model;
};

TEST_F(AddFriendDialog, BlankInputIsRequiredAndSendsNothing) {
  for (const char* text : {"", "   ", "\t\n"}) {
    mwtest::await(model.submitTask(QString::fromUtf8(text)));
    EXPECT_EQ(model.queryError(), "Required");
  }
  // Counted after all three submits, so none of them reached the repository.
  EXPECT_EQ(repo->count("sendFriendRequest"), 0);
}

TEST_F(AddFriendDialog, SendsTrimmedThenClosesBeforeTheSnack) {
  repo->answer(
      "sendFriendRequest",
      FriendRequest::fromJson(
          {{"id", "q1"}, {"to", {{"id", "u2"}, {"username", "bob"}, {"display_name", "  "}}}}));
  QSignalSpy closed(&model, &AddFriendDialogModel::closeRequested);
  bool snackBeforeClose = false;
  // Samples the snack at the moment the signal fires, because the end state alone cannot show the
  // order. The flag starts false, so it is the single signal counted below that proves the check
  // ran.
  QObject::connect(&model, &AddFriendDialogModel::closeRequested,
                   [&] { snackBeforeClose = Feedback::instance()->snackShown(); });
  mwtest::await(model.submitTask(QStringLiteral("  bob@example.org ")));
  EXPECT_EQ(repo->last("sendFriendRequest")->args, QStringList{"bob@example.org"});
  EXPECT_EQ(closed.size(), 1);
  EXPECT_FALSE(snackBeforeClose);
  // A blank display name falls back to the user name.
  EXPECT_EQ(Feedback::instance()->snackText(), "Request sent to \u2068bob\u2069");
  EXPECT_FALSE(model.busy());
}

TEST_F(AddFriendDialog, ARefusalStaysInsideTheDialog) {
  repo->failWith("sendFriendRequest",
                 ApiException(QStringLiteral("not_found"), QStringLiteral("No such user.")));
  QSignalSpy closed(&model, &AddFriendDialogModel::closeRequested);
  mwtest::await(model.submitTask(QStringLiteral("ghost")));
  EXPECT_EQ(model.errorText(), "No such user.");
  EXPECT_EQ(closed.size(), 0);
  EXPECT_FALSE(model.busy());
  EXPECT_FALSE(Feedback::instance()->snackShown());
  // The next try clears the old sentence while it runs.
  repo->hold = true;
  // With hold set the fake keeps this request pending, so the busy flag and the cleared error can
  // be read midway.
  auto again = model.submitTask(QStringLiteral("ghost"));
  EXPECT_TRUE(model.busy());
  EXPECT_TRUE(model.errorText().isEmpty());
  repo->hold = false;
  // The held call is released before the await, which would otherwise wait on a request that
  // cannot finish.
  repo->release();
  mwtest::await(std::move(again));
}

// Enter in the field submits like the button, through the real view.
TEST_F(AddFriendDialog, EnterInTheFieldSubmits) {
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Friends
    Item { width: 800; height: 600; AddFriendDialog { anchors.centerIn: parent } }
  )");
  ASSERT_NE(root, nullptr);
  QQuickItem* dialog = harness().find("addFriendDialog");
  ASSERT_NE(dialog, nullptr);
  // The view works through its own model, so the store is bound to the dialog and the fixture's
  // model plays no part here.
  dialog->setProperty("store", QVariant::fromValue(store.get()));
  QQuickItem* field = harness().find("friendQuery");
  ASSERT_NE(field, nullptr);
  field->setProperty("text", QStringLiteral(" carol "));
  QQuickItem* input = harness().find("input");
  ASSERT_NE(input, nullptr);
  // Key events go to the window's focus item, so the inner input needs focus although the text was
  // set on the outer field.
  input->forceActiveFocus();
  QTest::keyClick(harness().window(), Qt::Key_Return);
  // The request may start after the key click returns; waiting for a recorded call also keeps the
  // next line from dereferencing null.
  ASSERT_TRUE(mwtest::waitFor([&] { return repo->last("sendFriendRequest") != nullptr; }));
  EXPECT_EQ(repo->last("sendFriendRequest")->args, QStringList{"carol"});
}

}  // namespace
