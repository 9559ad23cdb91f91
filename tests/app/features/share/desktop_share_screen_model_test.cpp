/*
 * Runs the desktop share page's model over a fake repository, from loading friends and devices to
 * posting a share. A test sets the repository's answers first, opens the page for device d1,
 * changes the draft through the model's setters, and checks the texts, the rows and the request
 * that was sent. Requests can be held back to look at the page while one is under way, and named
 * calls can be made to fail. The feedback object and the app language are shared between tests, so
 * a test that switches the language switches it back.
 */
#include "features/share/desktop_share_screen_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "features/share/add_port_dialog_model.h"
#include "l10n/app_language.h"
#include "l10n/name_isolate.h"
#include "share_fixtures.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"
#include "visual_words.h"
#include "wait_for.h"

using namespace sharetest;

namespace {

// The store, a snack host and the page's model over one shared device.
class DesktopShareFlow : public ShareFlowTest<DesktopShareScreenModel> {
 protected:
  // Ann is offline and Bo online, so a page opened without a given friend picks Bo. The answers
  // are built from roles and lans as they are now; a test that changes either has to set the
  // answers again.
  void SetUp() override {
    ShareFlowTest::SetUp();
    repo->answer("friends",
                 QList<Friend>{friendOf("u1", "Ann", false), friendOf("u2", "Bo", true, 2)});
    repo->answer("devices", QList<Device>{device("d1", "box", roles), device("d2", "laptop"),
                                          device("d3", "phone")});
    repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles), lans));
  }
  Roles roles{.subnet = true, .exit = true};
  // Five entries are two more than the page lists at first. The cam, at index 3, is the one
  // flagged as a smart home device and shows up only after expanding.
  json lans = json::array({lanJson("192.168.1.10", "nas"), lanJson("192.168.1.20", "printer"),
                           lanJson("192.168.1.30", "tv"), lanJson("192.168.1.40", "cam", true),
                           lanJson("192.168.1.50", "hub")});
};

// A given id wins even when it is not in the list, as with "stranger"; sending is refused later
// instead. Among several online friends the list order decides, so u2 comes before u3, and an
// empty list gives no recipient.
TEST(ShareRecipient, PrefersTheGivenFriendThenTheFirstOnlineThenTheFirst) {
  const QList<Friend> friends{friendOf("u1", "Ann", false), friendOf("u2", "Bo", true),
                              friendOf("u3", "Cy", true)};
  EXPECT_EQ(ShareFlowModel::defaultRecipient(q("u1"), friends), q("u1"));
  EXPECT_EQ(ShareFlowModel::defaultRecipient(q("stranger"), friends), q("stranger"));
  EXPECT_EQ(ShareFlowModel::defaultRecipient(std::nullopt, friends), q("u2"));
  EXPECT_EQ(ShareFlowModel::defaultRecipient(std::nullopt, {friendOf("u1", "Ann", false)}),
            q("u1"));
  EXPECT_EQ(ShareFlowModel::defaultRecipient(std::nullopt, {}), std::nullopt);
}

TEST_F(DesktopShareFlow, SendPostsTheDraftShowsTheSnackAndReturns) {
  auto& page = open();
  ASSERT_TRUE(page.ready());
  EXPECT_EQ(page.friendName(), q("Bo"));
  EXPECT_EQ(page.friendOptions()->count(), 2);
  EXPECT_EQ(page.friendOptions()->value(1, "chosen").toBool(), true);
  EXPECT_EQ(page.friendOptions()->value(1, "status").toString(), q("Online · 2 devices"));
  // The device and the exit node are ticked from the start, which makes two things; the LAN part
  // is off and not counted.
  EXPECT_EQ(page.summaryTitle(), isolateName(q("Bo")) + q(" will get 2 things"));
  EXPECT_EQ(page.summaryExit(), mw::ui::ltr(q("10 GB")) + q(" / mo"));
  EXPECT_EQ(page.sendLabel(), q("Send to ") + isolateName(q("Bo")));

  page.chooseFriend(q("u1"));
  page.setLanSelected(q("192.168.1.20"), true);
  page.setIncludeLan(true);
  QSignalSpy done(&page, &DesktopShareScreenModel::closeRequested);
  // Holds the request so that the page can be seen busy; otherwise the answer might arrive before
  // the second press.
  repo->hold = true;
  page.send();
  EXPECT_TRUE(page.busy());
  EXPECT_FALSE(page.canSend());
  page.send();  // a second press while one runs sends nothing more
  repo->hold = false;
  repo->release();
  ASSERT_TRUE(mwtest::waitForEq([&] { return done.size(); }, 1));

  ASSERT_EQ(repo->sent.size(), 1);
  // The whole text is compared, so the order of keys and items counts as well. 86400 seconds are
  // 24 hours, null ports mean that no port limit is set, and the cap of 10 GB is counted in
  // decimal units: 10 × 1,000,000,000 bytes.
  EXPECT_EQ(repo->sent[0].toJson().dump(),
            R"({"recipient_id":"u1","duration_seconds":86400,"items":[)"
            R"({"kind":"device","device_id":"d1","ports":null},)"
            R"({"kind":"subnet","device_id":"d1","lan_ip":"192.168.1.20"},)"
            R"({"kind":"exit_node","device_id":"d1","data_cap_bytes":10000000000}]})");
  EXPECT_EQ(Feedback::instance()->snackText(),
            q("Sent to ") + isolateName(q("Ann")) + q(" — they’ll get a notification to accept."));
  EXPECT_FALSE(Feedback::instance()->snackError());
  EXPECT_FALSE(page.busy());
}

TEST_F(DesktopShareFlow, AFailedSendKeepsThePageAndItsChoices) {
  auto& page = open();
  page.setDuration(ShareDuration::Permanent);
  repo->fail("createShares", "network");
  QSignalSpy done(&page, &DesktopShareScreenModel::closeRequested);
  page.send();
  ASSERT_TRUE(mwtest::waitFor([&] { return !page.busy(); }));
  // The page must not ask to be closed after a failure, or the user's choices would go with it and
  // could not be sent again.
  EXPECT_EQ(done.size(), 0);
  EXPECT_TRUE(Feedback::instance()->snackError());
  EXPECT_TRUE(page.canSend());
  EXPECT_EQ(page.duration(), ShareDuration::Permanent);
  EXPECT_EQ(page.endsText(), q("never"));
}

TEST_F(DesktopShareFlow, NothingGoesToSomeoneWhoIsNoFriend) {
  auto& page = open(q("stranger"));
  ASSERT_TRUE(page.ready());
  EXPECT_EQ(page.draft()->recipientId, q("stranger"));
  // With no friend to name, the page shows an ellipsis, U+2026, in place of the name.
  EXPECT_EQ(page.friendName(), QString(QChar(0x2026)));
  EXPECT_FALSE(page.canSend());
  page.send();  // refused before anything is sent
  EXPECT_TRUE(repo->sent.isEmpty());
  EXPECT_EQ(Feedback::instance()->snackText(),
            q("Add a friend first — you can only share with friends."));
  EXPECT_TRUE(Feedback::instance()->snackError());
}

TEST_F(DesktopShareFlow, AnInvalidDraftIsReportedAndNotSent) {
  auto& page = open();
  // Turning off "all ports" with no port added leaves the device part without content, which makes
  // the draft invalid.
  page.setAllPorts(false);
  page.send();  // refused before anything is sent
  EXPECT_EQ(Feedback::instance()->snackText(), q("Add at least one port, or choose All ports."));

  // With the device part gone the missing ports no longer matter, so the message changes to the
  // one for an empty share.
  page.setIncludeDevice(false);
  page.setIncludeExit(false);
  page.send();
  EXPECT_EQ(Feedback::instance()->snackText(), q("Pick at least one thing to share."));
  EXPECT_EQ(page.summaryTitle(), isolateName(q("Bo")) + q(" will get 0 things"));
  EXPECT_TRUE(repo->sent.isEmpty());
}

TEST_F(DesktopShareFlow, AFailedLoadShowsTheErrorUntilARetryLoads) {
  repo->fail("device", "network");
  auto& page = open();
  EXPECT_FALSE(page.ready());
  EXPECT_TRUE(page.failed());
  EXPECT_FALSE(page.errorText().isEmpty());
  // Clearing the failure does not load anything by itself; the page recovers through the explicit
  // load() that follows.
  repo->succeed("device");
  page.load();
  ASSERT_TRUE(mwtest::waitFor([&] { return page.ready(); }));
  EXPECT_FALSE(page.failed());
}

TEST_F(DesktopShareFlow, TheCapFieldClampsAndAClearedFieldKeepsTheCap) {
  auto& page = open();
  EXPECT_EQ(page.capText(), q("10"));
  struct Case {
    const char* typed;
    int cap;
  };
  // The order matters, because an empty field keeps the cap of the row before it: 10 from the
  // start, then 25 after "25". "0" and "0000" are raised to 1, while the field goes on showing
  // exactly what was typed.
  const Case cases[] = {{"", 10},    {"25", 25},     {"", 25},  {"0", 1},
                        {"0000", 1}, {"9999", 9999}, {"12", 12}};
  for (const Case& c : cases) {
    page.editCap(q(c.typed));
    EXPECT_EQ(page.capGb(), c.cap) << c.typed;
    EXPECT_EQ(page.capText(), q(c.typed));
  }
  page.editCap(q("0"));
  EXPECT_EQ(page.summaryExit(), mw::ui::ltr(q("1 GB")) + q(" / mo"));
  // On screen, left to right: Arabic reads the amount first, from the right.
  AppLanguage::instance()->setChosenCode(q("ar"));
  EXPECT_EQ(mwtest::visualWords(page.summaryExit()), (QStringList{"شهر", "/", "1", "GB"}));
  AppLanguage::instance()->setChosenCode(q("en"));
  page.toggleCap();
  EXPECT_EQ(page.summaryExit(), q("no cap"));
  // Switching the cap off keeps its number, so switching it on again would bring back 1 GB.
  EXPECT_EQ(page.capGb(), 1);

  // Without the exit part the cap does not respond and has no summary row.
  page.setIncludeExit(false);
  // The cap is off at this point, so a toggle that took effect would turn it on; capOn() staying
  // false shows that it was ignored.
  page.toggleCap();
  EXPECT_FALSE(page.capOn());
  EXPECT_TRUE(page.summaryExit().isEmpty());
}

// The device's line has no letter of the language to set its direction: it
// still reads in the language's, the name first (at the right in Arabic).
TEST_F(DesktopShareFlow, TheDevicesLineStartsWithItsNameInEitherDirection) {
  auto& page = open();
  ASSERT_TRUE(page.ready());
  EXPECT_EQ(mwtest::visualWords(page.deviceSubtitle()), (QStringList{"box", "·", "100.64.0.7"}));
  AppLanguage::instance()->setChosenCode(q("ar"));
  EXPECT_EQ(mwtest::visualWords(page.deviceSubtitle()), (QStringList{"100.64.0.7", "·", "box"}));
  AppLanguage::instance()->setChosenCode(q("en"));
}

TEST_F(DesktopShareFlow, LanRowsShowThreeThenTheRestAndPreviewTheirAddresses) {
  auto& page = open();
  page.setIncludeLan(true);
  EXPECT_EQ(page.lanRows()->count(), 3);
  // Five rows less the three shown leave two.
  EXPECT_EQ(page.showMoreText(), q("Show 2 more"));
  EXPECT_EQ(page.lanRows()->value(0, "virtualIp").toString(), q("10.77.1.10"));
  page.showAllLan();
  EXPECT_EQ(page.lanRows()->count(), 5);
  EXPECT_TRUE(page.showMoreText().isEmpty());
  EXPECT_TRUE(page.lanRows()->value(3, "smartHome").toBool());

  // The cam is chosen before the nas on purpose, against their order in the detail, so that the
  // two orders can be told apart below.
  page.setLanSelected(q("192.168.1.40"), true);
  page.setLanSelected(q("192.168.1.10"), true);
  // The summary follows the detail's order, the request the order of choice.
  ASSERT_EQ(page.summaryLan()->count(), 2);
  EXPECT_EQ(page.summaryLan()->value(0, "name").toString(), q("nas"));
  EXPECT_EQ(page.summaryLan()->value(0, "address").toString(), q("10.77.1.10"));
  EXPECT_EQ(page.draft()->lanIps, (QStringList{q("192.168.1.40"), q("192.168.1.10")}));
  EXPECT_TRUE(page.lanExplanation().contains(q("10.77.1.x")));
  EXPECT_TRUE(page.lanExplanation().contains(q("192.168.1.x")));
}

TEST_F(DesktopShareFlow, PortsComeFromTheDialogOnceEach) {
  auto& page = open();
  page.setAllPorts(false);
  page.addPort();
  ASSERT_EQ(routes.depth(), 2);
  EXPECT_EQ(routes.top().name, q("AddPortDialog"));
  // Popping the dialog's route with a value hands the rule to the page, as pressing its confirm
  // button would.
  routes.pop(portRuleToVariant(PortRule(PortProto::udp, 2456, 2458, q("game"))));
  page.addPort();
  // The same protocol and range under another label counts as a duplicate. The first rule stays
  // with its label "game", as the chip below shows.
  routes.pop(portRuleToVariant(PortRule(PortProto::udp, 2456, 2458, q("same rule"))));
  page.addPort();
  routes.pop();  // cancelled
  ASSERT_EQ(page.portChips()->count(), 1);
  EXPECT_EQ(page.portChips()->value(0, "text").toString(), q("2456–2458/udp · game"));
  EXPECT_EQ(page.portChips()->value(0, "removeLabel").toString(), q("Remove port 2456–2458/udp"));
  EXPECT_EQ(page.summaryPorts(), q("1 port"));

  // Unticking the device part keeps the ports for later.
  page.setIncludeDevice(false);
  // The chips are hidden, not deleted: ticking the part again brings the port back without another
  // trip to the dialog.
  EXPECT_EQ(page.portChips()->count(), 0);
  page.setIncludeDevice(true);
  EXPECT_EQ(page.portChips()->count(), 1);
  page.removePort(0);
  EXPECT_EQ(page.portChips()->count(), 0);
}

TEST_F(DesktopShareFlow, TurnOnSwitchesTheRoleAndRefreshesTheDraftsDevice) {
  // SetUp has already answered with both roles on, so changing the member is not enough; the list
  // and the detail are answered anew before the page opens.
  roles = {.subnet = false, .exit = false};
  repo->answer("devices", QList<Device>{device("d1", "box", roles), device("d2", "laptop")});
  repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles), lans));
  auto& page = open();
  EXPECT_FALSE(page.subnetRole());
  EXPECT_TRUE(page.offerSubnetTurnOn());
  EXPECT_TRUE(page.offerExitTurnOn());
  EXPECT_EQ(page.exitSubtitle(), q("Turn on the exit node role first."));
  EXPECT_TRUE(page.internetOnlyLine().isEmpty());
  // Ticking the LAN part has no effect while the role is off, and the attempt is not remembered:
  // the part is still off once the role is on.
  page.setIncludeLan(true);
  EXPECT_FALSE(page.lanEffective());

  const Roles on{.subnet = true, .exit = false};
  // Set before the switch, so that the refresh after it finds the device with its new role.
  repo->answer("devices", QList<Device>{device("d1", "box", on), device("d2", "laptop")});
  page.turnOnSubnet();
  ASSERT_TRUE(mwtest::waitFor([&] { return page.subnetRole(); }));
  ASSERT_NE(repo->last("updateDevice"), nullptr);
  EXPECT_FALSE(page.offerSubnetTurnOn());
  EXPECT_FALSE(page.lanEffective());  // not ticked by the role
  // Two devices less the shared one leave one, which also selects the singular wording of the
  // note.
  EXPECT_EQ(page.otherDeviceCount(), 1);
  EXPECT_EQ(page.invisibleNote(), q("Your other <b>device stays invisible</b> to ") +
                                      isolateName(q("Bo")) +
                                      q(" — not even ping or a network scan finds them."));

  // A failed switch leaves the device copy, and the button, as they were.
  repo->fail("updateDevice", "network");
  page.turnOnExit();
  ASSERT_TRUE(mwtest::waitFor([&] { return Feedback::instance()->snackError(); }));
  EXPECT_TRUE(page.offerExitTurnOn());
  EXPECT_FALSE(page.exitAllowed());
}

TEST_F(DesktopShareFlow, ADeviceThatCannotBeAnExitSaysWhy) {
  // Neither role is possible on this device, so the page gives a reason in place of a button that
  // could not work.
  roles = {.subnetCapable = false, .exitCapable = false, .kind = "server"};
  repo->answer("devices", QList<Device>{device("d1", "box", roles)});
  repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles)));
  auto& page = open();
  EXPECT_FALSE(page.offerExitTurnOn());
  EXPECT_FALSE(page.offerSubnetTurnOn());
  EXPECT_TRUE(page.exitSubtitle().endsWith(q(" can’t be an exit node.")));
  EXPECT_EQ(page.lanSubtitle(),
            q("Turn on the subnet router role to share devices on this network."));
  EXPECT_EQ(page.otherDeviceCount(), 0);
  // The shared device is the sole one here; zero takes the plural form.
  EXPECT_TRUE(page.invisibleNote().contains(q("0 devices stay invisible")));
}

TEST_F(DesktopShareFlow, SearchFiltersByNameOrUserName) {
  auto& page = open();
  // Blanks around the query and its case are ignored, so "  BO " finds Bo.
  page.setQuery(q("  BO "));
  ASSERT_EQ(page.friendOptions()->count(), 1);
  EXPECT_EQ(page.friendOptions()->keyAt(0), q("u2"));
  page.setQuery(q("zzz"));
  EXPECT_EQ(page.friendOptions()->count(), 0);
  // A search without a hit leaves the list empty, but that is not the same as having no friends,
  // which would offer to add one.
  EXPECT_FALSE(page.noFriends());
}

TEST_F(DesktopShareFlow, WithNoFriendsThereIsNoRecipient) {
  repo->answer("friends", QList<Friend>{});
  auto& page = open();
  EXPECT_TRUE(page.noFriends());
  EXPECT_EQ(page.draft()->recipientId, std::nullopt);
  EXPECT_EQ(page.friendName(), QString(QChar(0x2026)));
  EXPECT_FALSE(page.canSend());
  EXPECT_EQ(page.rangeText(), q("10.77.1.x"));
  // Stands in for the app's shell and has to exist before addFriend(), whose navigation it
  // records.
  HubShell shell;
  page.addFriend();
  EXPECT_EQ(shell.calls, QStringList{"go 1"});  // Dest::Friends
}

TEST_F(DesktopShareFlow, TheDeviceLeavingTheStoreKeepsThePageOnTheDraftsCopy) {
  auto& page = open();
  // The next refresh drops d1 from the store while the page is open on it; the page has to live on
  // from the copy it took.
  repo->answer("devices", QList<Device>{device("d2", "laptop")});
  mwtest::await(store->refresh());
  EXPECT_TRUE(page.ready());
  EXPECT_EQ(page.deviceName(), q("box"));
  EXPECT_EQ(page.title(), q("Share ") + mw::ui::ltr(q("box")));
}

}  // namespace

namespace {

// Signed out while the device's detail loads: the answer finds no store and
// is dropped, with nothing read through the store that went.
TEST_F(DesktopShareFlow, ADetailAnsweredAfterTheStoreWentIsDropped) {
  // Sets the model up by hand, so that the detail request is still waiting when the store is taken
  // away.
  startStore();
  model = std::make_unique<DesktopShareScreenModel>();
  model->setStore(store.get());
  model->setDeviceId(q("d1"));
  repo->hold = true;
  model->load();
  ASSERT_TRUE(mwtest::waitForEq([&] { return repo->waiting(); }, 1));
  model->setStore(nullptr);
  repo->hold = false;
  repo->release();
  // Gives the late answer its chance to run; without this the check could pass before the answer
  // had reached the model.
  mwtest::drainQueued();
  EXPECT_FALSE(model->ready());
}

}  // namespace
