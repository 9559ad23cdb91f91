/*
 * Checks the friends feature at two levels: the model that turns the store's friends, requests and
 * devices into rows and texts, and the real QML page fed by that model. Data enters through canned
 * answers of the fake repository, passes through the store into the model or page, and comes back
 * as row values, recorded repository calls, shell calls or a snack. A test sets its answers before
 * the store is opened or refreshed, since that is when they are read. Tests that load QML hand the
 * store to the page as a property and take it away again at their end. Actions that ask first are
 * driven through the confirm probe or the route stack.
 */
#include "features/friends/friends_screen_model.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "confirm_probe.h"
#include "core/navigation/navigator.h"
#include "fake_shell.h"
#include "features/friends/friend_rows.h"
#include "features/friends/share_device_picker_dialog_model.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/feedback.h"
#include "ui/mw_palette.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// The username is the id in lower case, so user("F1", "Fay") carries the username "f1" and the
// display name "Fay". Tests can therefore tell which of the two a row shows.
json user(const char* id, const char* name) {
  return {{"id", id}, {"username", QString(id).toLower().toStdString()}, {"display_name", name}};
}

// Without playing data the field is not set at all, rather than sent as null, so such a friend
// reads as merely online or offline. The record goes through Friend::fromJson, which keeps the
// parsing under test as well.
Friend buddy(const char* id, const char* name, bool online, json playing = nullptr,
             int devices = 2) {
  FriendJson j = FriendJson{}.user(user(id, name)).online(online).deviceCount(devices);
  if (!playing.is_null()) j.playing(playing);
  return Friend::fromJson(j);
}

// The room is "r1", named "Friday", in each use; a test varies only the game, the two flags and
// the member count. The flags are independent here, so a test can build a room that is both
// joinable and already mine.
json room(const char* game, bool joinable, bool mine, int members = 3) {
  return FriendPlayingJson{}
      .gameName(game)
      .roomId("r1")
      .roomName("Friday")
      .members(members)
      .joinable(joinable)
      .inMyRoom(mine);
}

// Each test calls start once to get an open store and a model over it, then changes the answers
// and refreshes to play a later server state.
class FriendsPage : public StorePageTest<FriendsScreenModel> {
 protected:
  // The three answers are in place before open runs, because opening loads them. The lists default
  // to empty, so a test names only what it is about.
  void start(QList<Friend> friends, FriendRequests requests = {}, QList<Device> devices = {}) {
    repo->answer("friends", std::move(friends));
    repo->answer("friendRequests", std::move(requests));
    repo->answer("devices", std::move(devices));
    open(QStringLiteral("desk"));
  }

  // Reads one role down the whole list in row order, so that a single comparison checks both the
  // contents and the sorting.
  QStringList column(KeyedListModel* m, const char* role) const {
    QStringList out;
    for (int i = 0; i < m->count(); ++i) out << m->value(i, role).toString();
    return out;
  }

  QString snack() const { return Feedback::instance()->snackText(); }

  // Records what the model asks of the shell, as texts such as "openRoom r1", so a test can check
  // that a room was opened or that nothing happened.
  HubShell shell;
};

TEST(FriendRows, StatusLinesInTheirOrderOfPrecedence) {
  const AppLocalizations& l10n = AppLanguage::texts();
  const QDateTime now = QDateTime::currentDateTime();
  struct Case {
    Friend f;
    const char* text;
    Tone::Value tone;
    bool muted;
    bool join;
  } cases[] = {
      // Offline wins over playing data, and a missing time reads "—".
      {buddy("a", "A", false, room("Valheim", true, false)), "Last seen —", Tone::Value::Neutral,
       false, false},
      {buddy("b", "B", true, room("Valheim", true, true)), "In your room · \u2068Friday\u2069",
       Tone::Value::Violet, true, false},
      {buddy("c", "C", true, nullptr, 1), "Online · 1 device", Tone::Value::Green, false, false},
      {buddy("d", "D", true, nullptr, 0), "Online · 0 devices", Tone::Value::Green, false, false},
      {buddy("e", "E", true, room("Minecraft: Java Edition", true, false, 4)),
       "Playing \u2068Minecraft\u2069 · 4 in room", Tone::Value::Violet, false, true},
      {buddy("f", "F", true, room("", false, false)), "Playing  · 3 in room", Tone::Value::Violet,
       false, false},
  };
  // The expected text doubles as the failure message, which tells the cases apart in one loop. In
  // case e "Minecraft: Java Edition" is cut at the colon to "Minecraft"; in case f the empty game
  // name leaves two spaces after "Playing" and the missing joinable flag rules out a join.
  for (const Case& c : cases) {
    const auto line = mw::friends::statusLine(l10n, c.f, now);
    EXPECT_EQ(line.text, QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(line.tone, c.tone) << c.text;
    EXPECT_EQ(line.muted, c.muted) << c.text;
    EXPECT_EQ(mw::friends::canJoin(c.f), c.join) << c.text;
  }
}

TEST_F(FriendsPage, OnlineFriendsComeFirstAndTheCountCoversAll) {
  start({buddy("1", "One", false), buddy("2", "Two", true), buddy("3", "Three", false),
         buddy("4", "Four", true), buddy("5", "Five", true)});
  // Online friends 2, 4 and 5 move ahead of 1 and 3, while inside each group the order of the
  // answer is kept. The keys would differ if the sort were by name: Five comes before Four.
  EXPECT_EQ(column(model->friends(), "key"), (QStringList{"2", "4", "5", "1", "3"}));
  EXPECT_EQ(model->countText(), "5 friends");
  EXPECT_EQ(model->friends()->value(0, "username").toString(), "@2");
  // The name is wrapped in the Unicode isolate marks U+2068 and U+2069, which keep a right-to-left
  // name from reordering the words around it. They are part of the text, so a comparison without
  // them fails.
  EXPECT_EQ(model->friends()->value(0, "shareLabel").toString(), "Share with \u2068Two\u2069");
}

TEST_F(FriendsPage, SpinnerUntilLoadedAndRequestsCardByLayout) {
  // This model never gets a store, which stands for the time before anything is loaded: an empty
  // list must not be shown as "no friends" yet.
  FriendsScreenModel bare;
  EXPECT_FALSE(bare.showList());
  start({});
  EXPECT_TRUE(model->showList());
  EXPECT_TRUE(model->noFriends());
  EXPECT_EQ(model->countText(), "0 friends");
  EXPECT_TRUE(model->noRequests());
  EXPECT_TRUE(model->showRequestsCard());  // the desktop always shows it
  // On the phone layout the card has to earn its place, so with no requests it goes; the data is
  // the same as a line earlier and only the layout differs.
  model->setDesktop(false);
  EXPECT_FALSE(model->showRequestsCard());
}

TEST_F(FriendsPage, ARefreshThatChangedNothingTellsThePageNothing) {
  start({buddy("1", "One", true)});
  // The spies are attached after the first load, so they count only what the refreshes cause.
  QSignalSpy changed(model.get(), &FriendsScreenModel::changed);
  QSignalSpy rows(model->friends(), &QAbstractItemModel::dataChanged);
  // The same answer is served again, so the store has fresh but equal records. The model must
  // compare contents, or the page would rebuild on each poll.
  mwtest::await(store->refresh());
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(rows.count(), 0);

  repo->answer("friends", QList<Friend>{buddy("1", "One", true), buddy("2", "Two", false)});
  mwtest::await(store->refresh());
  // At least one signal is asked for, not exactly one, since the number of notices a real change
  // takes is no part of the rule.
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(model->countText(), "2 friends");
}

TEST_F(FriendsPage, RequestsListIncomingAndOutgoingAndAnswerThem) {
  start({}, FriendRequests::fromJson({{"incoming", {{{"id", "q1"}, {"from", user("u1", "Ann")}}}},
                                      {"outgoing", {{{"id", "q2"}, {"to", user("u2", "Bob")}}}}}));
  // The phone layout shows the card only when there are requests, so this proves that the two
  // lists were filled, which the desktop layout would not.
  model->setDesktop(false);
  EXPECT_TRUE(model->showRequestsCard());
  // The request carries no time, and the line shows a dash in its place.
  EXPECT_EQ(model->incoming()->value(0, "line").toString(), "wants to be friends · —");
  EXPECT_EQ(model->outgoing()->value(0, "name").toString(), "Bob");

  // Holding the repository keeps the accept unanswered, which gives the test a stretch in which
  // the model is busy and a second action can be tried.
  repo->hold = true;
  model->accept("q1");
  // The key joins the action and the request id, so a page can tell which button of which row is
  // at work.
  EXPECT_EQ(model->busyKey(), "accept:q1");
  model->decline("q1");  // ignored while one runs
  // Holding ends before the waiting call is released, so that later calls are answered at once.
  repo->hold = false;
  repo->release();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model->busy(); }));
  // One accept and no decline show that the second action was dropped rather than queued until the
  // first had ended.
  EXPECT_EQ(repo->count("acceptFriendRequest"), 1);
  EXPECT_EQ(repo->count("declineFriendRequest"), 0);
  EXPECT_FALSE(Feedback::instance()->snackShown());  // success says nothing

  repo->fail("declineFriendRequest", "conflict");
  model->decline("q1");
  // The fake words its error as "failed: " and the name of the call, so the text also proves which
  // request failed.
  EXPECT_TRUE(
      mwtest::waitForEq([&] { return snack(); }, QStringLiteral("failed: declineFriendRequest")));
  EXPECT_TRUE(Feedback::instance()->snackError());
}

TEST_F(FriendsPage, JoinOpensTheRoomOnlyAfterItWorked) {
  start({buddy("e", "E", true, room("Valheim", true, false))});
  // No device for this PC yet: the store refuses before any request.
  mwtest::await(model->joinTask("e"));
  EXPECT_EQ(repo->count("joinRoom"), 0);
  EXPECT_EQ(snack(), "Choose this device in Settings first.");
  EXPECT_TRUE(shell.calls.isEmpty());

  // The device list is refreshed before "d1" is chosen, so the store knows the device by the time
  // it becomes this PC. The same join then goes through with nothing else changed.
  repo->answer("devices", QList<Device>{Device::fromJson({{"id", "d1"}, {"name", "desk"}})});
  mwtest::await(store->refresh());
  mwtest::await(store->chooseThisDevice(QStringLiteral("d1")));
  mwtest::await(model->joinTask("e"));
  // The arguments are the room first and then the joining device. The room id comes from the
  // friend's playing data, as joinTask was given only the friend's id.
  EXPECT_EQ(repo->last("joinRoom")->args, (QStringList{"r1", "d1"}));
  EXPECT_EQ(shell.calls, QStringList{"openRoom r1"});
}

// "Which device?" is a dialog route offering the approved devices: Cancel
// and a device it did not offer share nothing; the chosen device goes to
// the shell with the friend.
TEST_F(FriendsPage, ShareAsksWhichApprovedDeviceAndHandsItToTheShell) {
  // The stack must exist before shareWith is called, because the model opens its question as a
  // route on it.
  NavigatorStack routes;
  start({buddy("f1", "Fay", true)}, {},
        {Device::fromJson({{"id", "d1"}, {"name", "nas"}, {"kind", "server"}, {"os", "linux"}}),
         Device::fromJson(DeviceJson{}.id("d2").name("new-box").approved(false))});
  ShareDevicePickerDialogModel picker;
  picker.setStore(store.get());
  // "d2" is not approved and so is missing from the picker, although it is in the store's device
  // list.
  EXPECT_EQ(column(picker.devices(), "key"), QStringList{"d1"});
  EXPECT_EQ(picker.devices()->value(0, "os").toString(), "Linux");

  const struct {
    QVariant answer;
    QStringList calls;
  } cases[] = {{QVariant(), {}},
               {QVariant(QStringLiteral("d2")), {}},
               {QVariant(QStringLiteral("d1")), {"share d1"}}};
  // The three answers are a cancel (an invalid QVariant), a device that was not offered and the
  // offered one. Only the last may reach the shell: the model checks the answer again and does not
  // rely on the picker.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.toString().toStdString());
    // The recorded calls are cleared in each round, so a share in one case cannot pass for one in
    // the next.
    shell.calls.clear();
    model->shareWith("f1");
    // Depth 2 is the home route with the dialog on top. The check is fatal because popping without
    // the dialog would make the rest of the round meaningless.
    ASSERT_EQ(routes.depth(), 2);
    EXPECT_EQ(routes.top().name, "ShareDevicePicker");
    EXPECT_EQ(routes.top().kind, Routes::Kind::Dialog);
    routes.pop(c.answer);
    // The model goes on with the answer only through the event loop, so queued work has to run
    // before the calls are compared, above all where none is expected.
    mwtest::drainQueued();
    EXPECT_EQ(shell.calls, c.calls);
  }
  EXPECT_EQ(shell.lastFriendId, std::optional<QString>("f1"));
}

// The share button's tooltip goes when "Which device?" opens over the page
// from that very button: the dialog takes the pointer's hover.
TEST_F(FriendsPage, WhichDeviceOpensWithoutTheShareTooltipOverIt) {
  start({buddy("f1", "Fay", true)}, {},
        {Device::fromJson({{"id", "d1"}, {"name", "nas"}, {"kind", "server"}, {"os", "linux"}})});
  // The page sits in a RouteHost here, not alone, because the click opens a dialog route and
  // something has to show it over the page.
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Common
    import Marrowin.Navigation
    import Marrowin.Features.Friends
    RouteHost {
        width: 1280; height: 800
        home: Component { FriendsScreen { objectName: "page"; desktop: true } }
    }
  )");
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("page") != nullptr; }));
  // The host creates the page from its Component, so the store can be set only once the page has
  // been found.
  harness().find("page")->setProperty("store", QVariant::fromValue(store.get()));
  // The row must exist and be laid out before the pointer moves, or the button's centre would be
  // taken from a position that is about to change.
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return harness().find("friendRow_f1") != nullptr && harness().laidOut(); }));
  auto* share = qobject_cast<QQuickItem*>(
      QuickHarness::findIn(harness().find("friendRow_f1"), QStringLiteral("share")));
  ASSERT_NE(share, nullptr);
  QTest::mouseMove(harness().window(), harness().centreOf(share));
  // The tooltip has to be seen open first; otherwise the later check that it is gone would pass
  // without it ever having been there.
  ASSERT_TRUE(mwtest::waitFor([&] {
    auto* tip = share->property("tooltipPopup").value<QObject*>();
    return tip != nullptr && tip->property("visible").toBool();
  }));
  QObject* tip = share->property("tooltipPopup").value<QObject*>();

  // The pointer stays on the button for the click, so nothing but the dialog opening can end the
  // hover.
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(share));
  // The dialog's title, wherever the dialog stands.
  const std::function<bool(QQuickItem*)> shows = [&](QQuickItem* item) {
    // A hidden item ends the search in its branch, so a title that exists in a closed dialog does
    // not count as shown.
    if (!item->isVisible()) return false;
    if (item->property("text").toString() == QStringLiteral("Which device?")) return true;
    for (QQuickItem* child : item->childItems())
      if (shows(child)) return true;
    return false;
  };
  // The search starts again from the window's content item on each try, since the dialog's items
  // appear only after the click.
  const auto titleShown = [&] { return shows(harness().window()->contentItem()); };
  ASSERT_TRUE(mwtest::waitFor(titleShown));
  EXPECT_TRUE(mwtest::waitFor([&] { return !tip->property("visible").toBool(); }));
  // The page lets go of the store before the fixture takes it down, so no binding reads it during
  // the teardown. The other page tests end the same way.
  harness().find("page")->setProperty("store", QVariant());
}

TEST_F(FriendsPage, RemoveAsksFirstAndSendsOnlyWhenConfirmed) {
  start({buddy("f1", "Fay", true)});
  // The task runs at once up to the question and waits there, as a QCoro task starts when it is
  // called. That is why the probe can read the dialog before anything is awaited.
  auto refused = model->removeTask("f1");
  EXPECT_EQ(ConfirmProbe::title(), "Remove \u2068Fay\u2069?");
  EXPECT_EQ(ConfirmProbe::message(), "Shares in both directions stop right away.");
  EXPECT_EQ(ConfirmProbe::label(), "Remove friend");
  // The answer has to come before the await: the task is waiting for it, and awaiting first would
  // never end.
  ConfirmProbe::answer(false);
  mwtest::await(std::move(refused));
  EXPECT_EQ(repo->count("removeFriend"), 0);

  // The same task is run a second time with the other answer, which shows that a refusal leaves
  // nothing behind that blocks a later removal.
  auto confirmed = model->removeTask("f1");
  ConfirmProbe::answer(true);
  mwtest::await(std::move(confirmed));
  EXPECT_EQ(repo->last("removeFriend")->args, QStringList{"f1"});
}

// The page itself: the list's rows and the spinner follow the model.
TEST_F(FriendsPage, DesktopPageShowsRowsAndTheRequestsCard) {
  start({buddy("1", "One", false), buddy("2", "Two", true, room("Valheim", true, false))});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Friends
    FriendsScreen { width: 1280; height: 800; desktop: true }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  QCoreApplication::processEvents();
  ASSERT_NE(harness().find("friendRow_2"), nullptr);
  ASSERT_NE(harness().find("friendRow_1"), nullptr);
  // Friend 2 is online and second in the answer, so a smaller y than friend 1 proves that the page
  // follows the model's order.
  EXPECT_LT(harness().find("friendRow_2")->y(), harness().find("friendRow_1")->y());
  QQuickItem* empty = harness().find("requestsEmpty");
  ASSERT_NE(empty, nullptr);
  // The answer holds no requests, and the desktop shows the card all the same with its note for
  // the empty case.
  EXPECT_TRUE(empty->isVisible());
  root->setProperty("store", QVariant());
}

// The row's status line in its colour: in my room muted violet, playing
// elsewhere violet.
TEST_F(FriendsPage, StatusLinesTakeTheirColours) {
  start({buddy("1", "Maya Haddad", true, room("Valheim", true, true)),
         buddy("2", "Lin Zhou", true, room("Valheim", true, false))});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Friends
    FriendsScreen { width: 1280; height: 800; desktop: true }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  mwtest::processPending();
  // A missing row or label gives an invalid colour, which equals no palette colour, so the
  // comparison fails instead of the lookup crashing.
  const auto statusColour = [&](const char* key) {
    auto* row = harness().find(QStringLiteral("friendRow_") + key);
    auto* status = row ? QuickHarness::findIn(row, "friendStatus") : nullptr;
    return status ? status->property("color").value<QColor>() : QColor();
  };
  // Both friends play the same joinable game; only the flag for my room differs, so the difference
  // in colour comes from it alone.
  EXPECT_EQ(statusColour("1"), MwPalette::dark().violetMuted);
  EXPECT_EQ(statusColour("2"), MwPalette::dark().violetText);
  EXPECT_TRUE(layoutIsClean());
  root->setProperty("store", QVariant());
}

// The row's More menu is a panel whose one entry, Remove friend, can be
// chosen with the pointer and with the keyboard; either asks to confirm.
TEST_F(FriendsPage, RemoveFriendIsChosenFromTheMoreMenu) {
  // There are two friends so that each way of choosing has a row and a menu of its own, untouched
  // by the round before.
  start({buddy("f1", "Fay", true), buddy("f2", "Gus", true)});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Friends
    FriendsScreen { width: 1280; height: 800; desktop: true }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  mwtest::processPending();
  QQuickWindow* window = harness().window();
  const struct {
    const char* key;
    const char* name;
    bool keyboard;
  } ways[] = {{"f1", "Fay", false}, {"f2", "Gus", true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.keyboard ? "keyboard" : "mouse");
    QQuickItem* row = harness().find(QStringLiteral("friendRow_") + way.key);
    ASSERT_NE(row, nullptr);
    // The parts are looked up inside this row, because the other row has items with the same
    // names.
    auto* more = qobject_cast<QQuickItem*>(QuickHarness::findIn(row, "more"));
    QObject* menu = QuickHarness::findIn(row, "friendMenu");
    auto* entry = qobject_cast<QQuickItem*>(QuickHarness::findIn(row, "removeFriend"));
    ASSERT_NE(more, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(entry, nullptr);

    if (way.keyboard) {
      // The focus is given with the Tab reason, as if the user had tabbed there, and Space then
      // presses the button without the pointer.
      more->forceActiveFocus(Qt::TabFocusReason);
      QTest::keyClick(window, Qt::Key_Space);
    } else {
      QTest::mouseClick(window, Qt::LeftButton, {}, harness().centreOf(more));
    }
    // A popup's "opened" turns true only when its enter transition has ended, so sizes and clicks
    // after this do not meet a menu still in motion.
    ASSERT_TRUE(mwtest::waitFor([&] { return menu->property("opened").toBool(); }));
    // A panel to see, and an entry of its own size to choose, in red.
    auto* panel = menu->property("background").value<QQuickItem*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // The panel must be taller than its one entry, so it is seen as a frame around it and not as a
    // bare line of text.
    EXPECT_GT(panel->height(), entry->height());
    EXPECT_GE(entry->width(), 100);
    EXPECT_GE(entry->height(), 36);
    auto* label = entry->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("color").value<QColor>(), MwPalette::dark().redText);
    EXPECT_TRUE(layoutIsClean());

    if (way.keyboard) {
      QTest::keyClick(window, Qt::Key_Down);
      // Return chooses the highlighted entry, so the highlight that Down sets has to arrive before
      // the key is sent.
      ASSERT_TRUE(mwtest::waitFor([&] { return entry->property("highlighted").toBool(); }));
      QTest::keyClick(window, Qt::Key_Return);
    } else {
      QTest::mouseClick(window, Qt::LeftButton, {}, harness().centreOf(entry));
    }
    ASSERT_TRUE(mwtest::waitFor([] { return ConfirmProbe::open(); }));
    EXPECT_EQ(ConfirmProbe::title(),
              QStringLiteral("Remove \u2068%1\u2069?").arg(QString::fromUtf8(way.name)));
    // The menu must close behind the question; "visible" stays true during the exit transition,
    // hence the wait.
    EXPECT_TRUE(mwtest::waitFor([&] { return !menu->property("visible").toBool(); }));
    // The count is taken before confirming, so the wait works in both rounds: from 0 to 1 for Fay
    // and from 1 to 2 for Gus.
    const int removed = repo->count("removeFriend");
    ConfirmProbe::answer(true);
    ASSERT_TRUE(mwtest::waitFor([&] { return repo->count("removeFriend") > removed; }));
    EXPECT_EQ(repo->last("removeFriend")->args, QStringList{way.key});
  }
  EXPECT_EQ(repo->count("removeFriend"), 2);
  root->setProperty("store", QVariant());
}

// Enter on a request's Accept or Decline keeps the focus in the list: on the
// button while the answer runs and after it fails, on the next request once
// the row goes, and on the list's heading after the last, from which Tab goes
// on to the friends below rather than to the window's start.
TEST_F(FriendsPage, AnsweringRequestsByKeyboardKeepsTheFocusInTheList) {
  // Builds an incoming request only, with "from" as the sender; from("q1", "u1", "Ann") becomes
  // the row named "incoming_q1".
  const auto from = [](const char* id, const char* userId, const char* name) {
    return json{{"id", id}, {"from", user(userId, name)}};
  };
  start(
      {buddy("f1", "Fay", true)},
      FriendRequests::fromJson({{"incoming", {from("q1", "u1", "Ann"), from("q2", "u2", "Bob")}}}));
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Navigation
    import Marrowin.Features.Friends
    RouteHost {
        width: 430; height: 900
        home: Component { FriendsScreen { objectName: "page" } }
    }
  )");
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("page") != nullptr; }));
  harness().find("page")->setProperty("store", QVariant::fromValue(store.get()));
  // The second request's row is waited for, as the test will move the focus from the first row to
  // it.
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return harness().find("incoming_q2") != nullptr && harness().laidOut(); }));
  QQuickWindow* window = harness().window();
  const auto button = [&](const char* row, const char* name) {
    QQuickItem* box = harness().find(row);
    return box ? qobject_cast<QQuickItem*>(QuickHarness::findIn(box, name)) : nullptr;
  };
  // True when the box itself or anything inside it has the focus, so it does not matter which part
  // of a row took it.
  const auto focusedIn = [&](const char* name) {
    QQuickItem* box = harness().find(name);
    QQuickItem* focused = window->activeFocusItem();
    return box != nullptr && focused != nullptr && (box == focused || box->isAncestorOf(focused));
  };
  const auto answered = [&](const char* gone) {
    return mwtest::waitFor([&] { return harness().find(gone) == nullptr; });
  };

  QQuickItem* accept = button("incoming_q1", "accept");
  ASSERT_NE(accept, nullptr);
  accept->forceActiveFocus(Qt::TabFocusReason);
  // The failure is set and the call held before the key is pressed, which splits the press into
  // two moments: waiting for the answer and having failed.
  repo->fail("acceptFriendRequest", "conflict");
  repo->hold = true;
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(mwtest::waitFor([&] { return repo->waiting() > 0; }));
  // The button may be disabled while the answer runs, so only the row is asked for here; the exact
  // button is checked after the failure.
  EXPECT_TRUE(focusedIn("incoming_q1"));
  repo->hold = false;
  repo->release();
  ASSERT_TRUE(
      mwtest::waitForEq([&] { return snack(); }, QStringLiteral("failed: acceptFriendRequest")));
  // The focus is compared once the button works again, since that is the moment when it could be
  // lost or handed back.
  ASSERT_TRUE(mwtest::waitFor([&] { return accept->isEnabled(); }));
  EXPECT_EQ(window->activeFocusItem(), accept);

  repo->succeed("acceptFriendRequest");
  // The list without "q1" is put in place before the key is pressed, because the reload after the
  // accept reads it and that makes the row go.
  repo->answer("friendRequests",
               FriendRequests::fromJson({{"incoming", {from("q2", "u2", "Bob")}}}));
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(answered("incoming_q1"));
  // The button of "q2" is looked up anew on each try, and the wait is needed because the focus
  // moves after the row has gone.
  EXPECT_TRUE(mwtest::waitFor(
      [&] { return window->activeFocusItem() == button("incoming_q2", "accept"); }));

  // The last request is declined rather than accepted, so both answers are seen to remove a row.
  // The empty answer again comes before the key.
  repo->answer("friendRequests", FriendRequests{});
  QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_EQ(window->activeFocusItem(), button("incoming_q2", "decline"));
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(answered("incoming_q2"));
  // No request is left to take the focus, so it rests on the heading, and the next Tab shows that
  // the place in the order was kept.
  EXPECT_EQ(window->activeFocusItem(), harness().find("requestsTitle"));
  QTest::keyClick(window, Qt::Key_Tab);
  EXPECT_TRUE(focusedIn("friendRow_f1"));
  harness().find("page")->setProperty("store", QVariant());
}

}  // namespace
