/*
 * Exercises the in-memory node through its asynchronous operations, checking both the state it
 * reports and how often it signals a change. An operation returns at once and lands on a later
 * turn of the event loop, so the tests await it before they look at the result. State belongs to
 * the attached device, which is why most tests attach one first. They clear the signal spy before
 * the part they count, since attaching can signal too.
 */
#include "core/local/mock_local_node.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <nlohmann/json.hpp>

#include "qt_test_support.h"

using nlohmann::json;

namespace {
// Fills in the id alone; the other fields stay empty because the tests identify apps by id.
AppInfo app(const char* id) {
  return AppInfo{QString::fromUtf8(id), {}, {}, {}, {}, {}};
}

// Keeps the order of the rules, so comparing the result checks positions as well as membership.
QStringList ruleIds(const LocalNode& node) {
  QStringList ids;
  for (const AppRule& rule : node.appRules()) ids << rule.app.id;
  return ids;
}

// The spy is declared after the node because it connects to it on construction, and it is
// destroyed before the node for the same reason.
struct NodeFixture : ::testing::Test {
  MockLocalNode node;
  QSignalSpy changes{&node, &LocalNode::changed};
};
}  // namespace

TEST_F(NodeFixture, ChangesTakeEffectOneTurnLaterInCallOrder) {
  node.attach(QStringLiteral("dev_a"), false);
  changes.clear();

  // Two different modes in a row make the order visible: if they landed the other way round, the
  // final mode would be perApp.
  auto first = node.setExitMode(ExitMode::perApp);
  auto second = node.setExitMode(ExitMode::off);
  auto third = node.setConnected(false);
  EXPECT_TRUE(node.connected());  // the caller's next line still sees the old state
  EXPECT_EQ(changes.count(), 0);

  // Awaiting the last operation is enough, since the earlier two land before it. Each of the three
  // signals once.
  mwtest::await(std::move(third));
  EXPECT_EQ(node.exitMode(), ExitMode::off);
  EXPECT_FALSE(node.connected());
  EXPECT_EQ(changes.count(), 3);
}

TEST_F(NodeFixture, EachDeviceKeepsItsOwnState) {
  // Changes before the first attach act on a state that attach replaces.
  mwtest::await(node.setConnected(false));
  node.attach(QStringLiteral("dev_a"), false);
  // A device seen for the first time starts connected, with exit routing off, no exit node, a
  // direct default route and no rules.
  EXPECT_TRUE(node.connected());
  EXPECT_EQ(node.exitMode(), ExitMode::off);
  EXPECT_EQ(node.exitNodeId(), std::nullopt);
  EXPECT_EQ(node.defaultRoute(), AppRoute::direct());
  EXPECT_TRUE(node.appRules().isEmpty());

  mwtest::await(node.setConnected(false));
  mwtest::await(node.addApp(app("obs")));
  // dev_b starts from the defaults, not from what was just changed on dev_a.
  node.attach(QStringLiteral("dev_b"), false);
  EXPECT_TRUE(node.connected());
  EXPECT_TRUE(node.appRules().isEmpty());
  // Detaching clears the device id but doesn't discard the stored states, as the return to dev_a
  // below shows.
  node.attach(std::nullopt, true);
  EXPECT_EQ(node.deviceId(), std::nullopt);

  node.attach(QStringLiteral("dev_a"), false);
  EXPECT_FALSE(node.connected());
  EXPECT_EQ(ruleIds(node), QStringList{QStringLiteral("obs")});

  changes.clear();
  node.attach(QStringLiteral("dev_a"), false);  // same device: nothing
  EXPECT_EQ(changes.count(), 0);
}

// Choosing a node also switches the mode to wholeDevice. Passing no node turns the mode off but
// keeps the id, so setting the mode again resumes with dev_vps.
TEST_F(NodeFixture, ExitRoutingRemembersTheChosenNode) {
  node.attach(QStringLiteral("dev_a"), false);
  mwtest::await(node.useExitNode(QStringLiteral("dev_vps")));
  EXPECT_EQ(node.exitMode(), ExitMode::wholeDevice);
  mwtest::await(node.useExitNode(std::nullopt));
  EXPECT_EQ(node.exitMode(), ExitMode::off);
  EXPECT_EQ(node.exitNodeId(), QStringLiteral("dev_vps"));
  mwtest::await(node.setExitMode(ExitMode::wholeDevice));
  EXPECT_EQ(node.exitNodeId(), QStringLiteral("dev_vps"));

  mwtest::await(node.setDefaultRoute(AppRoute::block()));
  EXPECT_EQ(node.defaultRoute(), AppRoute::block());
  EXPECT_EQ(AppRoute::via(QStringLiteral("x")), AppRoute::via(QStringLiteral("x")));
  EXPECT_NE(AppRoute::via(QStringLiteral("x")), AppRoute::via(QStringLiteral("y")));
  // The result is exactly 1 or 2 although a seed of 99 is passed, so the seed isn't mixed in for
  // these two routes.
  EXPECT_EQ(qHash(AppRoute::direct(), 99), 1u);
  EXPECT_EQ(qHash(AppRoute::block(), 99), 2u);
}

TEST_F(NodeFixture, RulesAreAddedOnceAndEditedInPlace) {
  node.attach(QStringLiteral("dev_a"), false);
  mwtest::await(node.addApp(app("firefox")));
  mwtest::await(node.addApp(app("spotify")));
  mwtest::await(node.addApp(app("obs")));
  changes.clear();
  // Adding an app that already has a rule neither moves the rule nor signals.
  mwtest::await(node.addApp(app("spotify")));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(ruleIds(node), (QStringList{"firefox", "spotify", "obs"}));

  mwtest::await(node.setAppRoute(QStringLiteral("spotify"), AppRoute::via(QStringLiteral("d"))));
  mwtest::await(node.setKillSwitch(QStringLiteral("obs"), true));
  mwtest::await(node.setKillSwitch(QStringLiteral("nope"), true));
  EXPECT_EQ(changes.count(), 3);  // also when no rule matched
  // Each edit touches one field: spotify gets a route and keeps its kill switch off, obs gets the
  // kill switch and keeps its direct route.
  QList<AppRule> rules = node.appRules();
  EXPECT_EQ(ruleIds(node), (QStringList{"firefox", "spotify", "obs"}));
  EXPECT_EQ(rules[1].route, AppRoute::via(QStringLiteral("d")));
  EXPECT_FALSE(rules[1].killSwitch);
  EXPECT_TRUE(rules[2].killSwitch);
  EXPECT_EQ(rules[2].route, AppRoute::direct());

  mwtest::await(node.setAllKillSwitches(true));
  for (const AppRule& rule : node.appRules()) EXPECT_TRUE(rule.killSwitch);

  // The catalogue in its order, without the apps that have a rule.
  QStringList running;
  for (const AppInfo& a : mwtest::await(node.runningApps())) running << a.id;
  // Five catalogue entries less firefox, spotify and obs leave these two.
  EXPECT_EQ(running, (QStringList{"vscode", "battlenet"}));

  mwtest::await(node.removeApp(QStringLiteral("spotify")));
  EXPECT_EQ(ruleIds(node), (QStringList{"firefox", "obs"}));
  // The catalogue is fixed and doesn't shrink or grow with the rules.
  EXPECT_EQ(MockLocalNode::catalogue().size(), 5);
  EXPECT_EQ(MockLocalNode::catalogue()[2].name, QStringLiteral("Visual Studio Code"));
}

TEST_F(NodeFixture, PingFollowsTheDeviceAndTheSwitch) {
  node.attach(QStringLiteral("dev_a"), false);
  struct Case {
    json device;
    PingResult expected;
  };
  // The device's own round-trip time is used when present, otherwise 12. A device that is offline,
  // by its flag or by its connection type, gives an empty result even if it carries a time.
  const Case cases[] = {
      {{{"online", true}, {"connection", {{"type", "direct"}, {"rtt_ms", 30}}}},
       {30, ConnectionType::direct, std::nullopt}},
      {{{"online", true}, {"connection", {{"type", "relay"}, {"relay_region", "fra"}}}},
       {12, ConnectionType::relay, QStringLiteral("fra")}},
      {{{"online", true}, {"connection", {{"type", "unknown"}}}},
       {12, ConnectionType::unknown, std::nullopt}},
      {{{"online", false}, {"connection", {{"type", "direct"}, {"rtt_ms", 30}}}}, {}},
      {{{"online", true}, {"connection", {{"type", "offline"}}}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mwtest::await(node.ping(Device::fromJson(c.device))), c.expected) << c.device.dump();
  }
  mwtest::await(node.setConnected(false));
  // The first case answered 30 above; with the node disconnected the same device gives nothing.
  EXPECT_EQ(mwtest::await(node.ping(Device::fromJson(cases[0].device))), PingResult{});
}

TEST_F(NodeFixture, PublicIpsPerRouteWithStableMadeUpAddresses) {
  auto exitNode = [](const char* id, const char* location) {
    return ExitNode::fromJson({{"device", {{"id", id}}}, {"location", location}});
  };
  // Four nodes plus the direct route would make five entries, but dev_x appears twice, so four
  // remain.
  const PublicIps ips = mwtest::await(
      node.checkPublicIps({exitNode("dev_dorvo_vps", "Falkenstein"), exitNode("dev_x", "Oslo"),
                           exitNode("dev_home_server", "Home"), exitNode("dev_x", "Bergen")}));

  ASSERT_EQ(ips.size(), 4);
  // The direct route comes first, without an address or location.
  EXPECT_EQ(ips[0],
            std::make_pair(QStringLiteral("direct"), PublicIp{QString(), std::nullopt, true}));
  EXPECT_EQ(ips[1].second, (PublicIp{QStringLiteral("49.12.x.x"), "Falkenstein", false}));
  // A later duplicate replaces the earlier entry in its place. The address is
  // fixed here so that a per-process seeded hash would fail.
  EXPECT_EQ(ips[2].first, QStringLiteral("dev_x"));
  EXPECT_EQ(ips[2].second, (PublicIp{QStringLiteral("183.35.x.x"), "Bergen", false}));
  EXPECT_EQ(ips[3].second.ip, QStringLiteral("85.105.x.x"));
}

TEST_F(NodeFixture, ReadinessChecksOfARoom) {
  // u4 has no cell in the matrix and does not count.
  const json members =
      json::array({{{"user", {{"id", "me"}, {"username", "me"}}}},
                   {{"user", {{"id", "u1"}, {"username", "nadia"}, {"display_name", "Nadia"}}}},
                   {{"user", {{"id", "u2"}, {"username", "omar"}, {"display_name", "  "}}}},
                   {{"user", {{"id", "u3"}, {"username", "lina"}}}},
                   {{"user", {{"id", "u4"}, {"username", "far"}}}}});
  const json direct = {{"rtt_ms", 20}, {"path", "direct"}};
  const json relayFra = {{"rtt_ms", 80}, {"path", "relay"}, {"relay_region", "fra"}};
  const json relayNone = {{"rtt_ms", 90}, {"path", "relay"}};
  // The first row belongs to "me": its own cell is null, and the row has four cells for five ids,
  // so it ends before u4.
  const Room room = Room::fromJson({
      {"game", {{"ports", {{{"proto", "udp"}, {"from", 3074}, {"to", 3075}}}}}},
      {"lan_emulation", true},
      {"members", members},
      {"ping_matrix",
       {{"user_ids", {"me", "u1", "u2", "u3", "u4"}},
        {"rows", {{nullptr, direct, relayFra, relayNone}}}}},
  });

  const QList<ReadinessCheck> checks = mwtest::await(node.checkReadiness(room, "me"));
  // One of three counted members, u1, is direct, hence the warning with 1 and 3. The relayed ones
  // are listed by name: omar's blank display name falls back to the username, and the region is
  // upper-cased. Without a region, lina gets empty text.
  const QList<ReadinessCheck> expected{
      {ReadinessKind::natType, CheckState::ok, QStringLiteral("easy"), 0, 0, {}},
      {ReadinessKind::firewall, CheckState::ok, std::nullopt, 0, 0, {}},
      {ReadinessKind::portOpen,
       CheckState::ok,
       PortRule::fromJson({{"proto", "udp"}, {"from", 3074}, {"to", 3075}}).display(),
       0,
       0,
       {}},
      {ReadinessKind::lanBridge, CheckState::ok, std::nullopt, 0, 0, {}},
      {ReadinessKind::directPaths,
       CheckState::warn,
       std::nullopt,
       1,
       3,
       {{QStringLiteral("omar"), QStringLiteral("FRA")}, {QStringLiteral("lina"), QString()}}},
  };
  EXPECT_EQ(checks, expected);

  // Alone in a plain room: only the NAT check.
  const Room alone =
      Room::fromJson({{"members", {{{"user", {{"id", "me"}}}}}},
                      {"ping_matrix", {{"user_ids", {"me"}}, {"rows", {{nullptr}}}}}});
  // With no game, no LAN emulation and no other members, the remaining checks have nothing to
  // report on and are left out.
  const QList<ReadinessCheck> solo = mwtest::await(node.checkReadiness(alone, "me"));
  ASSERT_EQ(solo.size(), 1);
  EXPECT_EQ(solo[0].kind, ReadinessKind::natType);
}

TEST_F(NodeFixture, GameProfileNotifiesAndLaunchDeclines) {
  mwtest::await(node.applyGameProfile(GameProfile{}));
  // One signal in total, counted from construction, as no device is attached here.
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(mwtest::await(node.launchGame()));
}

TEST(MockLocalNode, OperationPendingWhenTheNodeGoesAwayEndsWithoutEffect) {
  // On the heap so that it can be destroyed while its operations are still pending.
  auto* node = new MockLocalNode;
  node->attach(QStringLiteral("dev_a"), false);
  auto pending = node->runningApps();
  auto change = node->setConnected(false);
  delete node;
  // With no rules, a living node would list the whole catalogue. The empty list shows the
  // operation ended without running, and awaiting the change shows that it doesn't hang.
  EXPECT_TRUE(mwtest::await(std::move(pending)).isEmpty());
  mwtest::await(std::move(change));
}

TEST_F(NodeFixture, ADisposedNodeKeepsItsStateAndChangesNothing) {
  node.attach(QStringLiteral("dev_a"), false);
  mwtest::await(node.addApp(app("obs")));
  auto pending = node.setConnected(false);  // called before, lands after
  // Cleared before dispose, so a signal from dispose itself or from the pending change would be
  // counted.
  changes.clear();
  node.dispose();
  mwtest::await(std::move(pending));
  mwtest::await(node.setExitMode(ExitMode::perApp));
  // Attaching is ignored as well: the device id stays dev_a and its rule is still there.
  node.attach(QStringLiteral("dev_b"), true);
  EXPECT_TRUE(node.connected());
  EXPECT_EQ(node.exitMode(), ExitMode::off);
  EXPECT_EQ(node.deviceId(), QStringLiteral("dev_a"));
  EXPECT_EQ(ruleIds(node), QStringList{QStringLiteral("obs")});
  EXPECT_EQ(changes.count(), 0);
}
