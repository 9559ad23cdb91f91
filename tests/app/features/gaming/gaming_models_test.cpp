/*
 * Tests the models behind the gaming screens without their QML: the create and invite dialogs, the
 * desktop page, the phone tab and the phone's room page. Each test builds a started world from the
 * fixture, gives its store to a model, calls what a tap would call and then reads the model's
 * lists and texts, the requests the fake repository recorded, the shell's calls or the snack.
 * Answers arrive through coroutines and the event loop, so results are waited for. Where nothing
 * should happen, queued work is run first. The last test swaps the fake repository for the real
 * one and checks the request body at a local server.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include "core/data/api_repository.h"
#include "fake_control_server/fake_control_server.h"
#include "fake_shell.h"
#include "features/gaming/create_room_dialog_model.h"
#include "features/gaming/desktop_gaming_screen_model.h"
#include "features/gaming/gaming_lists.h"
#include "features/gaming/invite_dialog_model.h"
#include "features/gaming/mobile_gaming_tab_model.h"
#include "features/gaming/mobile_room_screen_model.h"
#include "gaming_fixture.h"
#include "screen_test.h"
#include "ui/feedback.h"
#include "wait_for.h"

using namespace gamingfx;
using namespace std::chrono_literals;

namespace {

// A scan that ends when the test says so.
struct FakeScanner {
  // When no result is set the scan ends with an empty list, which is different from failing by an
  // exception.
  std::optional<QList<InstalledGame>> result;
  bool fail = false;
  bool ended = false;
  // The returned function points back to this object, so the scanner has to stay in place and
  // outlive the scan. The tests declare it before the model for that reason.
  CreateRoomDialogModel::Scanner function() {
    return [this]() -> QCoro::Task<QList<InstalledGame>> {
      while (!ended) co_await QCoro::sleepFor(5ms);
      if (fail) throw std::runtime_error("scan failed");
      co_return result.value_or(QList<InstalledGame>());
    };
  }
};

// Adds a messenger to the common screen setup, since the models report through the one shared
// Feedback object.
class GamingModelsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Feedback::instance()->attachMessenger(&messenger);
  }
  void TearDown() override {
    // Feedback is shared by all tests in the process; the reset drops the snack and the messenger
    // before this fixture's messenger goes away.
    Feedback::instance()->reset();
    ScreenTest::TearDown();
  }
  QObject messenger;
};

// The value of `role` in the row keyed `key`.
QVariant at(const KeyedListModel* model, const QString& key, const char* role) {
  // Rows are found by key and not by position, so a test does not depend on the order unless it
  // checks the keys.
  return model->value(model->indexOf(key), QString::fromLatin1(role));
}

// Gives the keys in row order, so one comparison covers which rows there are and how they are
// sorted.
QStringList keys(const KeyedListModel* model) {
  QStringList out;
  for (int i = 0; i < model->count(); ++i) out << model->keyAt(i);
  return out;
}

// Every change a list model tells its views of.
struct Changes {
  // All five kinds of notice are added into one count, so zero means that a view was told nothing
  // at all. The connections hold this object's address, so it must be neither copied nor moved
  // while the model can still emit.
  explicit Changes(QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { ++count; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [this] { ++count; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this] { ++count; });
    QObject::connect(model, &QAbstractItemModel::rowsMoved, [this] { ++count; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++count; });
  }
  int count = 0;
};

TEST_F(GamingModelsTest, CreateRoomScanFillsTheChipsAndInstalledProfilesLeaveOtherGames) {
  // Two profiles with opposite LAN flags: "cs2" is off and will be found by the scan, "mc" is on
  // and will not.
  World w = world({.games = {profile("cs2", "CS2", false), profile("mc", "Minecraft", true)}});
  FakeScanner scan;
  scan.result =
      QList<InstalledGame>{InstalledGame("Counter-Strike 2", "steam", QStringLiteral("cs2"))};
  CreateRoomDialogModel model;
  model.setScanner(scan.function());
  model.setStore(w.store.get());
  model.begin();
  // The scan cannot end before the flag is set, so this state is certain to be seen and does not
  // depend on speed.
  EXPECT_TRUE(model.scanning());
  scan.ended = true;
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.scanning(); }));
  // Installed games are keyed by their position, "0" for the first, because a found program need
  // not have a profile. "cs2" is shown here and so is left out of the other games.
  ASSERT_EQ(keys(model.installed()), QStringList{"0"});
  EXPECT_EQ(at(model.installed(), "0", "label").toString(),
            QString::fromUtf8("Counter-Strike 2 · Steam"));
  EXPECT_EQ(keys(model.others()), QStringList{"mc"});

  // The installed chip picks its profile; the profile's LAN flag is the default.
  model.chooseInstalled(0);
  EXPECT_TRUE(at(model.installed(), "0", "selected").toBool());
  EXPECT_FALSE(model.lanEmulation());
  EXPECT_TRUE(model.canCreate());
  model.chooseProfile("mc");
  EXPECT_TRUE(at(model.others(), "mc", "selected").toBool());
  // The two lists hold one choice between them: choosing in one must clear the mark in the other.
  EXPECT_FALSE(at(model.installed(), "0", "selected").toBool());
  EXPECT_TRUE(model.lanEmulation());
  EXPECT_EQ(model.roomNameHint(), "Minecraft");
  model.toggleLan();
  EXPECT_FALSE(model.lanEmulation());
  // A new choice drops the manual toggle.
  model.chooseProfile("mc");
  EXPECT_TRUE(model.lanEmulation());
}

TEST_F(GamingModelsTest, CreateRoomFailedScanShowsNoGamesAndAPickedProgramBecomesTheGame) {
  World w = world({});
  FakeScanner scan;
  // The scan is set to fail at once. The failure must end as an empty result with a note, not as a
  // dialog that scans for ever.
  scan.fail = true;
  scan.ended = true;
  CreateRoomDialogModel model;
  model.setScanner(scan.function());
  // The picker is replaced by one that answers straight away, so no file dialog is needed.
  model.setProgramPicker([]() -> QCoro::Task<std::optional<QString>> {
    co_return QStringLiteral("/games/star_rush-deluxe.exe");
  });
  model.setStore(w.store.get());
  model.begin();
  EXPECT_TRUE(mwtest::waitFor([&] { return model.noGamesFound(); }));

  model.chooseProgram();
  ASSERT_TRUE(mwtest::waitFor([&] { return model.customChosen(); }));
  // The picked program is added as a chip of its own and selected, though the scan found nothing.
  ASSERT_EQ(model.installed()->count(), 1);
  EXPECT_TRUE(at(model.installed(), "0", "selected").toBool());
  // The name is made from the file name: the folder and ".exe" go, the underscore and the hyphen
  // become spaces, and each word gets a capital. "star_rush-deluxe" becomes "Star Rush Deluxe".
  EXPECT_EQ(model.gameName(), "Star Rush Deluxe");
  // A picked program has no profile to take a default from, and LAN is on for it.
  EXPECT_TRUE(model.lanEmulation());
  EXPECT_TRUE(model.canCreate());
  // Spaces alone count as no name, so the room cannot be created even though a game is still
  // chosen.
  model.setGameName("   ");
  EXPECT_FALSE(model.canCreate());
}

// Without a picker of its own the model asks the page for its file dialog
// and takes the dialog's answer: only a local file becomes the program.
TEST_F(GamingModelsTest, CreateRoomAsksThePageForAProgramAndTakesOnlyALocalFile) {
  struct Case {
    const char* what;
    std::optional<QUrl> chosen;  // none: the dialog was cancelled
    QString game;                // empty: nothing picked
  };
  const Case cases[] = {
      {"a local file", QUrl::fromLocalFile("/games/star_rush.exe"), "Star Rush"},
      {"cancelled", std::nullopt, ""},
      {"no file", QUrl(), ""},
      {"a remote file", QUrl("https://example.com/rush.exe"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w = world({});
    CreateRoomDialogModel model;
    model.setStore(w.store.get());
    QSignalSpy changed(&model, &CreateRoomDialogModel::changed);
    // No picker is set, so the call only raises a flag and signals once; the page is expected to
    // open its dialog and report back with one of the two calls below.
    model.chooseProgram();
    EXPECT_TRUE(model.picking());
    EXPECT_EQ(changed.size(), 1);
    // The dialog is modal: asking again while it is open changes nothing.
    model.chooseProgram();
    EXPECT_EQ(changed.size(), 1);

    // Both endings must clear the picking flag. An empty or a remote address comes through the
    // same call as a good file and is turned away there.
    if (c.chosen)
      model.programFileChosen(*c.chosen);
    else
      model.programPickClosed();
    EXPECT_FALSE(model.picking());
    // An empty expected game stands for nothing picked, and the flag, the name and the number of
    // chips must all agree on it.
    EXPECT_EQ(model.customChosen(), !c.game.isEmpty());
    EXPECT_EQ(model.gameName(), c.game);
    EXPECT_EQ(model.installed()->count(), c.game.isEmpty() ? 0 : 1);

    // A late second answer, with no pick open, is dropped.
    model.programFileChosen(QUrl::fromLocalFile("/games/late.exe"));
    EXPECT_EQ(model.installed()->count(), c.game.isEmpty() ? 0 : 1);
  }
}

TEST_F(GamingModelsTest, CreateRoomNeedsThisDevice) {
  // A game is available and chosen, so the missing device is the only thing left that can stop the
  // room.
  World w = world({.games = {profile("cs2", "CS2", false)}, .thisDevice = std::nullopt});
  CreateRoomDialogModel model;
  model.setStore(w.store.get());
  model.chooseProfile("cs2");
  EXPECT_FALSE(model.hostKnown());
  EXPECT_FALSE(model.canCreate());
  EXPECT_EQ(model.hostLine(),
            "Choose this device in Settings first, so the room knows where it runs.");
  // The button's state alone is not trusted to stop a room: the call itself checks again and
  // returns without a request.
  model.create();  // refused before anything is sent
  EXPECT_EQ(w.repo->count("createRoom"), 0);
}

TEST_F(GamingModelsTest, CreateRoomSendsTheCustomGameAndOpensTheRoom) {
  World w = world({.friends = {friendJson("u2", "mira", true), friendJson("u3", "tarek", true)}});
  w.repo->answer("createRoom", room());
  CreateRoomDialogModel model;
  model.setStore(w.store.get());
  QSignalSpy closed(&model, &CreateRoomDialogModel::closeRequested);
  HubShell shell;
  // The chosen path is handed over directly, which skips the dialog and yields the custom game
  // "Rush".
  model.programPicked("/games/rush.exe");
  EXPECT_EQ(model.hostLine(), QString::fromUtf8("Hosted on this device: \u2066desk\u2069"));
  // The friends are ticked in the opposite order of the list, so the request can show that the
  // order of ticking is kept.
  model.toggleInvite("u3");
  model.toggleInvite("u2");
  EXPECT_TRUE(at(model.friends(), "u3", "selected").toBool());
  // The first entry is well formed and the second is a range without an end; one bad entry must
  // hold back the whole request.
  model.setPorts("7777/udp, 80-");
  model.create();
  // A bad ports text sends nothing and says how to write them.
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.portError(); },
                                QStringLiteral("Write ports like 7777/udp, 25565 or 27015-27030")));
  EXPECT_EQ(w.repo->count("createRoom"), 0);
  // A refused text must not leave the dialog busy, or it could not be corrected and sent again.
  EXPECT_FALSE(model.busy());

  model.setPorts("7777/udp, 25565");
  // The call is held so that the busy state can be seen; while it lasts a second create is ruled
  // out.
  w.repo->hold = true;
  model.create();
  EXPECT_TRUE(model.busy());
  EXPECT_FALSE(model.canCreate());
  w.repo->hold = false;
  w.repo->release();
  ASSERT_TRUE(mwtest::waitForEq([&] { return closed.size(); }, 1));
  ASSERT_EQ(w.repo->count("createRoom"), 1);
  // The arguments in order are the room name, left empty here, the game id "custom", the host
  // device, the custom game's name, the LAN setting and the invited friends. With a custom game
  // the name travels beside the fixed id.
  EXPECT_EQ(w.repo->last("createRoom")->args,
            (QStringList{"", "custom", "d1", "Rush", "lan", "u3,u2"}));
  EXPECT_TRUE(model.portError().isEmpty());
  // The room is opened with the id from the answer, as the dialog itself could not know it.
  EXPECT_EQ(shell.calls, QStringList{"openRoom r1"});
}

TEST_F(GamingModelsTest, CreateRoomFailureKeepsTheDialogAndShowsTheError) {
  World w = world({.games = {profile("cs2", "CS2", false)}});
  // The request fails after it was sent, unlike the bad ports text, so this checks the way back
  // from the server's side.
  w.repo->fail("createRoom", "network");
  CreateRoomDialogModel model;
  model.setStore(w.store.get());
  QSignalSpy closed(&model, &CreateRoomDialogModel::closeRequested);
  HubShell shell;
  model.chooseProfile("cs2");
  model.setRoomName("Night");
  model.create();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }));
  // Closing and opening the room belong to success alone. What was typed stays, so creating can be
  // tried again at once.
  EXPECT_EQ(closed.size(), 0);
  EXPECT_TRUE(shell.calls.isEmpty());
  EXPECT_TRUE(model.canCreate());
  EXPECT_TRUE(Feedback::instance()->snackError());
  EXPECT_EQ(w.repo->last("createRoom")->args.first(), "Night");
}

TEST_F(GamingModelsTest, InviteOffersNonMembersAndSendsOnceTheStillOpenTicks) {
  // Mira is a member of the room already, lena is offline and sami is online, which covers the
  // three kinds of friend that the list has to tell apart.
  World w = world({.friends = {friendJson("u2", "mira", true), friendJson("u4", "lena", false),
                               friendJson("u5", "sami", true)},
                   .mine = json::array({roomJson()})});
  InviteDialogModel model;
  model.setStore(w.store.get());
  model.setRoomId("r1");
  QSignalSpy done(&model, &InviteDialogModel::closeRequested);
  EXPECT_EQ(model.title(), "Invite to Friday LAN");
  // Being offline does not rule a friend out; only being in the room does, so lena stays.
  EXPECT_EQ(keys(model.candidates()), (QStringList{"u4", "u5"}));  // mira is a member
  EXPECT_FALSE(model.canInvite());
  // Two toggles cancel each other out, and with no tick left there is nothing to send.
  model.toggle("u5");
  model.toggle("u5");
  EXPECT_FALSE(model.canInvite());
  model.toggle("u5");
  EXPECT_TRUE(at(model.candidates(), "u5", "ticked").toBool());
  EXPECT_FALSE(at(model.candidates(), "u4", "ticked").toBool());
  model.toggle("u4");
  // A tick of a friend who is no longer a candidate is not sent.
  model.toggle("u2");
  // The ticks are filtered against the candidates only when they are read. The order is that of
  // ticking, u5 before u4, and not that of the list.
  EXPECT_EQ(model.toInvite(), (QStringList{"u5", "u4"}));

  w.repo->hold = true;
  // The second call comes while the first is still held and must be dropped; the count of one
  // request below proves it.
  model.invite();
  model.invite();
  EXPECT_TRUE(model.busy());
  EXPECT_FALSE(model.canInvite());
  w.repo->hold = false;
  w.repo->release();
  ASSERT_TRUE(mwtest::waitForEq([&] { return done.size(); }, 1));
  EXPECT_EQ(w.repo->count("inviteToRoom"), 1);
  EXPECT_EQ(w.repo->last("inviteToRoom")->args, (QStringList{"r1", "u5,u4"}));
}

TEST_F(GamingModelsTest, InviteWithEveryFriendInTheRoomHasNobodyToOffer) {
  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .mine = json::array({roomJson()})});
  InviteDialogModel model;
  model.setStore(w.store.get());
  model.setRoomId("r1");
  EXPECT_EQ(model.candidates()->count(), 0);
  EXPECT_FALSE(model.canInvite());
}

// The page's taps go where they ask: the dialogs on the route stack, a room
// through the shell.
TEST_F(GamingModelsTest, TheDesktopPagesTapsOpenTheirRoutesAndRooms) {
  World w = world({.mine = json::array({roomJson()})});
  DesktopGamingScreenModel model;
  model.setStore(w.store.get());
  // The stack and the shell are made before the first tap, as they receive what the model asks
  // for.
  NavigatorStack stack;
  HubShell shell;

  model.createRoom();
  // Depth 2 is the home route and the create dialog. The invite then opens over it, at depth 3,
  // and carries the id of the room shown.
  ASSERT_EQ(stack.depth(), 2);
  EXPECT_EQ(stack.top().name, "CreateRoomDialog");
  model.invite();
  ASSERT_EQ(stack.depth(), 3);
  EXPECT_EQ(stack.top().name, "InviteDialog");
  EXPECT_EQ(stack.top().arguments.value("roomId"), "r1");
  // A null id asks for no room, so only the second call may reach the shell.
  model.openRoom(QString());
  model.openRoom("r1");
  EXPECT_EQ(shell.calls, QStringList{"openRoom r1"});
}

TEST_F(GamingModelsTest, DesktopReadinessRunsOncePerRoomId) {
  World w = world({.mine = json::array({roomJson()})});
  DesktopGamingScreenModel model;
  model.setStore(w.store.get());
  // Setting the store is enough to start the checks, as the room is already loaded.
  EXPECT_TRUE(model.checking());
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  ASSERT_TRUE(model.checked());
  EXPECT_EQ(at(model.checks(), "natType", "text").toString(), "NAT type: easy");

  // The same room with other members: no new check.
  json same = roomJson();
  // A fourth member changes the room's record but not its id, and the id is what decides whether
  // the checks run again.
  same["members"].push_back(member("u4", "lena", "invited"));
  w.repo->answer("rooms",
                 Rooms::fromJson({{"mine", json::array({same})}, {"friends", json::array()}}));
  mwtest::await(w.store->refresh());
  EXPECT_FALSE(model.checking());
  EXPECT_TRUE(model.checked());

  // Another room: the checks start over.
  json other = roomJson();
  other["id"] = "r2";
  w.repo->answer("rooms",
                 Rooms::fromJson({{"mine", json::array({other})}, {"friends", json::array()}}));
  mwtest::await(w.store->refresh());
  // The old results are dropped as soon as the id changes, so the checks of "r1" are never shown
  // for "r2".
  EXPECT_TRUE(model.checking());
  EXPECT_FALSE(model.checked());
  model.recheck();  // ignored while one runs
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  EXPECT_TRUE(model.checked());
}

// "Re-check" shows that it ran, however fast: busy while the check runs,
// then the time it finished.
TEST_F(GamingModelsTest, DesktopRecheckIsBusyWhileItRunsThenSaysWhenItFinished) {
  // The clock reads this variable by reference, so changing it moves the time for the model
  // without any waiting.
  int second = 0;
  // The clock belongs to the class and not to one model, so it is set before the model is made and
  // taken away at the end, when the variable it refers to goes.
  DesktopGamingScreenModel::setClock(
      [&] { return QDateTime(QDate(2026, 3, 10), QTime(14, 3, second)); });
  World w = world({.mine = json::array({roomJson()})});
  DesktopGamingScreenModel model;
  model.setStore(w.store.get());
  EXPECT_TRUE(model.busy());
  EXPECT_TRUE(model.isBusy("check"));
  // No time is shown while the first check runs, because it is the time of finishing and not of
  // starting.
  EXPECT_TRUE(model.checkedAtText().isEmpty());
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }));
  // U+2066 and U+2069 enclose the time as a left-to-right piece, so its parts keep their order
  // inside a right-to-left sentence.
  EXPECT_EQ(model.checkedAtText(), QString::fromUtf8("Last checked \u206614:03:00\u2069"));

  second = 5;
  QSignalSpy told(&model, &DesktopGamingScreenModel::changed);
  model.recheck();
  // The new check is busy at once and signals exactly once, so a page can show it even if the
  // answer comes very fast.
  EXPECT_TRUE(model.checking());
  EXPECT_EQ(told.count(), 1);
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  EXPECT_EQ(model.checkedAtText(), QString::fromUtf8("Last checked \u206614:03:05\u2069"));

  // Another room starts without a time of its own.
  json other = roomJson();
  other["id"] = "r2";
  w.repo->answer("rooms",
                 Rooms::fromJson({{"mine", json::array({other})}, {"friends", json::array()}}));
  mwtest::await(w.store->refresh());
  EXPECT_TRUE(model.checking());
  EXPECT_TRUE(model.checkedAtText().isEmpty());
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  EXPECT_FALSE(model.checkedAtText().isEmpty());
  DesktopGamingScreenModel::setClock(nullptr);
}

// The room's lists are keyed by user, the ping table's cells ride in their
// row; a refresh that changes nothing tells no list of a change, and a
// member's new state changes that member's rows alone.
TEST_F(GamingModelsTest, DesktopRoomListsChangeOnlyWhereTheRoomDid) {
  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .mine = json::array({roomJson()}),
                   .games = {profile("mc", "Minecraft", true)}});
  DesktopGamingScreenModel model;
  model.setStore(w.store.get());
  // The first check must be over before the counting starts, or its results would be counted as
  // changes made by the refresh.
  ASSERT_TRUE(mwtest::waitFor([&] { return model.checked(); }));
  EXPECT_EQ(keys(model.matrixRows()), (QStringList{"u1", "u2", "u3"}));
  EXPECT_EQ(at(model.matrixRows(), "u2", "name").toString(), "mira");
  // A cell is the round trip and a letter for the way, R for relay and D for direct, with the
  // colour following the way: 40 by relay reads "40 R" in amber. The player's own cell is a faint
  // dash.
  const auto cells = at(model.matrixRows(), "u1", "cells").value<QList<PingMatrixCell>>();
  EXPECT_EQ(cells, (QList<PingMatrixCell>{
                       {"—", MwTone::Faint}, {"40 R", MwTone::Amber}, {"12 D", MwTone::Green}}));
  // mira is relayed from me.
  EXPECT_EQ(at(model.members(), "u2", "tone").toInt(), static_cast<int>(MwTone::Amber));
  EXPECT_EQ(at(model.members(), "u3", "label").toString(), "JOINING");

  // The counters are attached after the lists were filled, so they start from zero with the room
  // already shown.
  Changes members(model.members()), matrix(model.matrixRows()), checks(model.checks()),
      friends(model.friends()), profiles(model.profiles());
  mwtest::await(w.store->refresh());
  // The server sends the same records again, and each of the five lists has to notice that on its
  // own.
  for (const Changes* c : {&members, &matrix, &checks, &friends, &profiles}) EXPECT_EQ(c->count, 0);

  json r = roomJson();
  // Index 2 is tarek. His state is no part of the ping table, so the members list gives one notice
  // and the matrix none.
  r["members"][2]["state"] = "ready";
  w.repo->answer("rooms",
                 Rooms::fromJson({{"mine", json::array({r})}, {"friends", json::array()}}));
  mwtest::await(w.store->refresh());
  EXPECT_EQ(at(model.members(), "u3", "label").toString(), "READY");
  EXPECT_EQ(members.count, 1);
  EXPECT_EQ(matrix.count, 0);
}

TEST_F(GamingModelsTest, DesktopOwnerButtonsAndWithoutMe) {
  json r = roomJson();
  // The host is moved to my other device, "d2", so hosting on this PC, "d1", becomes something to
  // offer.
  r["host"]["device_id"] = "d2";
  World w = world({.mine = json::array({r})});
  DesktopGamingScreenModel model;
  model.setStore(w.store.get());
  EXPECT_TRUE(model.owner());
  EXPECT_TRUE(model.canHostHere());
  model.hostHere();
  // The wait is for the first such request to be recorded; until then there is no last call to
  // read arguments from.
  ASSERT_TRUE(mwtest::waitFor([&] { return w.repo->last("setRoomHost") != nullptr; }));
  EXPECT_EQ(w.repo->last("setRoomHost")->args, (QStringList{"r1", "d1"}));

  // The same room without a known user: nobody can be matched with the owner, so no owner's button
  // shows and no check starts.
  World anon = world({.mine = json::array({r}), .withMe = false});
  DesktopGamingScreenModel nobody;
  nobody.setStore(anon.store.get());
  EXPECT_FALSE(nobody.owner());
  EXPECT_FALSE(nobody.canHostHere());
  EXPECT_FALSE(nobody.checking());
  // Queued work is run first, so that a check that was merely late would be noticed.
  mwtest::drainQueued();
  EXPECT_FALSE(nobody.checked());
}

TEST_F(GamingModelsTest, RoomPageReadyToggleAndLaunchFallback) {
  World w = world({.mine = json::array({roomJson()})});
  MobileRoomScreenModel model;
  model.setStore(w.store.get());
  model.setRoomId("r1");
  ASSERT_TRUE(model.found());
  EXPECT_TRUE(model.member());
  // The room has an address, which is what the launch below puts on the clipboard.
  EXPECT_TRUE(model.hasAddress());
  const KeyedListModel* players = model.players();
  EXPECT_EQ(keys(players), (QStringList{"u1", "u2", "u3"}));
  EXPECT_EQ(at(players, "u1", "name").toString(), "You");
  EXPECT_EQ(at(players, "u1", "path").toString(), QString::fromUtf8("host · \u2066desk\u2069"));
  EXPECT_EQ(at(players, "u1", "pathTone").toInt(), static_cast<int>(MwTone::Violet));
  EXPECT_FALSE(at(players, "u1", "live").toBool());
  // The paths are seen from me: u2 is read from my row of the matrix, 40 ms by relay, and u3 from
  // the same row, direct and so green.
  EXPECT_EQ(at(players, "u2", "path").toString(), QString::fromUtf8("relay · \u206640 ms\u2069"));
  EXPECT_EQ(at(players, "u2", "pathTone").toInt(), static_cast<int>(MwTone::Amber));
  EXPECT_EQ(at(players, "u2", "rtt").toInt(), 40);
  EXPECT_EQ(at(players, "u3", "pathTone").toInt(), static_cast<int>(MwTone::Green));
  EXPECT_EQ(at(players, "u3", "badge").toString(), "JOINING");

  model.toggleReady();  // I am ready: the toggle sends not ready
  ASSERT_TRUE(mwtest::waitFor([&] { return w.repo->last("setReady") != nullptr; }));
  EXPECT_EQ(w.repo->last("setReady")->args, (QStringList{"r1", "false"}));

  // The clipboard is shared by the whole process, so it is emptied first; an address left over
  // from elsewhere would make the check pass.
  QGuiApplication::clipboard()->clear();
  model.launch();
  EXPECT_TRUE(mwtest::waitForEq([] { return QGuiApplication::clipboard()->text(); },
                                QStringLiteral("100.64.0.1:27015")));
  // The game is not started from here. The copied address comes with a message that says which
  // game to start and what to join.
  EXPECT_EQ(Feedback::instance()->snackText(),
            QString::fromUtf8("Start CS2 and join \u2066100.64.0.1:27015\u2069"));
}

// Leaving closes the page only once the server took it; a failure keeps it.
TEST_F(GamingModelsTest, RoomPageClosesOnlyAfterLeavingWorked) {
  World w = world({.mine = json::array({roomJson()})});
  MobileRoomScreenModel model;
  model.setStore(w.store.get());
  model.setRoomId("r1");
  QSignalSpy closed(&model, &MobileRoomScreenModel::closeRequested);
  // An error left showing from before would end the wait for this failure too early.
  Feedback::instance()->hideSnack();
  w.repo->fail("leaveRoom", "network");
  model.leave();
  ASSERT_TRUE(mwtest::waitFor([&] { return Feedback::instance()->snackError(); }));
  EXPECT_EQ(w.repo->count("leaveRoom"), 1);
  EXPECT_EQ(closed.size(), 0);

  // The repository is told to succeed again and the same model leaves once more, which shows that
  // the failure did not lock it.
  w.repo->succeed("leaveRoom");
  model.leave();
  ASSERT_TRUE(mwtest::waitForEq([&] { return closed.size(); }, 1));
  EXPECT_EQ(w.repo->count("leaveRoom"), 2);
  // The page closes without a result: the signal's argument is an invalid QVariant.
  EXPECT_FALSE(closed[0][0].isValid());
}

// The server keeps a room whose host device was removed, with neither the
// device's name nor an address.
TEST_F(GamingModelsTest, ARoomWhoseHostDeviceIsGoneShowsItAsUnknown) {
  json r = roomJson();
  r["host"]["device_name"] = "";
  r["server_address"] = "";
  World w = world({.mine = json::array({r})});

  DesktopGamingScreenModel desktop;
  desktop.setStore(w.store.get());
  // The missing values are filled in for show only: a dash for the address and "Unknown" for the
  // device. Whether there is an address is told by a flag, so the dash is never taken for one.
  EXPECT_EQ(desktop.serverAddress(), QString::fromUtf8("—"));
  EXPECT_EQ(desktop.hostTag(), QString::fromUtf8("Host · Unknown"));

  MobileRoomScreenModel phone;
  phone.setStore(w.store.get());
  phone.setRoomId("r1");
  ASSERT_TRUE(phone.found());
  EXPECT_EQ(phone.serverAddress(), QString::fromUtf8("—"));
  EXPECT_EQ(at(phone.players(), "u1", "path").toString(), QString::fromUtf8("host · Unknown"));
  EXPECT_FALSE(phone.hasAddress());  // nothing to copy, and Launch is not offered
}

TEST_F(GamingModelsTest, RoomPageForAJoiningMemberAndAnUnknownRoom) {
  json r = roomJson();
  r["members"][0]["state"] = "joining";
  World w = world({.mine = json::array({r})});
  MobileRoomScreenModel model;
  model.setStore(w.store.get());
  model.setRoomId("r1");
  model.toggleReady();
  ASSERT_TRUE(mwtest::waitFor([&] { return w.repo->last("setReady") != nullptr; }));
  EXPECT_EQ(w.repo->last("setReady")->args, (QStringList{"r1", "true"}));
  // An id that matches no room leaves the page without one, even though a room was shown just
  // before.
  model.setRoomId("nope");
  EXPECT_FALSE(model.found());
}

// A friend's room of one player, owned by mira (u2), without LAN emulation.
json friendRoomJson() {
  // Starts from my room and replaces what makes it mine. The host and the ping matrix stay as they
  // were, so tests on this room should look at its name, game, owner and members.
  json r = roomJson();
  r["id"] = "r9";
  r["name"] = "Solo";
  r["owner"] = user("u2", "mira");
  r["lan_emulation"] = false;
  r["members"] = json::array({member("u2", "mira", "ready")});
  return r;
}

// The phone tab: a spinner and no no-room box before the first refresh; the
// box once loaded without a room of mine; my rooms as tiles otherwise; the
// friends' rooms with their game and player count.
TEST_F(GamingModelsTest, PhoneTabShowsMyRoomsOrTheNoRoomBoxOnceLoaded) {
  // The store is built by hand because the fixture returns only stores that are already started.
  // No answers are set and no device is known, so it loads as an account without rooms.
  PruvelStore unstarted(std::make_unique<MockLocalNode>(), 0ms,
                        std::make_shared<FakePruvelRepository>(),
                        QStringLiteral("https://fake.test"),
                        SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                        [] { return std::optional<QString>(); });
  MobileGamingTabModel before;
  before.setStore(&unstarted);
  EXPECT_TRUE(before.loading());
  EXPECT_FALSE(before.showNoRoom());
  EXPECT_EQ(before.rooms()->count(), 0);
  mwtest::await(unstarted.start());
  EXPECT_FALSE(before.loading());
  EXPECT_TRUE(before.showNoRoom());

  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .mine = json::array({roomJson()}),
                   .friendRooms = json::array({friendRoomJson()})});
  MobileGamingTabModel model;
  model.setStore(w.store.get());
  EXPECT_FALSE(model.loading());
  EXPECT_FALSE(model.showNoRoom());
  ASSERT_EQ(keys(model.rooms()), QStringList{"r1"});
  EXPECT_EQ(at(model.rooms(), "r1", "name").toString(), "Friday LAN");
  EXPECT_EQ(at(model.rooms(), "r1", "gameLine").toString(), "Counter-Strike 2 · LAN on");
  // The label names the game alone, without the LAN note.
  EXPECT_EQ(at(model.rooms(), "r1", "label").toString(), "Friday LAN, Counter-Strike 2");
  const auto members = at(model.rooms(), "r1", "members").value<QList<RoomUser>>();
  // The tile carries all three members as data, me included, so the page can draw them without
  // another lookup.
  ASSERT_EQ(members.size(), 3);
  EXPECT_EQ(members[1].id, "u2");
  EXPECT_EQ(members[1].name, "mira");
  EXPECT_EQ(keys(model.friendRooms()), QStringList{"r9"});
  EXPECT_EQ(at(model.friendRooms(), "r9", "name").toString(), "Solo");
  // The line joins the owner, the game's short name and the count, which uses the singular for one
  // player.
  EXPECT_EQ(at(model.friendRooms(), "r9", "line").toString(), "mira · CS2 · 1 player");
}

// A friend's presence says "2 in room" of the people who came: the friends'
// rooms count the same, not a member only invited (me here) or one who left.
TEST_F(GamingModelsTest, FriendsRoomsCountThePlayersAsAFriendsPresenceDoes) {
  json theirs = friendRoomJson();
  // Ready and joining members have come; invited and left ones have not. So four members count as
  // two players.
  theirs["members"] = json::array({member("u2", "mira", "ready"), member("u3", "tarek", "joining"),
                                   member("u1", "me", "invited"), member("u4", "lena", "left")});
  json alone = friendRoomJson();
  alone["id"] = "r8";
  // Only an invitation is left, which makes the count 0. The room is still listed, as it may be
  // joined.
  alone["members"] = json::array({member("u1", "me", "invited")});
  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .friendRooms = json::array({theirs, alone})});
  DesktopGamingScreenModel desktop;
  desktop.setStore(w.store.get());
  // The desktop line leaves out the game and the phone line names it, but both must arrive at the
  // same count.
  EXPECT_EQ(at(desktop.friendRooms(), "r9", "line").toString(), "mira · 2 players");
  EXPECT_EQ(at(desktop.friendRooms(), "r8", "line").toString(), "mira · 0 players");
  MobileGamingTabModel phone;
  phone.setStore(w.store.get());
  EXPECT_EQ(at(phone.friendRooms(), "r9", "line").toString(), "mira · CS2 · 2 players");
}

// "Join" opens the room page only once the join has been answered, and not
// at all when it fails.
TEST_F(GamingModelsTest, PhoneTabJoinOpensTheRoomOnlyAfterASuccessfulJoin) {
  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .friendRooms = json::array({friendRoomJson()})});
  MobileGamingTabModel model;
  model.setStore(w.store.get());
  HubShell shell;
  // Counts the openings over the whole test, so a later failure is checked against the one that
  // already succeeded.
  const auto opened = [&] { return shell.calls.count(QStringLiteral("openRoom r9")); };
  w.repo->hold = true;
  model.joinAndOpen("r9");
  // The request is sent from queued work. After this it has gone out and is held, which is the
  // moment when the room must not be open yet.
  mwtest::drainQueued();
  ASSERT_EQ(w.repo->count("joinRoom"), 1);
  EXPECT_EQ(w.repo->last("joinRoom")->args, (QStringList{"r9", "d1"}));
  EXPECT_EQ(opened(), 0);
  w.repo->hold = false;
  w.repo->release();
  ASSERT_TRUE(mwtest::waitForEq(opened, 1));
  EXPECT_EQ(shell.calls, QStringList{"openRoom r9"});

  // This failure carries the server's own words, and they are shown as they are instead of a
  // general text.
  w.repo->failWith("joinRoom",
                   ApiException(QStringLiteral("conflict"), QStringLiteral("The room is full")));
  model.joinAndOpen("r9");
  ASSERT_TRUE(mwtest::waitFor([] { return Feedback::instance()->snackShown(); }));
  EXPECT_TRUE(Feedback::instance()->snackError());
  EXPECT_EQ(Feedback::instance()->snackText(), "The room is full");
  mwtest::drainQueued();
  EXPECT_EQ(opened(), 1);

  // Without this device the store refuses before asking the server.
  World nowhere =
      world({.friendRooms = json::array({friendRoomJson()}), .thisDevice = std::nullopt});
  MobileGamingTabModel lost;
  lost.setStore(nowhere.store.get());
  // The earlier error is still showing and would satisfy the wait below at once.
  Feedback::instance()->hideSnack();
  lost.joinAndOpen("r9");
  ASSERT_TRUE(mwtest::waitFor([] { return Feedback::instance()->snackShown(); }));
  EXPECT_EQ(Feedback::instance()->snackText(), "Choose this device in Settings first.");
  EXPECT_EQ(nowhere.repo->count("joinRoom"), 0);
  EXPECT_EQ(opened(), 1);
}

// The featured friend's common games are asked for once: store changes do
// not ask again, nor does a page made later over the same store, also when
// the cached answer is an empty list. A failed load is not repeated for the
// same friend; another featured friend is asked for.
TEST_F(GamingModelsTest, CommonGamesAreLoadedOnceEvenWhenThereAreNone) {
  World w = world({.friends = json::array({friendJson("u2", "mira", true)})});
  // An empty list is a real answer and must be remembered as one. Taking "empty" for "not loaded"
  // would ask again on each refresh.
  w.repo->answer("commonGames", QList<GameProfile>{});
  MobileGamingTabModel model;
  model.setStore(w.store.get());
  ASSERT_TRUE(mwtest::waitFor([&] { return model.commonGamesLoaded(); }));
  EXPECT_EQ(w.repo->count("commonGames"), 1);
  EXPECT_EQ(w.repo->last("commonGames")->args, QStringList{"u2"});
  // Present means that there is a featured friend to show the card for, whether or not any games
  // are in common.
  EXPECT_TRUE(model.commonGamesPresent());
  EXPECT_EQ(model.commonGames()->count(), 0);
  mwtest::await(w.store->refresh());
  mwtest::await(w.store->refresh());
  // The second model is of another kind but uses the same store. It finds the games loaded with no
  // request of its own, so the answer is kept in the store and not in the page.
  DesktopGamingScreenModel later;
  later.setStore(w.store.get());
  mwtest::drainQueued();
  EXPECT_TRUE(later.commonGamesLoaded());
  EXPECT_EQ(w.repo->count("commonGames"), 1);

  World failing = world({.friends = json::array({friendJson("u2", "mira", true)})});
  failing.repo->fail("commonGames", "network");
  MobileGamingTabModel unlucky;
  unlucky.setStore(failing.store.get());
  ASSERT_TRUE(mwtest::waitForEq([&] { return failing.repo->count("commonGames"); }, 1));
  // A refresh tells the model of the store again, and that is the moment when a failed load could
  // be repeated by mistake.
  mwtest::await(failing.store->refresh());
  mwtest::drainQueued();
  EXPECT_EQ(failing.repo->count("commonGames"), 1);
  // After a failure the games are not loaded, but the friend is still featured and so the card
  // stays.
  EXPECT_FALSE(unlucky.commonGamesLoaded());
  EXPECT_TRUE(unlucky.commonGamesPresent());
  EXPECT_FALSE(Feedback::instance()->snackShown());  // dropped without a word
  // Someone playing a joinable room is featured now.
  QList<Friend> friends{
      Friend::fromJson(friendJson("u2", "mira", true)),
      Friend::fromJson(friendJson("u3", "tarek", true, playing("CS2", "r5", true, false)))};
  failing.repo->answer("friends", friends);
  mwtest::await(failing.store->refresh());
  ASSERT_TRUE(mwtest::waitForEq([&] { return failing.repo->count("commonGames"); }, 2));
  EXPECT_EQ(failing.repo->last("commonGames")->args, QStringList{"u3"});
}

// The featured friend's common games are listed by profile, under a title
// that names the friend; without a featured friend the card has nothing.
TEST_F(GamingModelsTest, CommonGamesAreListedByProfileForTheFeaturedFriend) {
  World w = world({.friends = json::array({friendJson("u2", "mira", true)})});
  w.repo->answer("commonGames",
                 QList<GameProfile>{profile("g1", "CS2", false), profile("g2", "Valheim", false)});
  DesktopGamingScreenModel model;
  model.setStore(w.store.get());
  // The games arrive after the store is set, so the rows can be read only once they are loaded.
  ASSERT_TRUE(mwtest::waitFor([&] { return model.commonGamesLoaded(); }));
  EXPECT_TRUE(model.commonGamesPresent());
  EXPECT_EQ(model.commonGamesTitle().toStdString(), "You and mira both own");
  const KeyedListModel* games = model.commonGames();
  ASSERT_EQ(games->count(), 2);
  EXPECT_EQ(games->keyAt(0), "g1");
  // The rows are keyed by profile id, "g1" and "g2", and found by it, so the names are checked
  // against the right game.
  EXPECT_EQ(games->value(games->indexOf("g1"), "name"), "CS2");
  EXPECT_EQ(games->value(games->indexOf("g2"), "name"), "Valheim");

  // With no friends there is nobody to feature. No request may go out, and the card differs from
  // that of a friend with no games in common, which is present and empty.
  World alone = world({});
  MobileGamingTabModel lonely;
  lonely.setStore(alone.store.get());
  mwtest::drainQueued();
  EXPECT_FALSE(lonely.commonGamesPresent());
  EXPECT_FALSE(lonely.commonGamesLoaded());
  EXPECT_EQ(lonely.commonGames()->count(), 0);
  EXPECT_EQ(alone.repo->count("commonGames"), 0);
}

// The whole road to the server: the dialog's request body as sent.
TEST_F(GamingModelsTest, CreateRoomBodyReachesTheControlServer) {
  // The server runs inside the test. It is declared before the repository and the store that talk
  // to it, and so ends after them.
  mwtest::FakeControlServer server;
  // The device has the name that the host function below returns, "desk", which is how the store
  // finds out which device this PC is.
  server.addDevice({{"id", "d1"}, {"name", "desk"}, {"online", true}});
  auto repo = std::make_shared<ApiRepository>(QString::fromStdString(server.baseUrl() + "/"),
                                              QString::fromStdString(server.issueToken()));
  PruvelStore store(std::make_unique<MockLocalNode>(), 0ms, repo,
                    QString::fromStdString(server.baseUrl()),
                    SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                    [] { return std::optional<QString>(QStringLiteral("desk")); });
  mwtest::await(store.start());
  // The room needs a host device. If the name had not been matched, the create below would be
  // refused before any request was sent.
  ASSERT_TRUE(store.thisDeviceId().has_value());

  CreateRoomDialogModel model;
  model.setStore(&store);
  QSignalSpy closed(&model, &CreateRoomDialogModel::closeRequested);
  model.programPicked("/games/rush.exe");
  model.setRoomName("LAN night");
  // The ports are separated by a space here and by a comma in the earlier test; both forms are
  // read. "7777/udp" becomes a range from 7777 to 7777 for udp, and "25565" without a protocol
  // becomes "any".
  model.setPorts("7777/udp 25565");
  model.create();
  // Closing is the sign that the server has answered, so the journal holds the request from here
  // on.
  ASSERT_TRUE(closed.wait(5000));
  const auto posts = server.journal("POST", "/api/v1/rooms");
  ASSERT_EQ(posts.size(), 1u);
  // Both sides are parsed before they are compared, so the order of the keys and the spacing do
  // not matter, while a missing or an extra field does.
  EXPECT_EQ(json::parse(posts[0].body),
            json::parse(R"({"name":"LAN night","game_id":"custom","host_device_id":"d1",
              "custom_game":"Rush","custom_ports":[{"proto":"udp","from":7777,"to":7777,"label":null},
              {"proto":"any","from":25565,"to":25565,"label":null}],"lan_emulation":true,
              "invite_user_ids":[]})"));
}

}  // namespace
