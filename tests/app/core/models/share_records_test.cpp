/*
 * Checks that shares and share bundles are read from JSON and that a request to create shares is
 * written to it. On reading, an optional part exists only if its key holds the right JSON type,
 * and unknown kinds and states take a default. On writing, the rule is the opposite of leaving
 * things out: an unset value is written as null, so each kind of item has a fixed set of keys.
 */
#include <gtest/gtest.h>

#include "core/models/create_shares.h"
#include "core/models/share.h"
#include "core/models/share_bundle.h"
#include "json_literal.h"

using nlohmann::json;

using mwtest::J;

TEST(Share, ReadsAFullShare) {
  const auto s = Share::fromJson(J(R"({
      "id": "s1", "kind": "exit-node", "owner": {"id": "me"}, "recipient": {"id": "f"},
      "device": {"id": "d1", "name": "gw", "mesh_ip": "100.64.0.9"},
      "ports": [{"proto": "udp", "from": 53}, "x"], "lan": {"ip": "192.168.0.4",
      "name": "nas", "virtual_ip": "100.90.0.4"},
      "exit": {"data_cap_bytes": 1000000000, "used_bytes": 5, "internet_only": true},
      "status": "capped", "expires_at": "2024-06-01T00:00:00+02:00", "bundle_id": "b"})"));
  // The kind is accepted with a hyphen here, although requests write it as exit_node.
  EXPECT_EQ(s.kind(), ShareKind::exitNode);
  EXPECT_EQ(s.recipient().id(), QStringLiteral("f"));
  EXPECT_EQ(s.device().name(), QStringLiteral("gw"));
  // The optional parts are asserted before they are dereferenced, because reading an empty
  // optional is undefined behaviour.
  ASSERT_TRUE(s.ports());
  // A rule that gives only from covers that single port, so 53 becomes the range 53 to 53. The
  // string "x" is dropped.
  EXPECT_EQ(*s.ports(), QList<PortRule>{PortRule(PortProto::udp, 53, 53)});
  ASSERT_TRUE(s.lan());
  EXPECT_EQ(s.lan()->virtualIp(), QStringLiteral("100.90.0.4"));
  ASSERT_TRUE(s.exit());
  EXPECT_EQ(s.exit()->dataCapBytes(), 1000000000);
  EXPECT_EQ(s.exit()->usedBytes(), 5);
  EXPECT_EQ(s.status(), ShareStatus::capped);
  ASSERT_TRUE(s.expiresAt());
  // Midnight at +02:00 is 22:00 UTC on the day before. Comparing in UTC keeps the check
  // independent of the machine's zone.
  EXPECT_EQ(s.expiresAt()->toUTC(), QDateTime(QDate(2024, 5, 31), QTime(22, 0), Qt::UTC));
}

// Null and a wrong type both count as absent, but an empty array or object counts as present: an
// empty port list must stay distinct from no port list.
TEST(Share, OptionalPartsAreReadOnlyFromTheRightJsonType) {
  struct Case {
    const char* json;
    bool hasPorts;
    // Counts the rules that survive reading: of 1, "a" and one object, only the object is left. It
    // is not checked in rows without ports.
    qsizetype portCount;
    bool hasLan;
    bool hasExit;
  } cases[] = {
      {R"({})", false, 0, false, false},
      {R"({"ports": null, "lan": null, "exit": null})", false, 0, false, false},
      {R"({"ports": {"from": 1}, "lan": "nas", "exit": 5})", false, 0, false, false},
      {R"({"ports": [], "lan": {}, "exit": {}})", true, 0, true, true},
      {R"({"ports": [1, "a", {"from": 2}]})", true, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto s = Share::fromJson(J(c.json));
    EXPECT_EQ(s.ports().has_value(), c.hasPorts);
    if (s.ports()) {
      EXPECT_EQ(s.ports()->size(), c.portCount);
    }
    EXPECT_EQ(s.lan().has_value(), c.hasLan);
    EXPECT_EQ(s.exit().has_value(), c.hasExit);
  }
  // Names are matched by case, so "Subnet" is read as a device share and "ACTIVE" as pending.
  const auto defaults = Share::fromJson(J(R"({"kind": "Subnet", "status": "ACTIVE"})"));
  EXPECT_EQ(defaults.kind(), ShareKind::device);
  EXPECT_EQ(defaults.status(), ShareStatus::pending);
}

TEST(ShareBundle, ReadsSharesAndTimes) {
  const auto b = ShareBundle::fromJson(J(R"({"id": "b1", "owner": {"id": "f"},
      "shares": [{"id": "s1"}, {"id": "s2"}], "created_at": "2024-01-01T10:00:00Z",
      "recipient": {"id": "me"}, "status": "partial"})"));
  ASSERT_EQ(b.shares().size(), 2);
  EXPECT_EQ(b.shares()[1].id(), QStringLiteral("s2"));
  EXPECT_TRUE(b.createdAt());
  // The JSON has no expiry key, so the time is empty and not some default date.
  EXPECT_EQ(b.expiresAt(), std::nullopt);
  EXPECT_TRUE(ShareBundle::fromJson(J(R"({"id": "b2"})")).shares().isEmpty());
}

// No ports is written as null and an empty list as [], so the receiver can tell the two apart. The
// same goes for an exit share without a data cap, which is sent as null and not as 0.
TEST(CreateShares, WritesEveryKeyInOrder) {
  // The second row mixes the three item types in one request and repeats device d3, so items must
  // keep their order and must not be merged by device.
  struct Case {
    CreateShares request;
    const char* json;
  } cases[] = {
      {CreateShares{QStringLiteral("f1"),
                    std::nullopt,
                    {DeviceShareItem{QStringLiteral("d1"), std::nullopt}}},
       R"({"recipient_id":"f1","duration_seconds":null,)"
       R"("items":[{"kind":"device","device_id":"d1","ports":null}]})"},
      {CreateShares{QStringLiteral("f1"),
                    7200,
                    {DeviceShareItem{QStringLiteral("d1"),
                                     QList<PortRule>{PortRule(PortProto::tcp, 80, 81)}},
                     SubnetShareItem{QStringLiteral("d2"), QStringLiteral("192.168.1.4")},
                     ExitShareItem{QStringLiteral("d3"), std::nullopt},
                     ExitShareItem{QStringLiteral("d3"), 5000000000}}},
       R"({"recipient_id":"f1","duration_seconds":7200,"items":[)"
       R"({"kind":"device","device_id":"d1","ports":[{"proto":"tcp","from":80,"to":81,"label":null}]},)"
       R"({"kind":"subnet","device_id":"d2","lan_ip":"192.168.1.4"},)"
       R"({"kind":"exit_node","device_id":"d3","data_cap_bytes":null},)"
       R"({"kind":"exit_node","device_id":"d3","data_cap_bytes":5000000000}]})"},
      {CreateShares{
           QStringLiteral("f2"), 86400, {DeviceShareItem{QStringLiteral("d"), QList<PortRule>{}}}},
       R"({"recipient_id":"f2","duration_seconds":86400,)"
       R"("items":[{"kind":"device","device_id":"d","ports":[]}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The text is compared in full, so a key that moved fails too: recipient_id comes before
    // duration_seconds, which sorted keys would reverse.
    EXPECT_EQ(c.request.toJson().dump(), c.json);
  }
  // The id is read from whichever item type is passed in, so callers need not tell the types
  // apart.
  EXPECT_EQ(shareItemDeviceId(SubnetShareItem{QStringLiteral("d9"), QString()}),
            QStringLiteral("d9"));
}
