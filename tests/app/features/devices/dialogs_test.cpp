/*
 * Checks renaming a device and adding one, against a fake repository that records each call and
 * can fail or hold it. For a rename, renameDevice opens a dialog on the navigator stack and waits;
 * the test plays the user by popping the stack with an answer, then awaits the flow and reads the
 * recorded calls. The add-device tests drive the dialog's model directly. The clock and the snack
 * bar are process-wide, so each test sets them up first and releases them afterwards.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "devices_fixture.h"
#include "fake_shell.h"
#include "features/devices/add_device_dialog_model.h"
#include "features/devices/rename_device_dialog_model.h"
#include "l10n/app_language.h"
#include "ui/feedback.h"
#include "ui/mw_format.h"
#include "wait_for.h"

using namespace devices_fixture;
using namespace std::chrono_literals;

namespace {

class Dialogs : public ::testing::Test {
 protected:
  // Feedback outlives a test, so a snack left by an earlier one is hidden here; otherwise a check
  // for an error could pass on old state.
  void SetUp() override {
    MwFormat::instance()->setNow(kNow);
    Feedback::instance()->attachMessenger(&messenger);
    Feedback::instance()->hideSnack();
  }
  // The messenger is a member and dies with the fixture, so it is detached while it still exists.
  void TearDown() override {
    Feedback::instance()->detachMessenger(&messenger);
    MwFormat::instance()->resetNow();
  }
  // Renames `device` and closes the dialog with `answer` (none: dismissed).
  void renameWith(PruvelStore& store, const Device& device, std::optional<QVariant> answer,
                  QObject* context) {
    // The order matters: the flow waits for the dialog, so awaiting it before the pop would never
    // finish. A dismissal is an invalid QVariant. A failed ASSERT leaves only this helper, not the
    // test that called it.
    auto running = renameDevice(context, &store, device);
    ASSERT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.top().name, "RenameDeviceDialog");
    EXPECT_EQ(stack.top().arguments.value("name"), device.name());
    stack.pop(answer.value_or(QVariant()));
    mwtest::await(std::move(running));
  }

  NavigatorStack stack;
  QObject messenger;
};

TEST_F(Dialogs, RenameSendsTheTrimmedNameOnlyWhenItChanged) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  // A copy, so each rename below starts from the name "desk" whatever the store holds by then.
  const Device desk = *store->deviceById(QStringLiteral("d-desk"));
  QObject context;

  // Dismissed, the same name once trimmed, and nothing left once trimmed: none of them may reach
  // the server.
  const std::optional<QVariant> unchanged[] = {std::nullopt, QVariant(QStringLiteral(" desk ")),
                                               QVariant(QStringLiteral("   "))};
  for (const auto& answer : unchanged) renameWith(*store, desk, answer, &context);
  EXPECT_EQ(repo->count("updateDevice"), 0);

  renameWith(*store, desk, QVariant(QStringLiteral("  Office PC ")), &context);
  ASSERT_EQ(repo->count("updateDevice"), 1);
  EXPECT_EQ(repo->last("updateDevice")->args, (QStringList{"d-desk", R"({"name":"Office PC"})"}));
  EXPECT_FALSE(Feedback::instance()->snackShown());

  // "Desk" differs from "desk" only in case and still counts as a change. The failed call is
  // recorded too, which takes the count from 1 to 2.
  repo->fail("updateDevice", "conflict");
  renameWith(*store, desk, QVariant(QStringLiteral("Desk")), &context);
  EXPECT_EQ(repo->count("updateDevice"), 2);
  EXPECT_TRUE(Feedback::instance()->snackError());
}

// The dialog outlives the screen that opened it when the window crosses
// 900 px: the name typed in it is sent all the same, and its failure still
// shows; with the session gone nothing is.
TEST_F(Dialogs, RenameOutlivesTheScreenThatOpenedIt) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  auto context = std::make_unique<QObject>();
  auto running =
      renameDevice(context.get(), store.get(), *store->deviceById(QStringLiteral("d-desk")));
  // The context goes while the dialog is open, before the answer arrives.
  context.reset();
  repo->fail("updateDevice", "conflict");
  stack.pop(QStringLiteral("Office"));
  mwtest::await(std::move(running));
  EXPECT_EQ(repo->count("updateDevice"), 1);
  EXPECT_EQ(repo->last("updateDevice")->args, (QStringList{"d-desk", R"({"name":"Office"})"}));
  EXPECT_TRUE(Feedback::instance()->snackError());

  QObject caller;
  auto gone = renameDevice(&caller, store.get(), *store->deviceById(QStringLiteral("d-desk")));
  // Here the caller lives on and the store goes, so the count staying at 1 comes from the missing
  // store alone.
  store.reset();
  stack.pop(QStringLiteral("Office 2"));
  mwtest::await(std::move(gone));
  EXPECT_EQ(repo->count("updateDevice"), 1);
}

// The limit is 63 characters unless the current name is longer: one of 70 raises it to 70, so the
// existing name still fits the field.
TEST_F(Dialogs, RenameHintShowsTheLabelUnderTheFixedSuffix) {
  RenameDeviceDialogModel model;
  model.setName(QStringLiteral("desk"));
  EXPECT_EQ(model.text(), "desk");
  EXPECT_EQ(model.maximumLength(), 63);
  model.setText(QStringLiteral(" Office PC "));
  EXPECT_EQ(plain(model.hint()), "Other devices reach it by name: office-pc.pruvel");
  model.setText(QString::fromUtf8("مكتبي"));
  EXPECT_EQ(model.hint(), QString());
  model.setName(QString(70, QLatin1Char('n')));
  EXPECT_EQ(model.maximumLength(), 70);
}

TEST_F(Dialogs, AddDeviceShowsACommandThatRunsWhenPasted) {
  // Plain values stay bare; a space or a quote puts the value in single quotes. A quote inside
  // closes the string, adds an escaped quote and opens it again, so k' becomes 'k'\'' and the rest
  // follows as plain text.
  EXPECT_EQ(addDeviceCommand("https://fake.test", "mw-key-123"),
            "marrowind up --server https://fake.test --auth-key mw-key-123");
  EXPECT_EQ(addDeviceCommand("https://fake.test/a b", "k';rm -rf ~"),
            R"(marrowind up --server 'https://fake.test/a b' --auth-key 'k'\'';rm -rf ~')");

  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  repo->answer("createAuthKey",
               AuthKey::fromJson({{"key", "mw-key-123"}, {"expires_at", iso(kNow.addSecs(3600))}}));
  // Holding the reply keeps the model busy, so the second create() must be ignored: one call,
  // asking for 3600 seconds.
  repo->hold = true;
  AddDeviceDialogModel model;
  model.setStore(store.get());
  model.create();
  model.create();
  EXPECT_TRUE(model.busy());
  EXPECT_EQ(repo->count("createAuthKey"), 1);
  EXPECT_EQ(repo->last("createAuthKey")->args, QStringList{"3600"});
  repo->hold = false;
  repo->release();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }));
  ASSERT_TRUE(model.hasKey());
  EXPECT_EQ(model.command(), "marrowind up --server https://fake.test --auth-key mw-key-123");
  EXPECT_EQ(model.expiryText(), QString::fromUtf8("Shown once · expires in 1 h"));
  // With a key already shown, another create() asks for nothing.
  model.create();
  EXPECT_EQ(repo->count("createAuthKey"), 1);
}

TEST_F(Dialogs, AddDeviceTreatsAFailureOrAnEmptyKeyAsNoKey) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  AddDeviceDialogModel model;
  model.setStore(store.get());

  repo->answer("createAuthKey", AuthKey::fromJson({{"key", ""}}));
  model.create();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }));
  EXPECT_FALSE(model.hasKey());
  EXPECT_TRUE(Feedback::instance()->snackError());
  EXPECT_EQ(Feedback::instance()->snackText(), "Something went wrong");

  // Clears the first error, so the next check can only pass on a new one.
  Feedback::instance()->hideSnack();
  repo->fail("createAuthKey", "network");
  model.create();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }));
  EXPECT_FALSE(model.hasKey());
  EXPECT_TRUE(Feedback::instance()->snackError());

  // A key without an expiry reads "never"; closing mid-request drops it.
  repo->answer("createAuthKey", AuthKey::fromJson({{"key", "k2"}}));
  model.create();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }));
  EXPECT_EQ(model.expiryText(), QString::fromUtf8("Shown once · expires never"));

  Feedback::instance()->hideSnack();
  repo->hold = true;
  // A fresh model is needed, as the first now has a key and would send no request. It is destroyed
  // while its request is held, and only then is the reply let go.
  auto closing = std::make_unique<AddDeviceDialogModel>();
  closing->setStore(store.get());
  closing->create();
  closing.reset();
  repo->hold = false;
  repo->release();
  mwtest::drainQueued();  // the dropped answer has nowhere to go
  EXPECT_FALSE(Feedback::instance()->snackShown());
}

}  // namespace
