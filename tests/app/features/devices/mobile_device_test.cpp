/*
 * Checks the phone page of one device and its "shared with" section, through their models and
 * without any QML. The models read from a store over a fake repository: the device list is there
 * at once, while the detail comes with a load that a test can fail or hold. Actions end in one of
 * three places, and the tests look there: the repository's recorded calls, the fake shell's calls,
 * or the confirm probe that stands in for the question dialog. Many results arrive a turn later,
 * so the tests await, wait or drain the queue before they check.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "confirm_probe.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shell_hub.h"
#include "devices_fixture.h"
#include "fake_shell.h"
#include "features/devices/mobile_device_screen_model.h"
#include "features/devices/shared_with_section_model.h"
#include "l10n/app_language.h"
#include "records/device_ref_json.h"
#include "records/exit_usage_json.h"
#include "records/lan_device_json.h"
#include "records/port_rule_json.h"
#include "records/share_json.h"
#include "records/share_lan_json.h"
#include "ui/feedback.h"
#include "ui/mw_format.h"
#include "wait_for.h"

using namespace devices_fixture;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// Navigation is a chain: the navigator passes requests to the hub and the hub to the shell, so an
// action such as share() can be read from shell.calls.
class MobileDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    MwFormat::instance()->setNow(kNow);
    Feedback::instance()->attachMessenger(&messenger);
    Feedback::instance()->hideSnack();
    Navigator::instance()->attachHub(&hub);
    hub.attach(&shell);
  }
  // Takes the chain apart from the shell end while the members still exist. A question left open
  // by a test that stopped early is answered with no, so it cannot stay open for the next test.
  void TearDown() override {
    hub.detach(&shell);
    Navigator::instance()->detachHub(&hub);
    if (ConfirmProbe::open()) ConfirmProbe::answer(false);
    Feedback::instance()->detachMessenger(&messenger);
    MwFormat::instance()->resetNow();
  }
  QObject messenger;
  ConfirmProbe confirmHost;
  ShellHub hub;
  FakeShell shell;
};

ShareJson share(const char* id, const char* kind, const char* to, const char* status) {
  return ShareJson{}
      .id(id)
      .kind(kind)
      .owner(user("u1", "me"))
      .recipient(user(to, to))
      .status(status)
      .device(DeviceRefJson{}.id("d-nas"));
}

TEST_F(MobileDevice, ResolvesFromTheListThenFromTheCachedDetail) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  MobileDeviceScreenModel page;
  page.setStore(store.get());
  // This device is in the list, so the page resolves with no load at all.
  page.setDeviceId("d-laptop");
  EXPECT_TRUE(page.resolved());
  EXPECT_EQ(page.name(), "laptop-2");

  // d-old is in no list, so only a loaded detail can resolve it; a failed load leaves it
  // unresolved and sets the error.
  page.setDeviceId("d-old");
  EXPECT_FALSE(page.resolved());
  repo->fail("device", "not_found");
  mwtest::await(page.loadOnce());
  EXPECT_FALSE(page.resolved());
  EXPECT_EQ(page.errorText(), "failed: device");

  // The failure has to be lifted before the new detail can be served. The load that then succeeds
  // also clears the old error text.
  repo->succeed("device");
  repo->answerDevice("d-old",
                     DeviceDetail::fromJson(DeviceJson{}.id("d-old").name("old-nas").os("ios")));
  mwtest::await(page.loadOnce());
  EXPECT_TRUE(page.resolved());
  EXPECT_EQ(page.name(), "old-nas");
  EXPECT_EQ(page.errorText(), QString());
  EXPECT_EQ(page.noRolesText(), QString::fromUtf8("iOS can’t be an exit node or a subnet router."));
}

// The banner's sentence is worded when shown, in the language shown.
TEST_F(MobileDevice, TheLoadErrorFollowsTheLanguage) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  MobileDeviceScreenModel page;
  page.setStore(store.get());
  page.setDeviceId("d-old");
  repo->fail("device", "network");
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  mwtest::await(page.loadOnce());
  const QString english = page.errorText();
  ASSERT_FALSE(english.isEmpty());
  // No load runs between the two readings, so the new wording can only come from the error the
  // page kept.
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_NE(page.errorText(), english);
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  EXPECT_EQ(page.errorText(), english);
}

// A slow load that fails after a newer one succeeded leaves no error.
TEST_F(MobileDevice, TheLoadAskedForLastDecides) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  MobileDeviceScreenModel page;
  page.setStore(store.get());
  page.setDeviceId("d-laptop");
  // The first load is caught and held; lifting the hold affects later requests only, so the second
  // one overtakes it. The failure is set just before the release, and meets the first load alone.
  repo->hold = true;
  page.load();
  ASSERT_EQ(repo->waiting(), 1);
  repo->hold = false;
  mwtest::await(page.loadOnce());
  EXPECT_EQ(page.errorText(), QString());
  repo->fail("device", "network");
  repo->release();
  // An error that must not appear cannot be waited for, so the queue is emptied before the last
  // check.
  mwtest::drainQueued();
  EXPECT_EQ(page.errorText(), QString());
}

TEST_F(MobileDevice, TilesRolesAndMenuFollowTheDevice) {
  auto repo = repoWith(devices());
  // The idle user comes first on purpose: the subtitle must pass over lee and name Sam, who is
  // using the exit now.
  repo->answerDevice("d-nas",
                     DeviceDetail::fromJson(DeviceJson{}.id("d-nas").exitUsage(json::array({
                         ExitUsageJson{}.user(user("u5", "lee")).usedBytes(10).activeNow(false),
                         ExitUsageJson{}
                             .user(user("u2", "sam", "Sam"))
                             .usedBytes(1500000000)
                             .dataCapBytes(10000000000LL)
                             .activeNow(),
                     }))));
  auto store = makeStore(repo);
  MobileDeviceScreenModel page;
  page.setStore(store.get());
  page.setDeviceId("d-nas");
  // Before the detail arrives the page has only the list's data: no endpoint, and nobody known to
  // use the exit. The same subtitle is read again after the load.
  EXPECT_EQ(page.endpoint(), QString::fromUtf8("—"));
  EXPECT_EQ(page.exitSubtitle(), "Offered to friends · nobody using it");
  mwtest::await(page.loadOnce());
  EXPECT_EQ(plain(page.exitSubtitle()), QString::fromUtf8("Sam using now · 1.5 GB of 10"));
  EXPECT_TRUE(page.subnetSubtitleTechnical());
  EXPECT_EQ(plain(page.subnetSubtitle()),
            QString::fromUtf8("192.168.1.0/24, 10.0.0.0/24 · 4 devices found"));
  EXPECT_TRUE(page.canPing());

  // The toggle sends the opposite of the present state: d-nas routes its subnet, so false goes
  // out. Further down, d-desk offers no exit, so true does.
  page.toggleSubnet();
  ASSERT_TRUE(mwtest::waitForEq([&] { return repo->count("updateDevice"); }, 1));
  EXPECT_EQ(repo->last("updateDevice")->args,
            (QStringList{"d-nas", R"({"subnet_router_enabled":false})"}));
  page.share();
  EXPECT_EQ(shell.calls, QStringList{"share d-nas"});

  // The same page is pointed at this PC, which cannot be pinged and has no subnet row. The
  // repository keeps counting across devices, so the next update is number 2.
  page.setDeviceId("d-desk");
  EXPECT_TRUE(page.thisDevice());
  EXPECT_FALSE(page.canPing());
  EXPECT_EQ(page.exitSubtitle(), "Friends can route their internet through this device");
  EXPECT_FALSE(page.showSubnetRow());
  page.toggleExit();
  ASSERT_TRUE(mwtest::waitForEq([&] { return repo->count("updateDevice"); }, 2));
  EXPECT_EQ(repo->last("updateDevice")->args,
            (QStringList{"d-desk", R"({"exit_node_enabled":true})"}));
}

// Three rounds on one page: declined, confirmed but refused by the server, and confirmed with
// success. Only the last may ask for the page to close.
TEST_F(MobileDevice, RemoveAsksThenClosesThePageOnlyWhenItWorked) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  MobileDeviceScreenModel page;
  page.setStore(store.get());
  page.setDeviceId("d-desk");
  QSignalSpy removed(&page, &MobileDeviceScreenModel::closeRequested);

  page.remove();
  ASSERT_TRUE(ConfirmProbe::open());
  EXPECT_EQ(plain(ConfirmProbe::title()), "Remove desk?");
  ConfirmProbe::answer(false);
  mwtest::drainQueued();  // the answer resumes the flow a turn later
  EXPECT_EQ(repo->count("deleteDevice"), 0);

  // The request is made and counted, but its failure shows an error and leaves the page open.
  repo->fail("deleteDevice", "forbidden");
  page.remove();
  ConfirmProbe::answer(true);
  ASSERT_TRUE(mwtest::waitFor([] { return Feedback::instance()->snackError(); }));
  EXPECT_EQ(repo->count("deleteDevice"), 1);
  EXPECT_EQ(removed.size(), 0);

  repo->succeed("deleteDevice");
  page.remove();
  ConfirmProbe::answer(true);
  // The close request comes after the server's reply, so the test waits for it instead of reading
  // it at once.
  ASSERT_TRUE(mwtest::waitForEq([&] { return removed.size(); }, 1));
  EXPECT_EQ(repo->last("deleteDevice")->args, QStringList{"d-desk"});
}

TEST_F(MobileDevice, SharedWithGroupsMyLiveSharesByRecipient) {
  // Later on the same day as kNow, so the expiry reads as "today" with a time instead of a date.
  const std::string today = iso(QDateTime(kNow.date(), QTime(18, 5)));
  const std::string later = iso(kNow.addDays(3));
  const json ports = json::array({PortRuleJson{}.proto("tcp").from(22).to(22),
                                  PortRuleJson{}.proto("tcp").from(3389).to(3389)});
  // Each recipient is one case. u2 has a share limited to ports; u3 has two pending ones, of which
  // the earlier expiry is shown; u4 has a pending and an active one of the same kind, and the line
  // does not say pending; u5 has three subnet shares, which are counted; u6 has only a revoked one
  // and gets no row.
  json shares = json::array({
      share("s1", "device", "u2", "active").ports(ports),
      share("s2", "subnet", "u3", "pending")
          .lan(ShareLanJson{}.ip("192.168.1.5").name("box"))
          .expiresAt(later),
      share("s3", "device", "u3", "pending").ports(ports).expiresAt(today),
      share("s4", "exit_node", "u4", "pending"),
      share("s5", "exit_node", "u4", "active"),
      share("s6", "subnet", "u5", "active"),
      share("s7", "subnet", "u5", "active"),
      share("s8", "subnet", "u5", "active"),
      share("s9", "device", "u6", "revoked"),
  });
  // The owner is replaced by someone else, so this active share is not mine and u7 must not
  // appear.
  shares.push_back(share("s10", "device", "u7", "active").owner(user("u9", "other")));
  auto repo = repoWith(devices());
  repo->answerDevice(
      "d-nas",
      DeviceDetail::fromJson(DeviceJson{}.id("d-nas").name("NAS Box").shares(shares).lanDevices(
          json::array({LanDeviceJson{}.ip("192.168.1.5").kind("nas")}))));
  repo->answer("rooms", Rooms::fromJson(
                            {{"mine", json::array({{{"id", "r1"},
                                                    {"name", "Friday"},
                                                    {"game", {{"name", "Valheim"}}},
                                                    {"host", {{"device_id", "d-nas"}}},
                                                    {"members", json::array({
                                                                    {{"user", user("u1", "me")}},
                                                                    {{"user", user("u8", "kim")}},
                                                                })}},
                                                   {{"id", "r2"},
                                                    {"host", {{"device_id", "d-pi"}}},
                                                    {"members", json::array({
                                                                    {{"user", user("u9", "zed")}},
                                                                })}}})}}));
  auto store = makeStore(repo);
  SharedWithSectionModel section;
  section.setStore(store.get());
  section.setDeviceId("d-nas");
  // The section waits for the detail without asking for it here; the test loads it through the
  // store, and the section follows.
  EXPECT_TRUE(section.loading());
  mwtest::await(store->loadDetail(QStringLiteral("d-nas")));
  EXPECT_FALSE(section.loading());

  // Each row becomes one "name: summary" line, so a single comparison checks the rows, their order
  // and that there are no extra ones.
  QStringList lines;
  const KeyedListModel& recipients = *section.recipients();
  for (int i = 0; i < recipients.count(); ++i)
    lines << recipients.value(i, "name").toString() + ": " +
                 plain(recipients.value(i, "summary").toString());
  EXPECT_EQ(lines, (QStringList{
                       QString::fromUtf8("u2: :22 :3389 only · permanent"),
                       QString::fromUtf8("u3: Device · NAS · pending · ends today · 18:05"),
                       QString::fromUtf8("u4: Exit node · permanent"),
                       QString::fromUtf8("u5: 3 LAN devices · permanent"),
                   }));
  const KeyedListModel& members = *section.members();
  ASSERT_EQ(members.count(), 1);
  EXPECT_EQ(members.value(0, "name"), "kim");
  EXPECT_EQ(members.value(0, "roomId"), "r1");
  EXPECT_EQ(members.value(0, "line"), QString::fromUtf8("Valheim · Friday"));
  section.openRoom("r1");
  EXPECT_EQ(shell.calls, QStringList{"openRoom r1"});

  // Stop revokes every listed share of that friend, then reloads, even when
  // a revocation fails.
  const int loads = repo->count("device");
  // Only the revocation of s5 fails; s4, the other share of u4, goes through.
  repo->fail("revokeShare:s5", "forbidden");
  section.stop("u4");
  ASSERT_TRUE(ConfirmProbe::open());
  EXPECT_EQ(plain(ConfirmProbe::message()), "u4 loses access to NAS Box right away.");
  ConfirmProbe::answer(true);
  // The reload comes after every revocation.
  ASSERT_TRUE(mwtest::waitForEq([&] { return repo->count("device"); }, loads + 1));
  QStringList revoked;
  // Refused calls are recorded as well, so both shares are listed, in the order they were sent.
  for (const auto& c : repo->calls)
    if (c.name == "revokeShare") revoked << c.args;
  EXPECT_EQ(revoked, (QStringList{"s4", "s5"}));
  EXPECT_TRUE(Feedback::instance()->snackError());
  // One reload for the whole stop, not one for each share.
  EXPECT_EQ(repo->count("device"), loads + 1);
}

TEST_F(MobileDevice, SharedWithIsEmptyWithADetailAndNoRows) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  // The detail is in the store before the section exists, so the section starts with its data and
  // can report that it is empty.
  mwtest::await(store->loadDetail(QStringLiteral("d-pi")));
  SharedWithSectionModel section;
  section.setStore(store.get());
  section.setDeviceId("d-pi");
  EXPECT_TRUE(section.empty());
}

}  // namespace
