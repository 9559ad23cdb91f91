/*
 * Drives the models behind the exit pages and pickers with a store on a fake repository and a
 * simulated local node, without loading a page. A test answers the repository, starts the store
 * through open, hands the store to a model, calls what a page would call and reads the model's
 * lists and labels back. Tasks are awaited and other changes waited for, because they land later.
 * Where nothing may happen, some tests first drain the queue, so that a wrongly asked operation
 * would have had time to show.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <memory>

#include "confirm_probe.h"
#include "core/local/mock_local_node.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "exit_fixtures.h"
#include "fake_shell.h"
#include "features/exit/app_picker_dialog_model.h"
#include "features/exit/desktop_exit_screen_model.h"
#include "features/exit/mobile_exit_apps_screen_model.h"
#include "features/exit/mobile_exit_screen_model.h"
#include "features/exit/route_picker_sheet_model.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "records/device_json.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/feedback.h"
#include "wait_for.h"

using namespace exitfx;

namespace {

// An online exit node whose id is also its name. The LAN flag is a parameter because the phone's
// LAN row compares it across devices.
Device device(const char* id, bool allowLan = false, const char* kind = "desktop") {
  return Device::fromJson(
      DeviceJson{}.id(id).name(id).kind(kind).online().exitNode().exitAllowLan(allowLan));
}

// A signed-in store on this PC ("pc") with the exits given; a route stack
// for the pickers and a messenger for snacks and confirmations.
class ExitModels : public StoreTest<> {
 protected:
  void SetUp() override { StoreTest::SetUp(); }
  void TearDown() override { StoreTest::TearDown(); }

  // The answers are set before the store starts, so that its first load finds them. The check on
  // the device id matters to the lists below: they leave "pc" out only because the store knows it
  // is this device.
  void open(ExitNodes nodes, QList<Device> devices = {device("pc")}) {
    repo->answer("exitNodes", std::move(nodes));
    repo->answer("devices", std::move(devices));
    startStore(QStringLiteral("pc"));
    ASSERT_EQ(store->thisDeviceId(), QStringLiteral("pc"));
  }
  LocalNode& node() { return store->local(); }
  // The simulator's operations land one event-loop turn after they are
  // asked for: the tests wait for what each one changes.
  bool waitForPicker(const char* name) {
    // The stack holds one entry until a picker is pushed on it. The name is read only after the
    // wait has succeeded.
    return mwtest::waitFor([&] { return stack.depth() == 2; }) && stack.top().name == name;
  }
  QString snack() const { return Feedback::instance()->snackText(); }

  NavigatorStack stack;
};

// Each value is read as text, so flags are compared with the words "true" and "false". The result
// is in row order, which lets one comparison check both content and order.
QStringList column(const KeyedListModel* rows, const char* role) {
  QStringList out;
  for (int i = 0; i < rows->count(); ++i) out << rows->value(i, role).toString();
  return out;
}

// The row is looked up by its key at each call, so the helper can be polled in a wait while rows
// come, go or move.
QVariant cell(const KeyedListModel* rows, const char* key, const char* role) {
  return rows->value(rows->indexOf(key), role);
}

// A route's label, dot and ownership travel together in one role as a RouteLook.
RouteLook look(const KeyedListModel* rows, const char* key, const char* role) {
  return cell(rows, key, role).value<RouteLook>();
}

// Tone roles carry the number of the enum value, which is turned back here for readable
// comparisons.
MwTone toneOf(const QVariant& value) {
  return static_cast<MwTone>(value.toInt());
}

// Seen from "pc", which is itself left out, this offers nas at 50 ms, old, which is offline, and
// then the friend's vps at 10 ms.
ExitNodes twoExits() {
  // A friend's exit that is faster still comes after the own one.
  return nodes(json::array({exitJson("pc", true, true, 1), exitJson("nas", true, true, 50),
                            exitJson("old", true, false, 5)}),
               json::array({exitJson("vps", false, true, 10)}));
}

TEST_F(ExitModels, WholeDeviceTakesTheFirstOnlineExitAndComesBackToIt) {
  open(twoExits());
  DesktopExitScreenModel model;
  model.setStore(store.get());
  EXPECT_EQ(column(model.modes(), "label"), QStringList({"Off", "Whole device", "Per app"}));
  // The role holds the enum as a plain number, the form in which pickMode gets it back from the
  // page.
  EXPECT_EQ(cell(model.modes(), "WholeDevice", "value"), static_cast<int>(ExitChoice::WholeDevice));
  EXPECT_EQ(column(model.exits(), "key"), QStringList({"nas", "old", "vps"}));

  model.pickMode(ExitChoice::WholeDevice);
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.mode(); }, ExitChoice::WholeDevice));
  // The first online exit in list order is taken, so nas wins with 50 ms over the friend's vps
  // with 10 ms.
  EXPECT_EQ(node().exitNodeId(), QStringLiteral("nas"));
  EXPECT_EQ(column(model.exits(), "selected"), QStringList({"true", "false", "false"}));

  // An offline exit's row ignores the tap; an online one is used at once.
  model.chooseExit("old");
  model.chooseExit("vps");
  EXPECT_TRUE(mwtest::waitFor([&] { return node().exitNodeId() == QStringLiteral("vps"); }));

  model.pickMode(ExitChoice::Off);
  EXPECT_TRUE(mwtest::waitForEq([&] { return model.mode(); }, ExitChoice::Off));
  // With an exit already chosen the switch is one operation: the mode.
  model.pickMode(ExitChoice::WholeDevice);
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.mode(); }, ExitChoice::WholeDevice));
  // Switching off kept the exit on the node. The way back therefore leads to vps, not again to
  // nas, the first online one.
  EXPECT_EQ(node().exitNodeId(), QStringLiteral("vps"));
  // A number QML could pass that is no choice switches nothing.
  model.pickMode(7);
  // Without the drain the next check would pass even if the call had asked the node for something,
  // since that would not have landed yet.
  mwtest::drainQueued();
  EXPECT_EQ(model.mode(), ExitChoice::WholeDevice);
}

TEST_F(ExitModels, WholeDeviceWithoutAnOnlineExitChoosesNone) {
  open(nodes(json::array({exitJson("old", true, false, 5)}), json::array()));
  DesktopExitScreenModel model;
  model.setStore(store.get());
  model.pickMode(ExitChoice::WholeDevice);
  ASSERT_TRUE(mwtest::waitFor([&] { return node().exitMode() == ExitMode::wholeDevice; }));
  // The mode changes all the same, but the offline exit is not taken as a substitute.
  EXPECT_FALSE(node().exitNodeId());
}

TEST_F(ExitModels, AddingAnAppOpensItsRowAndTheKillSwitchFollowsTheRoute) {
  open(twoExits());
  DesktopExitScreenModel model;
  model.setStore(store.get());
  model.pickMode(ExitChoice::PerApp);
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.mode(); }, ExitChoice::PerApp));
  EXPECT_EQ(model.rulesCount(), "0 apps routed");
  EXPECT_FALSE(model.seeded());

  // The task stays pending while the picker is open. The value the stack is popped with is the
  // picker's answer, here the id of the chosen app, so the pop must come before the await.
  auto adding = model.runAddApp(true);
  ASSERT_TRUE(waitForPicker("AppPicker"));
  stack.pop(QStringLiteral("vscode"));
  mwtest::await(std::move(adding));  // the rule is added when it ends

  // The first rule the page sees opens by itself, once.
  EXPECT_TRUE(model.seeded());
  EXPECT_EQ(model.expandedId(), QStringLiteral("vscode"));
  ASSERT_EQ(model.rules()->count(), 1);
  const KeyedListModel* rules = model.rules();
  // A new rule starts out direct, which is why its row is not yet a route through an exit.
  EXPECT_EQ(look(rules, "vscode", "route").label, "Direct · no exit");
  EXPECT_FALSE(cell(rules, "vscode", "via").toBool());
  EXPECT_TRUE(cell(rules, "vscode", "expanded").toBool());
  EXPECT_EQ(cell(rules, "vscode", "rate"), "idle");
  EXPECT_EQ(model.rulesCount(), "1 app routed");
  // The options are direct, the offered exits with the own ones first, and block at the end. The
  // offline "old" is listed as well, and "pc" is not.
  EXPECT_EQ(column(model.openOptions(), "key"),
            QStringList({"direct", "via:nas", "via:old", "via:vps", "block"}));
  EXPECT_EQ(column(model.openOptions(), "selected"),
            QStringList({"true", "false", "false", "false", "false"}));

  // Reads the cell anew at each call, as the waits below need.
  const auto via = [&] { return cell(rules, "vscode", "via").toBool(); };
  model.pickRoute("vscode", "via:vps");
  ASSERT_TRUE(mwtest::waitFor(via));
  EXPECT_EQ(look(rules, "vscode", "route").label, "vps");
  EXPECT_EQ(cell(model.openOptions(), "via:vps", "selected"), true);
  // Picking a route leaves the row open, so its options can be used again.
  EXPECT_EQ(model.expandedId(), QStringLiteral("vscode"));
  model.toggleKillSwitch("vscode");
  EXPECT_TRUE(mwtest::waitFor([&] { return cell(rules, "vscode", "killSwitch").toBool(); }));
  model.pickRoute("vscode", "direct");
  model.pickRoute("vscode", "nowhere");  // no such route: nothing asked
  EXPECT_TRUE(mwtest::waitFor([&] { return !via(); }));
  model.pickRoute("vscode", "via:vps");
  ASSERT_TRUE(mwtest::waitFor(via));
  // The switch was turned on while the rule went through vps and was not touched since. The rule
  // keeps it on the detour over direct, so it is on again with the exit.
  EXPECT_TRUE(cell(rules, "vscode", "killSwitch").toBool());

  // Rows toggle; the default row has its own id and options.
  EXPECT_FALSE(model.defaultExpanded());
  model.toggleDefault();
  // One id says what is open, and the default row has a reserved one. Opening it therefore closes
  // the row of vscode, and the options now describe the default route.
  EXPECT_EQ(model.expandedId(), QStringLiteral("_default"));
  EXPECT_TRUE(model.defaultExpanded());
  EXPECT_FALSE(cell(rules, "vscode", "expanded").toBool());
  EXPECT_EQ(cell(model.openOptions(), "direct", "selected"), true);
  model.toggleDefault();
  EXPECT_FALSE(model.expandedId());
  EXPECT_FALSE(model.defaultExpanded());
  // The options belong to the open row, so with none open the list is empty.
  EXPECT_EQ(model.openOptions()->count(), 0);

  // A later rule does not open itself; a cancelled picker adds nothing.
  auto cancelled = model.runAddApp(false);
  ASSERT_TRUE(waitForPicker("AppPicker"));
  // A pop without a value is a dismissal. The task ends normally and no rule is added.
  stack.pop();
  mwtest::await(std::move(cancelled));
  EXPECT_EQ(model.rules()->count(), 1);
  model.removeRule("vscode");
  EXPECT_TRUE(mwtest::waitForEq([&] { return model.rules()->count(); }, 0));
}

TEST_F(ExitModels, CheckNowGroupsTheAppsByTheirRoute) {
  open(twoExits());
  DesktopExitScreenModel model;
  model.setStore(store.get());  // the page's opening check
  EXPECT_TRUE(model.checking());
  // The opening check has to end first, so that its result is not mistaken for that of the check
  // asked for below.
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  EXPECT_FALSE(model.showIpRows());  // only in per-app mode

  // These are Firefox, Spotify and Visual Studio Code. Spotify stays direct like the default
  // route, so it is missing from the labels expected below.
  for (const AppInfo& app : MockLocalNode::catalogue().mid(0, 3)) mwtest::await(node().addApp(app));
  mwtest::await(node().setAppRoute("firefox", AppRoute::via("vps")));
  mwtest::await(node().setAppRoute("vscode", AppRoute::via("vps")));
  mwtest::await(node().setExitMode(ExitMode::perApp));
  // The opening check ran before any rule led through vps, so the addresses are asked for again
  // with the rules in place.
  mwtest::await(model.runCheckIps());
  ASSERT_TRUE(model.showIpRows());
  EXPECT_EQ(column(model.ipRows(), "label"),
            QStringList({"Firefox, Visual Studio Code", "Everything else"}));
  // A group is keyed by its exit's id, and the closing row by the same "_default" that marks the
  // default route elsewhere.
  EXPECT_EQ(column(model.ipRows(), "key"), QStringList({"vps", "_default"}));
  // Through an exit in the accent; what leaves directly reads plain.
  EXPECT_EQ(toneOf(cell(model.ipRows(), "vps", "addressTone")), MwTone::Cyan);
  EXPECT_EQ(toneOf(cell(model.ipRows(), "_default", "addressTone")), MwTone::Soft);
  EXPECT_EQ(cell(model.ipRows(), "_default", "address"), "your ISP");

  // Out of per-app mode the rows go.
  mwtest::await(node().setExitMode(ExitMode::off));
  EXPECT_TRUE(mwtest::waitForEq([&] { return model.ipRows()->count(); }, 0));
}

// A refresh that changes nothing tells the lists nothing; a change updates
// the one row and role it touches.
TEST_F(ExitModels, RowsChangeOnlyWhereTheStateDoes) {
  open(twoExits());
  for (const AppInfo& app : MockLocalNode::catalogue().mid(0, 2)) mwtest::await(node().addApp(app));
  mwtest::await(node().setAppRoute("firefox", AppRoute::via("vps")));
  DesktopExitScreenModel model;
  model.setStore(store.get());
  // The spies are attached after the opening check has ended, so that they do not count what its
  // end may change.
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  const KeyedListModel* rules = model.rules();
  QSignalSpy exitCells(model.exits(), &KeyedListModel::dataChanged);
  QSignalSpy ruleCells(rules, &KeyedListModel::dataChanged);
  QSignalSpy ruleRowsIn(rules, &KeyedListModel::rowsInserted);
  QSignalSpy ruleResets(rules, &KeyedListModel::modelReset);

  mwtest::await(store->refresh());
  // The update may arrive a turn later, so the queue is emptied before the counts of zero mean
  // anything.
  mwtest::drainQueued();
  EXPECT_EQ(exitCells.count(), 0);
  EXPECT_EQ(ruleCells.count(), 0);
  EXPECT_EQ(ruleRowsIn.count(), 0);
  EXPECT_EQ(ruleResets.count(), 0);

  mwtest::await(node().setKillSwitch("firefox", true));
  ASSERT_TRUE(mwtest::waitFor([&] { return ruleCells.count() > 0; }));
  // The wait ends at the first signal. Draining once more lets a second one arrive, which the
  // exact count would then catch.
  mwtest::drainQueued();
  ASSERT_EQ(ruleCells.count(), 1);
  // The arguments of dataChanged are the first index, the last index and the list of roles.
  // Position 0 thus gives the row and position 2 shows that killSwitch alone was reported.
  EXPECT_EQ(ruleCells.first().at(0).value<QModelIndex>().row(), rules->indexOf("firefox"));
  EXPECT_EQ(ruleCells.first().at(2).value<QList<int>>(), QList<int>{rules->role("killSwitch")});
  EXPECT_EQ(exitCells.count(), 0);
}

TEST_F(ExitModels, StoppingAFriendsUseAsksFirst) {
  // The nas is used by dana through share s1. The record has no expiry, which reads as permanent,
  // and its 1,500,000 bytes show as 1.5 MB because a megabyte counts as a million here.
  open(nodes(json::array({exitJson("nas", true, true, 5)}), json::array(),
             json::array({{{"share_id", "s1"},
                           {"user", {{"id", "u2"}, {"username", "dana"}}},
                           {"device", {{"name", "nas"}}},
                           {"used_today_bytes", 1500000}}})));
  DesktopExitScreenModel model;
  model.setStore(store.get());
  ASSERT_EQ(model.usages()->count(), 1);
  EXPECT_EQ(cell(model.usages(), "s1", "today").toString(), "\u20661.5 MB\u2069 today · permanent");
  // The line is rich text: the exit's name is bold, with its isolating marks inside the tag.
  EXPECT_EQ(cell(model.usages(), "s1", "line").toString(), "dana → <b>\u2066nas\u2069</b>");

  auto no = model.runStop("s1");
  // The question is up as soon as runStop returns its task, so no wait is needed. The task itself
  // ends after the answer.
  ASSERT_TRUE(ConfirmProbe::open());
  EXPECT_EQ(ConfirmProbe::title(), "Stop sharing with dana?");
  EXPECT_EQ(ConfirmProbe::message(), "dana loses access to \u2066nas\u2069 right away.");
  ConfirmProbe::answer(false);
  mwtest::await(std::move(no));
  // A refusal must not reach the repository at all.
  EXPECT_EQ(repo->count("revokeShare"), 0);

  // The failure is set for this one share. The call is still counted, so the test sees both that
  // it was sent once and that its failure was reported.
  repo->fail("revokeShare:s1", "not_found");
  auto yes = model.runStop("s1");
  ConfirmProbe::answer(true);
  mwtest::await(std::move(yes));
  EXPECT_EQ(repo->count("revokeShare"), 1);
  EXPECT_TRUE(Feedback::instance()->snackError());
}

TEST_F(ExitModels, PhonePrefersAFriendsOnlineExitAndAppliesItWithTheButton) {
  open(twoExits());
  MobileExitScreenModel model;
  model.setStore(store.get());
  EXPECT_EQ(column(model.ownExits(), "key"), QStringList({"nas", "old"}));
  EXPECT_EQ(column(model.sharedExits(), "key"), QStringList({"vps"}));
  EXPECT_EQ(column(model.sharedExits(), "selected"), QStringList({"true"}));
  // With no exit chosen on the node yet, the phone proposes the friend's online exit, where the
  // desktop would take the own nas. So far this is a selection in the model, which the button then
  // applies.
  EXPECT_EQ(model.selectedId(), QStringLiteral("vps"));
  EXPECT_EQ(model.buttonLabel(), "Exit via vps");
  EXPECT_FALSE(model.buttonStops());

  mwtest::await(model.runPress());
  EXPECT_EQ(snack(), "Exit node: vps");
  // The awaited press has both set the exit and switched the mode, so the state can be read at
  // once.
  EXPECT_EQ(node().exitMode(), ExitMode::wholeDevice);
  EXPECT_EQ(model.buttonLabel(), "Stop using vps");
  EXPECT_TRUE(model.buttonStops());

  Feedback::instance()->hideSnack();
  // Stopping shows no message of its own. The text is compared with what it was right after
  // hiding, so the test does not rely on hiding to clear it.
  const QString before = snack();
  mwtest::await(model.runPress());
  EXPECT_EQ(node().exitMode(), ExitMode::off);
  // Stopping keeps the selection, so the button offers the same exit again.
  EXPECT_EQ(model.buttonLabel(), "Exit via vps");
  EXPECT_EQ(snack(), before);

  // An offline exit cannot be picked by a tap; an online one can.
  model.select("old");
  EXPECT_EQ(model.selectedId(), QStringLiteral("vps"));
  model.select("nas");
  EXPECT_EQ(model.buttonLabel(), "Exit via nas");
  // The two lists share one selection: choosing nas in the first clears vps in the second.
  EXPECT_EQ(column(model.ownExits(), "selected"), QStringList({"true", "false"}));
  EXPECT_EQ(column(model.sharedExits(), "selected"), QStringList({"false"}));
}

TEST_F(ExitModels, PhoneSelectsTheRememberedExitOrTheFirstOneAndNothingWithoutExits) {
  open(twoExits());
  // The node accepts the offline exit here, unlike a tap in a model, and keeps it when the mode
  // goes off. That is the remembered exit.
  mwtest::await(node().useExitNode(QStringLiteral("old")));
  mwtest::await(node().setExitMode(ExitMode::off));
  MobileExitScreenModel remembered;
  remembered.setStore(store.get());
  // The remembered exit wins even though it is offline and the friend's vps is online.
  EXPECT_EQ(remembered.selectedId(), QStringLiteral("old"));
  EXPECT_EQ(remembered.buttonLabel(), "Exit via old");

  repo->answer("exitNodes", ExitNodes());
  // The first model is still attached to the store, so this refresh reaches it too.
  mwtest::await(store->refresh());
  MobileExitScreenModel none;
  none.setStore(store.get());
  EXPECT_TRUE(none.noExits());
  EXPECT_FALSE(none.buttonEnabled());
  EXPECT_EQ(none.buttonLabel(), "Choose an exit node");
  // The page that had a selection loses it to "Choose" once the exit is gone.
  EXPECT_EQ(remembered.buttonLabel(), "Choose an exit node");
}

TEST_F(ExitModels, PhoneCountsRulesAndSaysTheRestGoesDirectInPerAppMode) {
  open(twoExits());
  MobileExitScreenModel model;
  model.setStore(store.get());
  // While the mode is off, just the count is shown. The part about the rest appears in per-app
  // mode, where the default route, still direct here, takes effect.
  EXPECT_EQ(model.perAppSummary(), "0 apps routed");
  for (const AppInfo& app : MockLocalNode::catalogue().mid(0, 3)) mwtest::await(node().addApp(app));
  mwtest::await(node().setExitMode(ExitMode::perApp));
  EXPECT_EQ(model.perAppSummary(), "3 apps routed · the rest direct");
}

TEST_F(ExitModels, TheLanRowPatchesEachOwnExitDeviceInTurn) {
  // "ghost" has no device in the list and is left out.
  open(nodes(json::array({exitJson("nas", true, true, 5), exitJson("ghost", true, true, 5),
                          exitJson("pc", true, true, 1)}),
             json::array()),
       {device("pc", false), device("nas", true)});
  MobileExitScreenModel model;
  model.setStore(store.get());
  ASSERT_TRUE(model.showLan());
  // pc forbids LAN access and nas allows it. The row reads as allowed only if all the matched
  // devices agree.
  EXPECT_FALSE(model.lanAllowed());  // mixed reads as off

  mwtest::await(model.runToggleLan());
  QStringList patched;
  for (const auto& call : repo->calls)
    if (call.name == "updateDevice") patched << call.args.first();
  // The order is that of the exit records, not of the devices, which begin with pc, nor of
  // latency, where pc leads with 1 ms. Both are patched although nas allowed LAN access already,
  // and pc is included although it is this device.
  EXPECT_EQ(patched, QStringList({"nas", "pc"}));

  // A failure stops the loop and says so.
  repo->calls.clear();
  repo->fail("updateDevice", "forbidden");
  mwtest::await(model.runToggleLan());
  // There are two devices to patch, so a single call shows that the loop ended at the first
  // failure.
  EXPECT_EQ(repo->count("updateDevice"), 1);
  EXPECT_TRUE(Feedback::instance()->snackError());
  // The failure must clear the busy state too, or the model would go on reading as busy.
  EXPECT_FALSE(model.busy());
}

TEST_F(ExitModels, PerAppPageKillSwitchModeAndSearch) {
  open(twoExits());
  MobileExitAppsScreenModel model;
  model.setStore(store.get());
  EXPECT_EQ(model.mode(), ExitChoice::PerApp);  // off shows as per app
  // This page has no "Off" segment, which is why a node that is off has to show as one of these
  // two.
  EXPECT_EQ(column(model.modes(), "key"), QStringList({"WholeDevice", "PerApp"}));
  for (const AppInfo& app : MockLocalNode::catalogue().mid(0, 3)) mwtest::await(node().addApp(app));
  // Spotify is blocked and the other two stay direct, so no rule leads through an exit.
  mwtest::await(node().setAppRoute("spotify", AppRoute::block()));

  // No rule through an exit: the tap turns every kill switch on and the row
  // still reads unchecked.
  EXPECT_FALSE(model.killSwitchOn());
  model.toggleKillSwitches();
  // Every rule gets the switch, also the direct and the blocked ones, where it does not show yet.
  EXPECT_TRUE(mwtest::waitFor([&] {
    const QList<AppRule> rules = node().appRules();
    return std::all_of(rules.begin(), rules.end(), [](const AppRule& r) { return r.killSwitch; });
  }));
  EXPECT_FALSE(model.killSwitchOn());
  mwtest::await(node().setAppRoute("firefox", AppRoute::via("nas")));
  // Firefox is now the one rule through an exit and already has its switch on, so the row reads
  // checked without another tap.
  EXPECT_TRUE(model.killSwitchOn());

  // Blanks around the text and letter case do not matter. The match is on the app's name, Visual
  // Studio Code, as the key "vscode" does not contain the word.
  model.setQuery("  STUDIO ");
  EXPECT_EQ(column(model.rules(), "key"), QStringList({"vscode"}));
  model.setQuery("zzz");
  EXPECT_EQ(model.rules()->count(), 0);
  model.setQuery("");
  // An empty search brings back all the rules in their order.
  EXPECT_EQ(column(model.rules(), "key"), QStringList({"firefox", "spotify", "vscode"}));
  const RouteLook chip = look(model.rules(), "firefox", "chip");
  EXPECT_EQ(chip.label, "nas");
  EXPECT_TRUE(chip.ownExit);
  EXPECT_TRUE(chip.hasDot());
  EXPECT_EQ(look(model.rules(), "spotify", "chip").label, "Block internet");
  EXPECT_FALSE(look(model.rules(), "spotify", "chip").hasDot());

  model.pickMode(ExitChoice::PerApp);
  EXPECT_TRUE(mwtest::waitFor([&] { return node().exitMode() == ExitMode::perApp; }));
  model.pickMode(ExitChoice::WholeDevice);
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.mode(); }, ExitChoice::WholeDevice));
  // No exit was chosen on the node before, so this page also falls back to the first online one,
  // as the desktop does.
  EXPECT_EQ(node().exitNodeId(), QStringLiteral("nas"));
}

TEST_F(ExitModels, PerAppRouteChipAppliesThePickedRouteAndIgnoresADismissal) {
  open(twoExits());
  mwtest::await(node().addApp(MockLocalNode::catalogue().first()));
  MobileExitAppsScreenModel model;
  model.setStore(store.get());

  // The rule's id and its present route, written as a key, go to the picker as arguments. The
  // picker answers with a key of the same form, which is then turned back into a route for the
  // node.
  auto picking = model.runChooseRoute("firefox");
  ASSERT_TRUE(waitForPicker("RoutePicker"));
  EXPECT_EQ(stack.top().arguments.value("appId"), "firefox");
  EXPECT_EQ(stack.top().arguments.value("current"), "direct");
  stack.pop(QStringLiteral("via:vps"));
  mwtest::await(std::move(picking));
  EXPECT_TRUE(
      mwtest::waitFor([&] { return node().appRules().first().route == AppRoute::via("vps"); }));

  auto dismissed = model.runChooseRoute("_default");
  ASSERT_TRUE(waitForPicker("RoutePicker"));
  EXPECT_EQ(stack.top().arguments.value("appId"), "_default");
  stack.pop();
  mwtest::await(std::move(dismissed));  // asks nothing once the picker is dismissed
  // A dismissal differs from picking "direct" only in that nothing is asked; the default route is
  // what it was.
  EXPECT_EQ(node().defaultRoute(), AppRoute::direct());
}

// The route sheet names the rule and lists Direct, the exits, Block in the
// sheet's tones with the opener's route selected; it keeps them as they were
// on opening while the store moves on.
TEST_F(ExitModels, RouteSheetListsTheChoicesAsTheyWereOnOpening) {
  open(twoExits());
  mwtest::await(node().addApp(MockLocalNode::catalogue().first()));
  RoutePickerSheetModel sheet;
  sheet.setStore(store.get());
  sheet.setAppId("firefox");
  sheet.setCurrent("via:vps");
  // The title has the app's name, although the sheet was given its id.
  EXPECT_EQ(sheet.title(), "Route for Firefox");
  const KeyedListModel* options = sheet.options();
  EXPECT_EQ(column(options, "key"),
            QStringList({"direct", "via:nas", "via:old", "via:vps", "block"}));
  // The selection follows the key passed by the opener, not the rule on the node, which is still
  // direct here.
  EXPECT_EQ(column(options, "selected"), QStringList({"false", "false", "false", "true", "false"}));
  EXPECT_EQ(toneOf(cell(options, "direct", "titleTone")), MwTone::Soft);
  EXPECT_FALSE(cell(options, "direct", "hasDot").toBool());
  EXPECT_EQ(toneOf(cell(options, "via:old", "dotTone")), MwTone::Red);
  EXPECT_EQ(toneOf(cell(options, "block", "titleTone")), MwTone::Red);
  // As in the helper's sheet style, block has a red title but a neutral border.
  EXPECT_EQ(toneOf(cell(options, "block", "borderTone")), MwTone::Neutral);

  QSignalSpy moved(options, &KeyedListModel::rowsMoved);
  QSignalSpy cells(options, &KeyedListModel::dataChanged);
  // This answer drops old and vps and turns nas offline. A sheet that followed the store would
  // shrink to three rows and change the dot of nas.
  repo->answer("exitNodes", nodes(json::array({exitJson("nas", true, false, 50)}), json::array()));
  mwtest::await(store->refresh());
  mwtest::drainQueued();
  EXPECT_EQ(options->count(), 5);
  // Moves and cell changes are counted together, while a row added or removed would show in the
  // count above.
  EXPECT_EQ(moved.count() + cells.count(), 0);

  RoutePickerSheetModel rest;
  rest.setStore(store.get());
  rest.setAppId("_default");
  rest.setCurrent("block");
  EXPECT_EQ(rest.title(), "Route for Everything else");
  // A sheet opened after the refresh takes the new exits: direct, nas and block, with block
  // selected. The first sheet was thus held at its own opening, not by the store.
  EXPECT_EQ(column(rest.options(), "selected"), QStringList({"false", "false", "true"}));
}

// The app picker offers the apps without a rule once the node has answered;
// it reads empty only then, when every app has one.
TEST_F(ExitModels, AppPickerOffersTheAppsWithoutARule) {
  open(twoExits());
  const QList<AppInfo> catalogue = MockLocalNode::catalogue();
  mwtest::await(node().addApp(catalogue.first()));
  AppPickerDialogModel picker;
  picker.setStore(store.get());
  EXPECT_FALSE(picker.loaded());
  // Before the node answers, the list has no rows but must not read as empty, or the page would
  // claim that every app has a rule.
  EXPECT_FALSE(picker.empty());
  ASSERT_TRUE(mwtest::waitFor([&] { return picker.loaded(); }));
  EXPECT_EQ(picker.apps()->count(), catalogue.size() - 1);
  // An unknown key gives -1, so the app that has a rule is not offered.
  EXPECT_EQ(picker.apps()->indexOf(catalogue.first().id), -1);
  const AppInfo& second = catalogue.at(1);
  EXPECT_EQ(cell(picker.apps(), qPrintable(second.id), "name"), second.name);
  EXPECT_EQ(cell(picker.apps(), qPrintable(second.id), "process"), second.process);
  EXPECT_EQ(cell(picker.apps(), qPrintable(second.id), "background"), second.bg);
  EXPECT_FALSE(picker.empty());

  // The first app has its rule already; with the others added, none is left to offer.
  for (const AppInfo& app : catalogue.mid(1)) mwtest::await(node().addApp(app));
  AppPickerDialogModel none;
  none.setStore(store.get());
  ASSERT_TRUE(mwtest::waitFor([&] { return none.loaded(); }));
  // Empty is checked only after loading, since before that it is false in any case.
  EXPECT_TRUE(none.empty());
}

}  // namespace
