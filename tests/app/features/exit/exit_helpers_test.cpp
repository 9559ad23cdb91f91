/*
 * Checks the functions that turn exits, routes and app rules into the order, words and tones shown
 * on the exit pages. Each test builds records from JSON or by hand, calls a helper and compares
 * the exact result, in several tests once more in Arabic. The language is shared by the whole
 * process, so the fixture resets it around each test. The current time is passed in as a fixed
 * value, so no result depends on the clock.
 */
#include "features/exit/exit_helpers.h"

#include <gtest/gtest.h>

#include "core/local/mock_local_node.h"
#include "exit_fixtures.h"
#include "features/exit/exit_pickers.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "visual_words.h"

using namespace mw::exits;
using namespace exitfx;

namespace {

// U+2066 opens a left-to-right isolate in Unicode and U+2069 closes it. The helpers put them
// around a number with its unit so that the surrounding text cannot reorder the two. They are
// invisible: an expected text that lacks them fails although it prints the same.
const QString kL = QStringLiteral("\u2066");
const QString kR = QStringLiteral("\u2069");
QString ltr(const QString& s) {
  return kL + s + kR;
}

class ExitHelpers : public ::testing::Test {
 protected:
  // Reset before as well as after, since several tests end in Arabic and the expectations that
  // follow are English.
  void SetUp() override { AppLanguage::instance()->reset(); }
  void TearDown() override { AppLanguage::instance()->reset(); }
  const AppLocalizations& l10n() const { return AppLanguage::texts(); }
  // This is local time, as no zone is given; isoAt turns it into UTC before it goes into JSON.
  QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
};

TEST_F(ExitHelpers, AvailableExitsPutOwnExitsFirstEachByLatencyAndLeaveOutThisDevice) {
  // The numbers would mislead a sort by latency alone. "off" has 5 ms but is offline, so it ends
  // the own group, even behind "unmeasured"; "f-off" with 1 ms ends the shared group in the same
  // way.
  const ExitNodes n = nodes(
      json::array({exitJson("slow", true, true, 900), exitJson("off", true, false, 5),
                   exitJson("pc", true, true, 3), exitJson("unmeasured", true, true, std::nullopt),
                   exitJson("fast", true, true, 40)}),
      json::array({exitJson("f-off", false, false, 1), exitJson("f-a", false, true, 20),
                   exitJson("f-b", false, true, 20),
                   exitJson("f-none", false, true, std::nullopt)}));
  // An offline own exit still precedes every friend's exit; ties keep
  // their order; an unmeasured exit comes after one at 900 ms.
  const QStringList shared{"f-a", "f-b", "f-none", "f-off"};
  EXPECT_EQ(ids(availableExits(n, QStringLiteral("pc"))),
            QStringList({"fast", "slow", "unmeasured", "off"}) + shared);
  // While this device is unknown every own exit is offered.
  EXPECT_EQ(ids(availableExits(n, std::nullopt)),
            QStringList({"pc", "fast", "slow", "unmeasured", "off"}) + shared);
  // Only the own part is filtered: a friend's exit with that id stays.
  EXPECT_EQ(ids(availableExits(n, QStringLiteral("f-a"))).count("f-a"), 1);
  // exitById is unfiltered, own exits first.
  ASSERT_TRUE(exitById(n, QStringLiteral("pc")));
  EXPECT_TRUE(exitById(n, QStringLiteral("pc"))->mine());
  EXPECT_FALSE(exitById(n, QStringLiteral("gone")));
}

TEST_F(ExitHelpers, TimeLeftShortInHoursBelowTwoDaysThenInDays) {
  struct Case {
    std::optional<qint64> secs;
    const char* en;
  };
  // Hours stay between 1 and 47. Ten minutes give 1 h rather than 0, 90 minutes give 2 h, and 47 h
  // 50 min stays at 47 h because 48 h is already written as 2 days. Three days and one hour drop
  // the hour. An expiry in the past is "expired", whatever its distance.
  const Case cases[] = {
      {std::nullopt, "permanent"},
      {-60, "expired"},
      {10 * 60, "1 h"},
      {90 * 60, "2 h"},
      {47 * 3600 + 50 * 60, "47 h"},
      {48 * 3600, "in 2 days"},
      {3 * 86400 + 3600, "in 3 days"},
  };
  for (const Case& c : cases) {
    // An empty case stays empty instead of becoming a date, since a missing expiry is what reads
    // as permanent.
    const auto t = c.secs ? std::optional(now.addSecs(*c.secs)) : std::nullopt;
    EXPECT_EQ(timeLeftShort(l10n(), t, now), QString::fromUtf8(c.en)) << c.en;
  }
  // Arabic has a dual, so two days are one word without a digit, while five days show the number
  // with the plural.
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(timeLeftShort(l10n(), now.addSecs(5 * 3600), now), QString::fromUtf8("5 س"));
  EXPECT_EQ(timeLeftShort(l10n(), now.addSecs(2 * 86400), now), QString::fromUtf8("بعد يومين"));
  EXPECT_EQ(timeLeftShort(l10n(), now.addSecs(5 * 86400), now), QString::fromUtf8("بعد 5 أيام"));
}

TEST_F(ExitHelpers, TitleLatencyAndDetailOfOwnAndSharedExits) {
  json own = exitJson("nas", true, true, 12);
  json ownThere = own;
  ownThere["location"] = "Berlin";
  json capped = exitJson("vps", false, true, std::nullopt, "relay");
  capped["owner"] = {{"id", "u2"}, {"username", "dana"}, {"display_name", "Dana"}};
  capped["location"] = "Frankfurt";
  capped["data_cap_bytes"] = 10'000'000'000LL;
  // More used than the cap allows: 10 GB less 12 GB shows as 0 GB left, not as a negative amount.
  capped["used_bytes"] = 12'000'000'000LL;
  json partly = capped;
  // 10 GB less 4.2 GB leaves the 5.8 GB expected below. With the location erased, its separator
  // must go too.
  partly["used_bytes"] = 4'200'000'000LL;
  partly.erase("location");
  // 600 seconds are ten minutes, which the short form lifts to 1 h.
  partly["expires_at"] = isoAt(now.addSecs(600)).toStdString();

  const ExitNode ownNode = ExitNode::fromJson(own);
  EXPECT_EQ(exitTitle(ownNode), "nas");
  EXPECT_EQ(exitTitle(ExitNode::fromJson(ownThere)), "nas · Berlin");
  EXPECT_EQ(exitDetail(l10n(), ownNode, now), "yours");
  EXPECT_EQ(exitDetail(l10n(), ExitNode::fromJson(ownThere), now), "yours · Berlin");
  // Amounts with a unit are isolated, while plain words such as "permanent" are not.
  EXPECT_EQ(exitDetail(l10n(), ExitNode::fromJson(capped), now),
            "Dana · Frankfurt · " + ltr("0 GB") + " left · permanent");
  EXPECT_EQ(exitDetail(l10n(), ExitNode::fromJson(partly), now),
            "Dana · " + ltr("5.8 GB") + " left · " + ltr("1 h"));

  EXPECT_EQ(exitLatency(l10n(), ownNode), ltr("12 ms"));
  EXPECT_EQ(exitLatency(l10n(), ExitNode::fromJson(capped)), "—");
  // An offline exit shows the dash even though its record still carries 9 ms.
  EXPECT_EQ(exitLatency(l10n(), ExitNode::fromJson(exitJson("x", true, false, 9))), "—");

  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(exitDetail(l10n(), ExitNode::fromJson(ownThere), now),
            QString::fromUtf8("لك · Berlin"));
  EXPECT_EQ(
      exitDetail(l10n(), ExitNode::fromJson(capped), now),
      QString::fromUtf8("Dana · Frankfurt · متبقٍ ") + ltr("0 GB") + QString::fromUtf8(" · دائم"));
}

// The time left as it stands on screen, left to right: an Arabic line reads
// from the right, so its unit stands to the left of its number.
TEST_F(ExitHelpers, TimeLeftInAnArabicDetailKeepsItsNumberBesideItsUnit) {
  QuickHarness::ensureApp();
  json shared = exitJson("vps", false, true, std::nullopt);
  // The display name is Arabic too, so the line has no Latin word that would split its direction.
  shared["owner"] = {{"id", "u2"}, {"username", "dana"}, {"display_name", "دانة"}};
  shared["expires_at"] = isoAt(now.addSecs(5 * 3600)).toStdString();
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  // The string holds the name, the dot, 5 and the unit in that order. Seen from the left edge of
  // the screen, the list is the reverse.
  EXPECT_EQ(mwtest::visualWords(exitDetail(l10n(), ExitNode::fromJson(shared), now)),
            (QStringList{"س", "5", "·", "دانة"}));
}

TEST_F(ExitHelpers, TonesFollowOnlineStateAndConnectionType) {
  struct Case {
    bool online;
    const char* type;
    MwTone status, latency;
  };
  // The two tones are decided apart. The status is red when the exit is offline or its type says
  // so, then amber for a relay, otherwise green. The latency tone looks at the type alone, so an
  // offline relay is red in status and amber in latency, and an offline direct exit still has a
  // green latency.
  const Case cases[] = {
      {false, "direct", MwTone::Red, MwTone::Green},
      {true, "relay", MwTone::Amber, MwTone::Amber},
      {true, "offline", MwTone::Red, MwTone::Green},
      {true, "direct", MwTone::Green, MwTone::Green},
      {true, "unknown", MwTone::Green, MwTone::Green},
      {false, "relay", MwTone::Red, MwTone::Amber},
  };
  for (const Case& c : cases) {
    const ExitNode e = ExitNode::fromJson(exitJson("e", true, c.online, 10, c.type));
    EXPECT_EQ(exitStatusTone(e), c.status) << c.type << c.online;
    EXPECT_EQ(exitLatencyTone(e), c.latency) << c.type << c.online;
  }
}

TEST_F(ExitHelpers, RoutesAreLabelledAndTonedByKindAndExit) {
  json relay = exitJson("vps", false, true, 30, "relay");
  relay["location"] = "Oslo";
  const ExitNodes n = nodes(json::array(), json::array({relay}));
  struct Case {
    AppRoute route;
    const char* shortLabel;
    const char* longLabel;
    std::optional<MwTone> dot;
    MwTone text;
  };
  // A route through an exit takes its dot from that exit: "vps" is online over a relay, hence
  // amber. "gone" is not in the list, so it gets a red dot and the unavailable text in both
  // lengths. Direct and block have no dot.
  const Case cases[] = {
      {AppRoute::direct(), "Direct", "Direct · no exit", std::nullopt, MwTone::Soft},
      {AppRoute::block(), "Block internet", "Block internet", std::nullopt, MwTone::Red},
      {AppRoute::via("vps"), "vps", "vps · Oslo", MwTone::Amber, MwTone::Text},
      {AppRoute::via("gone"), "Exit unavailable", "Exit unavailable", MwTone::Red, MwTone::Text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(routeLabel(l10n(), n, c.route, true), QString::fromUtf8(c.shortLabel));
    EXPECT_EQ(routeLabel(l10n(), n, c.route, false), QString::fromUtf8(c.longLabel));
    const RouteTones tones = routeTones(n, c.route);
    EXPECT_EQ(tones.dot, c.dot) << c.longLabel;
    EXPECT_EQ(tones.text, c.text) << c.longLabel;
    // The key holds just the kind and the id, so even the route through the absent "gone" survives
    // the round trip.
    EXPECT_EQ(routeFromKey(routeKey(c.route)), c.route);
  }
  // A prefix without an id is no route, and neither is an unknown word.
  EXPECT_FALSE(routeFromKey("via:"));
  EXPECT_FALSE(routeFromKey("somewhere"));
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  // Without the last argument the long label is returned.
  EXPECT_EQ(routeLabel(l10n(), n, AppRoute::direct()), QString::fromUtf8("مباشر · بلا خروج"));
}

TEST_F(ExitHelpers, UsageNamesTheSharedDeviceElseTheUsagesOwn) {
  const QList<Share> outgoing{
      Share::fromJson({{"id", "s1"}, {"device", {{"id", "d1"}, {"name", "home-server"}}}})};
  // The usage's own device is named "stub", so the answer tells which of the two sources was used.
  const auto usage = [](const char* share) {
    return ExitUsage::fromJson({{"share_id", share}, {"device", {{"name", "stub"}}}});
  };
  EXPECT_EQ(usageExitName(outgoing, usage("s1")), "home-server");
  EXPECT_EQ(usageExitName(outgoing, usage("s9")), "stub");
}

// The id fills the first two fields of the app, so the expected labels below can be written with
// ids.
AppRule rule(const char* id, AppRoute route, bool kill = false) {
  AppRule r;
  r.app = AppInfo{id, id, QString(), QString(), QString(), QString()};
  r.route = std::move(route);
  r.killSwitch = kill;
  return r;
}

TEST_F(ExitHelpers, PublicIpRowsGroupByRouteAndEndWithEverythingElse) {
  // The map is keyed by exit id, with "direct" for the connection that uses no exit.
  const PublicIps ips{{"direct", PublicIp{QString(), std::nullopt, true}},
                      {"x", PublicIp{"85.1.x.x", QStringLiteral("Frankfurt"), false}},
                      {"bare", PublicIp{"49.2.x.x", std::nullopt, false}}};
  const QList<AppRule> rules{
      rule("Firefox", AppRoute::via("x")), rule("Spotify", AppRoute::direct()),
      rule("Code", AppRoute::via("x")),    rule("Battle", AppRoute::block()),
      rule("OBS", AppRoute::via("new")),   rule("Mail", AppRoute::via("bare"))};
  // Six rules give five rows. Firefox and Code share x; Battle, OBS and Mail have one row each.
  // Spotify goes direct like the default, so it has no row and is covered by "Everything else" at
  // the end.
  const auto rows = publicIpRows(l10n(), rules, AppRoute::direct(), ips);
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].label, "Firefox, Code");
  EXPECT_EQ(rows[0].address, "Frankfurt · " + ltr("85.1.x.x"));
  EXPECT_EQ(rows[1].address, "Block internet");
  // An exit missing from the last check reads as the own provider.
  EXPECT_EQ(rows[2].label, "OBS");
  EXPECT_EQ(rows[2].address, "your ISP");
  // Without a known place the address stands alone, with no separator before it.
  EXPECT_EQ(rows[3].address, ltr("49.2.x.x"));
  EXPECT_EQ(rows[4].label, "Everything else");
  EXPECT_EQ(rows[4].address, "your ISP");

  // With the default through x, the x group folds into "Everything else".
  const auto viaDefault = publicIpRows(l10n(), rules, AppRoute::via("x"), ips);
  // Spotify now differs from the default and gets a row of its own, which comes first because both
  // x rules ahead of it have folded away.
  EXPECT_EQ(viaDefault.first().label, "Spotify");
  EXPECT_EQ(viaDefault.last().address, "Frankfurt · " + ltr("85.1.x.x"));
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  // The names are joined with the comma of the language, not a fixed one.
  EXPECT_EQ(publicIpRows(l10n(), rules, AppRoute::direct(), ips).first().label,
            QString::fromUtf8("Firefox، Code"));
}

TEST_F(ExitHelpers, KillSwitchCountsOnlyRulesThroughAnExit) {
  // No rule at all counts as off, although "every rule has it" would hold for an empty list.
  EXPECT_FALSE(killSwitchOn({}));
  EXPECT_FALSE(killSwitchOn({rule("a", AppRoute::direct(), true)}));
  // One exit rule without the switch is enough to turn the whole off. In the next case b lacks it
  // too, but goes direct and is not counted.
  EXPECT_FALSE(killSwitchOn({rule("a", AppRoute::via("x"), true), rule("b", AppRoute::via("y"))}));
  EXPECT_TRUE(killSwitchOn({rule("a", AppRoute::via("x"), true), rule("b", AppRoute::direct())}));
}

TEST_F(ExitHelpers, RouteOptionsSelectExactlyTheCurrentRouteWhenOffered) {
  const ExitNodes n = nodes(
      json::array({exitJson("pc", true, true, 1)}),
      json::array({exitJson("vps", false, true, 30, "relay"), exitJson("f", false, false, 2)}));
  // Collects the keys of all the selected options, so a second selected entry would fail the
  // comparison as well.
  const auto selected = [&](const AppRoute& current, OptionStyle style = OptionStyle::sheet) {
    QStringList out;
    for (const RouteOption& o : routeOptions(l10n(), n, QStringLiteral("pc"), current, style))
      if (o.selected) out << routeKey(o.route);
    return out;
  };
  EXPECT_EQ(selected(AppRoute::direct()), QStringList{"direct"});
  EXPECT_EQ(selected(AppRoute::block()), QStringList{"block"});
  EXPECT_EQ(selected(AppRoute::via("vps")), QStringList{"via:vps"});
  // This device is not offered, so routing through it selects nothing.
  EXPECT_EQ(selected(AppRoute::via("pc")), QStringList());

  // The four are direct, vps, f and block: "pc" is this device and is left out, and f, being
  // offline, follows vps despite its 2 ms.
  const auto sheet =
      routeOptions(l10n(), n, QStringLiteral("pc"), AppRoute::direct(), OptionStyle::sheet);
  ASSERT_EQ(sheet.size(), 4);
  EXPECT_EQ(sheet[1].trailing, ltr("30 ms"));
  EXPECT_EQ(sheet[1].trailingTone, MwTone::Amber);
  EXPECT_EQ(sheet[2].trailing, "—");
  EXPECT_EQ(sheet[3].titleTone, MwTone::Red);
  EXPECT_EQ(sheet[3].borderTone, MwTone::Neutral);
  // Chips put the connection type before the latency and mute it instead of colouring it. Block,
  // neutral in the sheet's border, gets a red one here.
  const auto chips =
      routeOptions(l10n(), n, QStringLiteral("pc"), AppRoute::direct(), OptionStyle::chips);
  EXPECT_EQ(chips[1].trailing, "relay " + ltr("30 ms"));
  EXPECT_EQ(chips[1].trailingTone, MwTone::Muted);
  EXPECT_EQ(chips[3].borderTone, MwTone::Red);
}

}  // namespace
