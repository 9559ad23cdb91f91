#include <gtest/gtest.h>

#include "features/gaming/friend_rules.h"
#include "features/gaming/gaming_views.h"
#include "features/gaming/port_list.h"
#include "features/gaming/room_rules.h"
#include "gaming_fixture.h"
#include "l10n/app_language.h"
#include "visual_words.h"

using namespace mw::gaming;
using namespace gamingfx;

namespace {

// Selects English on the shared singleton before handing out its texts, so a test does not depend
// on the language an earlier one left behind. The choice stays in force after the call returns.
const AppLocalizations& en() {
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  return AppLanguage::texts();
}

// Flattens the rules into one string so that a whole list, with its order and duplicates, is
// compared at once and a failure prints readably. A UDP rule for 7777 alone becomes "7777-7777/1".
QString rulesText(const QList<PortRule>& rules) {
  QStringList out;
  for (const PortRule& r : rules)
    out << QStringLiteral("%1-%2/%3").arg(r.from()).arg(r.to()).arg(static_cast<int>(r.proto()));
  return out.join(u' ');
}

TEST(ParsePortList, ReadsItemsSplitOnCommasAndBlanks) {
  struct Case {
    const char* text;
    const char* rules;  // from-to/proto (0 tcp, 1 udp, 2 any)
  } cases[] = {
      {"7777/udp, 25565", "7777-7777/1 25565-25565/2"},
      {"7777/udp, 25565 27015-27030/TCP", "7777-7777/1 25565-25565/2 27015-27030/0"},
      {"1-65535/any", "1-65535/2"},
      {"80,,80", "80-80/2 80-80/2"},
  };
  // A single port is a range with equal ends, a missing protocol means any, and the protocol
  // ignores case. Empty items between separators are skipped, while repeated ports are kept:
  // "80,,80" gives two rules.
  for (const Case& c : cases) {
    const auto rules = parsePortList(QString::fromUtf8(c.text));
    ASSERT_TRUE(rules.has_value()) << c.text;
    EXPECT_EQ(rulesText(*rules), QString::fromUtf8(c.rules)) << c.text;
  }
  // Input with no items at all yields an empty optional instead of an exception, which keeps
  // "nothing entered" apart from "entered wrongly".
  EXPECT_FALSE(parsePortList(QString()).has_value());
  EXPECT_FALSE(parsePortList(QStringLiteral(" , ,\t")).has_value());
}

TEST(ParsePortList, RejectsBadItemsAndTooManyRules) {
  for (const char* bad : {"0", "65536", "30-20", "80/sctp", "80-", "1-2-3", "abc", "-5", "123456",
                          "8\u0668", "80/udp/tcp"}) {
    EXPECT_THROW(parsePortList(QString::fromUtf8(bad)), PortListError) << bad;
  }
  // The limit is 32 rules, inclusive: ports 1 to 32 parse, and adding 33 makes the whole list
  // throw instead of being cut short.
  QStringList many;
  for (int i = 1; i <= 32; ++i) many << QString::number(i);
  EXPECT_EQ(parsePortList(many.join(QStringLiteral(", ")))->size(), 32);
  many << QStringLiteral("33");
  EXPECT_THROW(parsePortList(many.join(QStringLiteral(", "))), PortListError);
}

TEST(MemberPill, RelayFromMeWinsOverStateButNeverOnMyOwnPill) {
  const auto& t = en();
  const Room r = room();
  const auto& m = r.members();
  const std::optional<QString> me = QStringLiteral("u1");
  // m[1] is itself ready, as the call without an id shows further down, so the relay label here
  // hides that state.
  EXPECT_EQ(memberPillLabel(t, r, m[1], me), (ToneText{"RELAY", MwTone::Amber}));
  EXPECT_EQ(memberPillLabel(t, r, m[2], me), (ToneText{"JOINING", MwTone::Muted}));
  EXPECT_EQ(memberPillLabel(t, r, m[0], me), (ToneText{"READY", MwTone::Green}));
  // Without my id nobody is relayed from me.
  EXPECT_EQ(memberPillLabel(t, r, m[1], std::nullopt), (ToneText{"READY", MwTone::Green}));

  json j = roomJson();
  j["members"] = json::array({member("u4", "lena", "left")});
  const Room left = Room::fromJson(j);
  EXPECT_EQ(memberPillLabel(t, left, left.members()[0], me).text, "INVITED");
}

TEST(PingMatrix, CellsNamesAndMissingEntries) {
  const auto& t = en();
  json j = roomJson();
  // u9 has a column but is not a member, so its name falls back to "?".
  j["ping_matrix"]["user_ids"] = {"u1", "u2", "u3", "u9"};
  const Room r = Room::fromJson(j);
  EXPECT_EQ(pingMatrixNames(r), (QStringList{"me", "mira", "tarek", "?"}));
  const auto cells = pingMatrixCells(t, r);
  // The grid is square and sized by user_ids, not by the rows received, so gaps in the data become
  // dashes. Stopping here on a wrong size keeps the indexing below in range.
  ASSERT_EQ(cells.size(), 4);
  EXPECT_EQ(cells[0][0], (ToneText{"—", MwTone::Faint}));  // diagonal
  EXPECT_EQ(cells[0][1], (ToneText{"40 R", MwTone::Amber}));
  EXPECT_EQ(cells[0][2], (ToneText{"12 D", MwTone::Green}));
  EXPECT_EQ(cells[2][1].text, "—");  // short row
  EXPECT_EQ(cells[3][0].text, "—");  // missing row
  // The texts must be fetched again after the switch. The reset below keeps Arabic from leaking
  // into later tests.
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(pingMatrixCells(AppLanguage::texts(), r)[0][2].text, QString::fromUtf8("12 م"));
  AppLanguage::instance()->reset();
}

TEST(DirectWithBestHost, NamesMembersRelayedToTheHostButDirectToTheBest) {
  json j = roomJson();
  // Host u1; best host u3. mira is relayed to u1 and direct to u3.
  j["best_host"] = {{"user", user("u3", "tarek")},
                    {"device_id", "d3"},
                    {"device_name", "rig"},
                    {"max_rtt_ms", 30}};
  EXPECT_EQ(directWithBestHost(Room::fromJson(j)), QStringList{"mira"});
  // When the best host is the current host there is nothing to gain, so the list is empty, just as
  // when best_host is absent.
  j["best_host"]["user"] = user("u1", "me");
  EXPECT_TRUE(directWithBestHost(Room::fromJson(j)).isEmpty());
  j.erase("best_host");
  EXPECT_TRUE(directWithBestHost(Room::fromJson(j)).isEmpty());
}

TEST(BetterHostHint, OnlyForAnotherDeviceAndWithTheNamesThatGoDirect) {
  const auto& t = en();
  json j = roomJson();
  j["best_host"] = {{"user", user("u3", "tarek")},
                    {"device_id", "d3"},
                    {"device_name", "rig"},
                    {"max_rtt_ms", 30}};
  const auto hint = betterHostHint(t, Room::fromJson(j));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->title, "rig is the better host");
  // The 30 comes from max_rtt_ms, and the single name takes the singular "goes".
  EXPECT_EQ(hint->text,
            QString::fromUtf8("Everyone stays under \u206630 ms\u2069 — mira goes direct."));
  // Two names go direct.
  j["members"].push_back(member("u4", "lena", "ready"));
  j["ping_matrix"]["user_ids"] = {"u1", "u2", "u3", "u4"};
  // The row for u4 follows the order of user_ids: relayed to u1 at 50, nothing for u2, direct to
  // u3 at 9. That makes lena the second name and turns the verb plural.
  j["ping_matrix"]["rows"].push_back({cell(50, "relay"), nullptr, cell(9, "direct")});
  EXPECT_TRUE(betterHostHint(t, Room::fromJson(j))->text.endsWith(" go direct."));
  // The user is still u3 here, so it is the device id that decides whether the hint appears.
  j["best_host"]["device_id"] = "d1";  // the current host
  EXPECT_FALSE(betterHostHint(t, Room::fromJson(j)));
}

TEST(Readiness, LinesByKindAndDotsByState) {
  const auto& t = en();
  QList<ReadinessCheck> checks = {
      {ReadinessKind::natType, CheckState::ok, QStringLiteral("easy"), 0, 0, {}},
      {ReadinessKind::natType, CheckState::warn, std::nullopt, 0, 0, {}},
      {ReadinessKind::portOpen, CheckState::failed, QStringLiteral("27015/udp"), 0, 0, {}},
      {ReadinessKind::directPaths, CheckState::warn, std::nullopt, 1, 2, {{"mira", "fra"}}},
  };
  const auto lines = readinessLines(t, checks);
  EXPECT_EQ(lines[0].text, "NAT type: easy");
  EXPECT_EQ(lines[0].dot, MwTone::Green);
  // A check without a detail still gets its line, with "?" in place of the value.
  EXPECT_EQ(lines[1].text, "NAT type: ?");
  EXPECT_EQ(lines[1].dot, MwTone::Amber);
  EXPECT_EQ(lines[2].dot, MwTone::Red);
  // The port is kept apart from the words around it, so the line is split into a mono part and the
  // text after it.
  EXPECT_EQ(lines[2].mono, QString::fromUtf8("\u206627015/udp\u2069"));
  EXPECT_EQ(lines[2].after, " open");
  EXPECT_EQ(lines[3].text, "Direct to 1 of 2 players");
  // Each blocked pair supplies the player's name and the relay used instead.
  EXPECT_EQ(lines[3].notes,
            QStringList{QString::fromUtf8("mira’s router blocks UDP — via relay \u2066fra\u2069")});
}

TEST(RoomRoles, OwnerMemberAndHostFromThisDevice) {
  const Room r = room();
  const std::optional<QString> me = QStringLiteral("u1");
  const std::optional<QString> mira = QStringLiteral("u2");
  EXPECT_TRUE(ownsRoom(r, me));
  EXPECT_FALSE(ownsRoom(r, std::nullopt));
  EXPECT_TRUE(memberOfRoom(r, mira));
  EXPECT_FALSE(memberOfRoom(r, QStringLiteral("u9")));
  EXPECT_FALSE(memberOfRoom(r, std::nullopt));
  // Only the owner, only from another known device.
  EXPECT_TRUE(canHostFromThisDevice(r, me, QStringLiteral("d2")));
  // d1 already hosts the room, so the owner has nothing to take over from there.
  EXPECT_FALSE(canHostFromThisDevice(r, me, QStringLiteral("d1")));
  EXPECT_FALSE(canHostFromThisDevice(r, me, std::nullopt));
  EXPECT_FALSE(canHostFromThisDevice(r, mira, QStringLiteral("d2")));
}

TEST(RoomTexts, LiveChipStatsAndLaunchFallback) {
  const auto& t = en();
  json j = roomJson();
  // No time is passed here, so the elapsed part is not fixed and only the start of the text can be
  // checked.
  EXPECT_TRUE(liveText(t, Room::fromJson(j)).startsWith(QString::fromUtf8("● LIVE · ")));
  j["created_at"] = "2026-01-01T10:00:00Z";
  const QDateTime now = QDateTime::fromString("2026-01-01T10:25:00Z", Qt::ISODate);
  EXPECT_TRUE(liveText(t, Room::fromJson(j), now).contains("25"));
  EXPECT_EQ(launchFallbackText(t, room()),
            QString::fromUtf8("Start CS2 and join \u2066100.64.0.1:27015\u2069"));

  // Missing figures become empty strings, and each is judged alone: with only loss_pct set, loss
  // is filled while jitter stays empty.
  RoomStats none = roomStats(t, room());
  EXPECT_TRUE(none.jitter.isEmpty() && none.loss.isEmpty() && none.bestHost.isEmpty());
  j["stats"] = {{"loss_pct", 0.5}};
  RoomStats loss = roomStats(t, Room::fromJson(j));
  EXPECT_TRUE(loss.jitter.isEmpty());
  EXPECT_EQ(loss.loss, QString::fromUtf8("loss \u20660.5%\u2069"));
}

// The live chip as it stands on screen, left to right: Arabic reads from the
// right, so each unit stands to the left of its own number.
TEST(RoomTexts, LiveChipKeepsEachNumberBesideItsUnit) {
  json j = roomJson();
  j["created_at"] = "2026-01-01T10:00:00Z";
  const Room r = Room::fromJson(j);
  // 10:00 to 12:25 is 2 h 25 min, so both units appear.
  const QDateTime now = QDateTime::fromString("2026-01-01T12:25:00Z", Qt::ISODate);
  const struct {
    const char* language;
    QStringList seen;
  } cases[] = {
      {"en", {"●", "LIVE", "·", "2", "h", "25", "min"}},
      {"ar", {"د", "25", "س", "2", "·", "نشطة", "●"}},
  };
  // lookupAppLocalizations takes the texts for a given language directly, leaving the shared
  // choice untouched.
  for (const auto& c : cases)
    EXPECT_EQ(mwtest::visualWords(
                  liveText(lookupAppLocalizations(QString::fromLatin1(c.language)), r, now)),
              c.seen)
        << c.language;
}

TEST(FeaturedFriend, FirstRuleThatFindsOne) {
  auto f = [](json j) { return Friend::fromJson(j); };
  const Friend offline = f(friendJson("u2", "mira", false));
  const Friend inMine = f(friendJson("u3", "tarek", true, playing("X", "r1", true, true)));
  const Friend online = f(friendJson("u4", "lena", true));
  const Friend joinable = f(friendJson("u5", "sami", false, playing("X", "r9", true, false)));
  // sami wins from the last place in the list and while marked offline, because a joinable game in
  // another room outranks being online.
  EXPECT_EQ(featuredFriend({offline, inMine, online, joinable})->user().id(), "u5");
  EXPECT_EQ(featuredFriend({offline, inMine, online})->user().id(), "u4");
  // tarek is online but already in my room, so the offline mira is shown instead.
  EXPECT_EQ(featuredFriend({offline, inMine})->user().id(), "u2");
  EXPECT_FALSE(featuredFriend({}));
}

TEST(FriendPresence, StatusLineAndJoinRule) {
  const auto& t = en();
  // Being offline hides any game, and my own room comes before the game's name. The name is cut at
  // the first colon, so "Halo: Reach" reads "Halo" and ":Odd" leaves nothing, hence the two
  // blanks. Joining needs a friend who is online, in a joinable game and not already in my room.
  struct Case {
    json f;
    const char* status;
    MwTone tone;
    bool join;
  } cases[] = {
      {friendJson("u2", "a", false, playing("X", "r9", true, false)), "Offline", MwTone::Muted,
       false},
      {friendJson("u2", "a", true, playing("X", "r1", true, true)), "In your room",
       MwTone::VioletMuted, false},
      {friendJson("u2", "a", true), "Online", MwTone::Green, false},
      {friendJson("u2", "a", true, playing("Halo: Reach", "r9", true, false, 3)),
       "Playing Halo · 3 in room", MwTone::Muted, true},
      {friendJson("u2", "a", true, playing(":Odd", "r9", false, false)), "Playing  · 2 in room",
       MwTone::Muted, false},
  };
  for (const Case& c : cases) {
    const Friend f = Friend::fromJson(c.f);
    EXPECT_EQ(friendStatus(t, f), (ToneText{QString::fromUtf8(c.status), c.tone})) << c.status;
    EXPECT_EQ(canJoinFriend(f), c.join) << c.status;
  }
}

TEST(Profiles, PortsTextAndGridColumns) {
  const auto& t = en();
  // A profile that uses LAN broadcast shows that wording in place of a port list.
  EXPECT_EQ(profilePortsText(t, profile("mc", "Minecraft", true)), "LAN broadcast");
  EXPECT_EQ(profileAppliedText(t, profile("mc", "Minecraft", true)),
            QString::fromUtf8("Minecraft is set up · LAN broadcast"));
  EXPECT_EQ(profilePortsText(t, profile("cs", "CS2", false,
                                        {{{"proto", "udp"}, {"from", 27015}, {"to", 27015}}})),
            QString::fromUtf8("\u206627015/udp\u2069"));
  // Arguments are the width, the minimum column width and the gap. Two columns need 190 + 12 + 190
  // = 392, so 391 falls back to one and 392 just fits.
  EXPECT_EQ(autoGridColumns(400, 190, 12), 2);
  EXPECT_EQ(autoGridColumns(391, 190, 12), 1);
  EXPECT_EQ(autoGridColumns(392, 190, 12), 2);
  // The result never drops below one, even when the width is zero or less than a single column.
  EXPECT_EQ(autoGridColumns(100, 190, 12), 1);
  EXPECT_EQ(autoGridColumns(0, 190, 12), 1);
}

}  // namespace
