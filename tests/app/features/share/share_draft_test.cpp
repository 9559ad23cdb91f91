/*
 * Follows a share from typed input to the request: text becomes port rules, a device's detail
 * seeds a draft, edits change the draft, and validation and toRequest() decide what goes out. The
 * tests work on plain records from the fixtures, with no store and no screen. Requests are
 * compared as JSON text, so the order of keys and items counts as well as their values. The last
 * tests cover the preview of virtual addresses and the duration texts, where the language is
 * shared state and has to be put back.
 */
#include "features/share/share_draft.h"

#include <gtest/gtest.h>

#include "features/share/add_port_dialog_model.h"
#include "features/share/parse_port.h"
#include "l10n/app_language.h"
#include "share_fixtures.h"

using namespace sharetest;

namespace {

TEST(ParsePort, AcceptsOnePortOrOneRangeAndNothingElse) {
  struct Case {
    const char* text;
    int from;  // 0: refused
    int to;
  };
  // Both ends are checked: 1-65536 fails although its start is fine, and 10-5 fails because it
  // runs backwards, while 80-80 is a range of one port. Leading zeros do not count, so 00080 is
  // 80. Space at the ends is dropped, a line break included, but a space between two numbers does
  // not make a range.
  const Case cases[] = {
      {"445", 445, 445},
      {" 445 ", 445, 445},
      {"2456-2458", 2456, 2458},
      {"2456 - 2458", 2456, 2458},
      {"2456–2458", 2456, 2458},  // en dash
      {"80-80", 80, 80},
      {"00080", 80, 80},
      {"65535", 65535, 65535},
      {"1", 1, 1},
      {"0", 0, 0},
      {"65536", 0, 0},
      {"99999", 0, 0},
      {"10-5", 0, 0},
      {"80-", 0, 0},
      {"-80", 0, 0},
      {"80/tcp", 0, 0},
      {"", 0, 0},
      {"   ", 0, 0},
      {"123456", 0, 0},
      {"1-65536", 0, 0},
      {"٤٤٥", 0, 0},  // Arabic-Indic digits are not ports
      {"80 90", 0, 0},
      {"80\n", 80, 80},
  };
  for (const Case& c : cases) {
    const auto rule = parsePort(q(c.text), PortProto::tcp);
    // 0 can mark a refusal because port 0 is itself refused.
    if (c.from == 0) {
      EXPECT_FALSE(rule.has_value()) << c.text;
      continue;
    }
    // Stops the test here on failure, since reading an empty optional below would be undefined.
    ASSERT_TRUE(rule.has_value()) << c.text;
    EXPECT_EQ(rule->from(), c.from) << c.text;
    EXPECT_EQ(rule->to(), c.to) << c.text;
  }
}

TEST(ParsePort, KeepsTheProtocolAndTrimsTheLabel) {
  const auto udp = parsePort(q("2456–2458"), PortProto::udp, q("  Valheim "));
  ASSERT_TRUE(udp);
  EXPECT_EQ(udp->display(), q("2456–2458/udp"));
  EXPECT_EQ(udp->label(), q("Valheim"));
  // A label of spaces alone becomes no label, the same as when none was given, and not an empty
  // text.
  EXPECT_EQ(parsePort(q("22"), PortProto::tcp, q("   "))->label(), std::nullopt);
  EXPECT_EQ(parsePort(q("22"), PortProto::tcp, std::nullopt)->label(), std::nullopt);
}

TEST(AddPortDialogModel, SaveChecksThePortWhateverTheProtocol) {
  AddPortDialogModel dialog;
  // A range without its end. submit() then gives back an invalid variant and leaves the reason in
  // portError().
  dialog.setPortText(q("80-"));
  EXPECT_FALSE(dialog.submit().isValid());
  EXPECT_EQ(dialog.portError(), q("Enter a port from 1 to 65535, or a range like 2456-2458."));

  // Eleven characters are just enough for the longest range without spaces, such as 27015-27030: 5
  // + 1 + 5.
  dialog.setPortText(q("27015 - 27030 and more"));  // cut at 11 characters
  EXPECT_EQ(dialog.portText(), q("27015 - 270"));
  dialog.setPortText(q("27015-27030"));
  // Index 1 selects udp, as the resulting rule shows.
  dialog.setProto(1);
  dialog.setLabelText(q(" Source "));
  const auto rule = portRuleFromVariant(dialog.submit());
  EXPECT_TRUE(dialog.portError().isEmpty());
  ASSERT_TRUE(rule);
  // The parsed rule has a label and the expected one has none, yet they are equal: comparison
  // looks at protocol and range only, so the label needs its own check.
  EXPECT_EQ(*rule, PortRule(PortProto::udp, 27015, 27030));
  EXPECT_EQ(rule->label(), q("Source"));
  // A result that is not a rule (a dismissed dialog, a bad value) adds nothing.
  EXPECT_FALSE(portRuleFromVariant(QVariant()));
  // The fields are all there, but the range runs backwards from 9 to 2.
  EXPECT_FALSE(portRuleFromVariant(QVariantMap{{"proto", "tcp"}, {"from", 9}, {"to", 2}}));
}

TEST(ShareDraft, SeedsPortsLanDevicesAndExitFromTheDetail) {
  // Ports are gathered from shares with several friends: u1 gives 445/tcp and 445/udp, u2 repeats
  // 445/tcp and adds 22/tcp, so three rules remain. The null ports of u3 mean all ports and add no
  // rule.
  const json shares = json::array(
      {deviceShare("u1", "d1",
                   json::array({portJson("tcp", 445, 445, "smb"), portJson("udp", 445, 445)})),
       deviceShare(
           "u2", "d1",
           json::array({portJson("tcp", 445, 445, "other label"), portJson("tcp", 22, 22)})),
       deviceShare("u3", "d1", nullptr), subnetShare("u1", "d1", "192.168.1.20", "10.77.1.20"),
       subnetShare("u2", "d1", "192.168.1.99", "10.77.1.99"),  // gone from the LAN
       subnetShare("u2", "d1", "192.168.1.20", "10.77.2.20")});
  const json lans =
      json::array({lanJson("192.168.1.10", "nas"), lanJson("192.168.1.20", "printer")});

  const auto router =
      detailOf(deviceJson("d1", "box", {.subnet = true, .exit = true}), lans, shares);
  auto draft = ShareDraft::initial(router, router.device(), q("u1"));
  // Known rules make the draft start with selected ports, even though the share with u3 covers all
  // of them.
  EXPECT_FALSE(draft->allPorts);
  ASSERT_EQ(draft->ports.size(), 3);
  EXPECT_EQ(draft->ports[0].display(), q("445/tcp"));
  EXPECT_EQ(draft->ports[0].label(), q("smb"));  // the first of equal rules wins
  EXPECT_EQ(draft->ports[1].display(), q("445/udp"));
  EXPECT_EQ(draft->ports[2].display(), q("22/tcp"));
  EXPECT_TRUE(draft->includeLan);
  // Shared with both u1 and u2, but listed once.
  EXPECT_EQ(draft->lanIps, QStringList{q("192.168.1.20")});
  EXPECT_TRUE(draft->includeExit);
  EXPECT_TRUE(draft->includeDevice);
  EXPECT_EQ(draft->duration, ShareDuration::OneDay);
  EXPECT_TRUE(draft->capOn);
  EXPECT_EQ(draft->capGb, 10);

  // Without the roles nothing of the LAN or the exit is seeded.
  const auto plain = detailOf(deviceJson("d1", "box", {.exitCapable = false}), lans,
                              json::array({subnetShare("u1", "d1", "192.168.1.20", "10.77.1.20")}));
  draft = ShareDraft::initial(plain, plain.device(), std::nullopt);
  // The only share here is of a LAN device, so there are no port rules to offer and the draft
  // starts with all ports.
  EXPECT_TRUE(draft->allPorts);
  EXPECT_TRUE(draft->ports.isEmpty());
  EXPECT_FALSE(draft->includeLan);
  EXPECT_TRUE(draft->lanIps.isEmpty());
  EXPECT_FALSE(draft->includeExit);
}

TEST(ShareDraft, CountsAndSendsOnlyThePartsTheDeviceCanGive) {
  const QList<Friend> friends{friendOf("u1", "Bo", true)};
  const auto detail = detailOf(deviceJson("d1", "box"));  // no roles
  auto draft = ShareDraft::initial(detail, detail.device(), q("u1"));
  // Switches on parts that this device has no role for. The draft keeps the switches, but counting
  // and sending have to leave those parts out.
  draft->update([](ShareDraft& d) {
    d.includeLan = true;
    d.lanIps = {q("192.168.1.20")};
    d.includeExit = true;
  });
  // Three parts are switched on, but only the device itself can be given.
  EXPECT_EQ(draft->count(), 1);
  auto request = draft->toRequest();
  ASSERT_TRUE(request);
  // All ports travel as null, not as an empty list. One day is 24 × 3600 = 86400 seconds.
  EXPECT_EQ(
      request->toJson().dump(),
      R"({"recipient_id":"u1","duration_seconds":86400,"items":[{"kind":"device","device_id":"d1","ports":null}]})");

  const auto full = detailOf(deviceJson("d2", "box", {.subnet = true, .exit = true}));
  draft = ShareDraft::initial(full, full.device(), q("u1"));
  draft->update([](ShareDraft& d) {
    d.allPorts = false;
    d.ports = {PortRule(PortProto::tcp, 22, 22), PortRule(PortProto::udp, 2456, 2458, q("game"))};
    d.includeLan = true;
    // .30 stands before .4, so the expected JSON also shows that addresses are not put in numeric
    // order.
    d.lanIps = {q("192.168.1.30"), q("192.168.1.4")};
    d.capGb = 9999;
    d.duration = ShareDuration::Permanent;
  });
  // 1 for the device, 2 for the LAN addresses and 1 for the exit make 4. The two port rules belong
  // to the device item and do not count on their own.
  EXPECT_EQ(draft->count(), 4);
  EXPECT_EQ(draft->endsAt(), std::nullopt);
  request = draft->toRequest();
  // Absent values are written as null and not left out: the duration of a permanent share and the
  // label of a rule without one. The cap is 9999 × 1,000,000,000 bytes.
  EXPECT_EQ(
      request->toJson().dump(),
      R"({"recipient_id":"u1","duration_seconds":null,"items":[)"
      R"({"kind":"device","device_id":"d2","ports":[{"proto":"tcp","from":22,"to":22,"label":null},)"
      R"({"proto":"udp","from":2456,"to":2458,"label":"game"}]},)"
      R"({"kind":"subnet","device_id":"d2","lan_ip":"192.168.1.30"},)"
      R"({"kind":"subnet","device_id":"d2","lan_ip":"192.168.1.4"},)"
      R"({"kind":"exit_node","device_id":"d2","data_cap_bytes":9999000000000}]})");

  draft->update([](ShareDraft& d) {
    d.capOn = false;
    d.duration = ShareDuration::TwoHours;
  });
  request = draft->toRequest();
  EXPECT_EQ(request->durationSeconds, 7200);
  // capGb is still 9999 here; the switch alone decides whether a cap is sent.
  EXPECT_EQ(std::get<ExitShareItem>(request->items.last()).dataCapBytes, std::nullopt);
  // A fixed start time makes the end exact: two hours later is 7200 seconds on.
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000);
  EXPECT_EQ(draft->endsAt(now), now.addSecs(7200));

  // A cap outside 1..9999 never reaches the wire as 0 or a wrapped number.
  draft->update([](ShareDraft& d) {
    d.capOn = true;
    d.capGb = 0;
  });
  // 0 is raised to 1 GB and not read as no cap, which only capOn can say.
  EXPECT_EQ(draft->capBytes(), 1'000'000'000);

  draft->update([](ShareDraft& d) { d.recipientId.reset(); });
  // Without a recipient there is no request at all, whatever else is chosen.
  EXPECT_FALSE(draft->toRequest());
}

TEST(ShareDraft, ValidatesInOrderAndOnlyForFriends) {
  const QList<Friend> friends{friendOf("u1", "Bo", true)};
  const auto detail = detailOf(deviceJson("d1", "box", {.exit = true}));
  auto draft = ShareDraft::initial(detail, detail.device(), q("u1"));
  // The unedited draft passes, so a failure in a case below comes from that case's edit.
  EXPECT_EQ(draft->validate(friends), std::nullopt);

  struct Case {
    const char* name;
    std::function<void(ShareDraft&)> edit;
    std::optional<ShareDraftError> expected;
  };
  // The friend is checked first, then whether anything is chosen, then the ports. A stranger with
  // nothing chosen has two faults and must report the first. Missing ports matter only while the
  // device part is on: with it off, the exit alone makes a valid share.
  const Case cases[] = {
      {"no recipient", [](ShareDraft& d) { d.recipientId.reset(); }, ShareDraftError::noFriend},
      {"a stranger", [](ShareDraft& d) { d.recipientId = q("u9"); }, ShareDraftError::noFriend},
      {"stranger, nothing chosen",
       [](ShareDraft& d) {
         d.recipientId = q("u9");
         d.includeDevice = false;
         d.includeExit = false;
       },
       ShareDraftError::noFriend},
      {"nothing chosen",
       [](ShareDraft& d) {
         d.includeDevice = false;
         d.includeExit = false;
       },
       ShareDraftError::empty},
      {"selected ports, none listed, exit on", [](ShareDraft& d) { d.allPorts = false; },
       ShareDraftError::noPorts},
      {"selected ports with the device part off",
       [](ShareDraft& d) {
         d.allPorts = false;
         d.includeDevice = false;
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    // A new draft for each case, so that edits do not add up.
    auto fresh = ShareDraft::initial(detail, detail.device(), q("u1"));
    fresh->update(c.edit);
    EXPECT_EQ(fresh->validate(friends), c.expected) << c.name;
  }
  EXPECT_EQ(shareDraftErrorText(ShareDraftError::noFriend),
            q("Add a friend first — you can only share with friends."));
  EXPECT_EQ(shareDraftErrorText(ShareDraftError::empty), q("Pick at least one thing to share."));
  EXPECT_EQ(shareDraftErrorText(ShareDraftError::noPorts),
            q("Add at least one port, or choose All ports."));
}

TEST(ShareDraft, EditsReplaceTheCollectionsAndKeepTheirRules) {
  const auto detail = detailOf(deviceJson("d1", "box"));
  auto draft = ShareDraft::initial(detail, detail.device(), q("u1"));
  int notified = 0;
  QObject::connect(draft.get(), &ShareDraft::changed, [&] { ++notified; });

  // A copy taken before the edits; it must stay empty while the draft's list grows.
  const QStringList before = draft->lanIps;
  draft->update([](ShareDraft& d) { d.lanIps = d.lanIpsWith(q("10.0.0.2"), true); });
  draft->update([](ShareDraft& d) { d.lanIps = d.lanIpsWith(q("10.0.0.1"), true); });
  // Adding an address a second time neither repeats it nor moves it.
  draft->update([](ShareDraft& d) { d.lanIps = d.lanIpsWith(q("10.0.0.2"), true); });
  EXPECT_EQ(draft->lanIps, (QStringList{q("10.0.0.2"), q("10.0.0.1")}));
  EXPECT_TRUE(before.isEmpty());
  EXPECT_EQ(draft->lanIpsWith(q("10.0.0.2"), false), QStringList{q("10.0.0.1")});
  // One signal per update(), the third included although it left the list as it was. lanIpsWith()
  // on its own only returns a list and signals nothing.
  EXPECT_EQ(notified, 3);

  draft->ports = {PortRule(PortProto::tcp, 445, 445)};
  // The same protocol and range under another label is still a duplicate and is refused. The same
  // number under udp is a different rule and is accepted.
  EXPECT_FALSE(draft->portsWith(PortRule(PortProto::tcp, 445, 445, q("again"))));
  EXPECT_EQ(draft->portsWith(PortRule(PortProto::udp, 445, 445))->size(), 2);
  EXPECT_TRUE(draft->portsWithout(0).isEmpty());
  // An index past the end removes nothing.
  EXPECT_EQ(draft->portsWithout(5).size(), 1);
}

TEST(SharePreview, VirtualRangesFollowTheFriendsExistingLanShares) {
  const QList<Share> none;
  EXPECT_EQ(previewVirtualPrefix(none, q("d1"), q("u1")), q("10.77.1"));
  // The virtual address joins the prefix and the last part of the LAN address: 10.77.1 and 20. An
  // address without dots is appended whole, as the next check shows.
  EXPECT_EQ(previewVirtualIp(none, q("d1"), q("u1"), q("192.168.1.20")), q("10.77.1.20"));
  EXPECT_EQ(previewVirtualIp(none, q("d1"), q("u1"), q("nodots")), q("10.77.1.nodots"));

  const QList<Share> outgoing = sharesOf(json::array({
      subnetShare("u1", "d2", "192.168.5.3", "10.77.1.3"),
      subnetShare("u1", "d3", "192.168.6.3", "10.77.2.3"),
      subnetShare("u1", "d3", "192.168.6.4", "10.77.2.4"),
      subnetShare("u2", "d1", "192.168.1.3", "10.77.8.3"),  // another friend
      subnetShare("u1", "d1", "192.168.1.9", "bad"),        // skipped for its own range
      subnetShare("u1", "d1", "192.168.1.8", "10.77.4.9"),
  }));
  EXPECT_EQ(previewVirtualPrefix(outgoing, q("d1"), q("u1")), q("10.77.4"));
  // A new device: one more than the friend's distinct prefixes (the bad one counts).
  EXPECT_EQ(previewVirtualPrefix(outgoing, q("d9"), q("u1")), q("10.77.5"));
  EXPECT_EQ(previewVirtualPrefix(outgoing, q("d9"), q("u3")), q("10.77.1"));

  EXPECT_EQ(lanRangeLabel({}), QString());
  // Only the first range is shown, with x for the part that varies. The IPv6 range below is shown
  // as it is.
  EXPECT_EQ(lanRangeLabel({q("192.168.1.0/24"), q("10.0.0.0/8")}), q("192.168.1.x"));
  EXPECT_EQ(lanRangeLabel({q("fd00::/64")}), q("fd00::/64"));
}

TEST(ShareDuration, OffersThreeLengthsInBothLanguages) {
  EXPECT_EQ(shareDurationSeconds(ShareDuration::TwoHours), 7200);
  EXPECT_EQ(shareDurationSeconds(ShareDuration::OneDay), 86400);
  EXPECT_EQ(shareDurationSeconds(ShareDuration::Permanent), std::nullopt);
  EXPECT_EQ(shareDurationLabel(ShareDuration::TwoHours), q("2 hours"));
  AppLanguage::instance()->setChosenCode(q("ar"));
  EXPECT_EQ(shareDurationLabel(ShareDuration::Permanent), q("دائم"));
  EXPECT_EQ(shareDraftErrorText(ShareDraftError::empty), q("اختر شيئاً واحداً على الأقل للمشاركة."));
  // The language belongs to the whole process, so leaving it on Arabic would break later tests
  // that expect English texts.
  AppLanguage::instance()->reset();
}

}  // namespace
