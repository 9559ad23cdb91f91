#include <gtest/gtest.h>

#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/device_patch.h"
#include "core/models/lan_device.h"
#include "json_literal.h"

using nlohmann::json;

using mwtest::J;

TEST(Device, ReadsAFullDevice) {
  const auto d = Device::fromJson(J(R"({
      "id": "d1", "name": "desk", "fqdn": "desk.ann.pruvel", "os": "windows",
      "os_version": "11", "kind": "laptop", "mesh_ip": "100.64.0.2", "approved": false,
      "online": true, "last_seen_at": "2024-05-01T08:00:00Z", "always_on": true,
      "endpoint": "1.2.3.4:41641", "key_expires_at": "2025-01-01T00:00:00Z",
      "connection": {"type": "direct", "rtt_ms": 12},
      "roles": {"exit_node": true, "routes": ["192.168.1.0/24", 4], "exit_allow_lan": true},
      "capabilities": {"subnet_router": true}, "lan_device_count": 3,
      "traffic_today": {"rx_bytes": 5000000000, "tx_bytes": 12.5},
      "shared_with": [{"id": "f1"}, "f2"], "share_summary": {"friends": 1, "ports": 2},
      "owner": {"id": "me"}, "node_key": "nk", "location": "Berlin"})"));
  EXPECT_EQ(d.fqdn(), QStringLiteral("desk.ann.pruvel"));
  EXPECT_EQ(d.os(), DeviceOs::windows);
  EXPECT_EQ(d.kind(), DeviceKind::laptop);
  EXPECT_FALSE(d.approved());
  EXPECT_TRUE(d.online());
  EXPECT_TRUE(d.alwaysOn());
  EXPECT_EQ(d.endpoint(), QStringLiteral("1.2.3.4:41641"));
  ASSERT_TRUE(d.lastSeenAt());
  EXPECT_EQ(d.connection().type(), ConnectionType::direct);
  EXPECT_EQ(d.connection().rttMs(), 12);
  EXPECT_TRUE(d.roles().exitNode());
  EXPECT_TRUE(d.roles().exitAllowLan());
  EXPECT_EQ(d.roles().routes(), QStringList{QStringLiteral("192.168.1.0/24")});
  EXPECT_TRUE(d.capabilities().subnetRouter());
  EXPECT_FALSE(d.capabilities().exitNode());
  EXPECT_EQ(d.trafficToday().rxBytes(), 5000000000);
  EXPECT_EQ(d.trafficToday().txBytes(), 12);
  ASSERT_EQ(d.sharedWith().size(), 1);
  EXPECT_EQ(d.shareSummary().ports(), 2);
}

TEST(Device, MissingConnectionFollowsOnlineOnlyWhenItIsTrue) {
  struct Case {
    const char* json;
    bool online;
    ConnectionType type;
  } cases[] = {
      {R"({"online": true})", true, ConnectionType::unknown},
      {R"({})", false, ConnectionType::offline},
      {R"({"online": false})", false, ConnectionType::offline},
      {R"({"online": "true"})", false, ConnectionType::offline},
      {R"({"online": true, "connection": "direct"})", true, ConnectionType::unknown},
      {R"({"online": false, "connection": {}})", false, ConnectionType::unknown},
      {R"({"online": true, "connection": {"type": "relay"}})", true, ConnectionType::relay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto d = Device::fromJson(J(c.json));
    EXPECT_EQ(d.online(), c.online);
    EXPECT_EQ(d.connection().type(), c.type);
    EXPECT_EQ(d.connection().rttMs(), std::nullopt);
  }
}

TEST(Device, DefaultsOfAnEmptyOrMistypedObject) {
  const auto d = Device::fromJson(J(R"({"kind": "Phone", "os": "Windows", "roles": [],
      "share_summary": {"friends": "2", "ports": null}, "endpoint": 1})"));
  EXPECT_TRUE(d.approved());
  EXPECT_EQ(d.kind(), DeviceKind::other);
  EXPECT_EQ(d.os(), DeviceOs::other);
  EXPECT_FALSE(d.roles().exitNode());
  EXPECT_EQ(d.shareSummary().friends(), 0);
  EXPECT_EQ(d.shareSummary().ports(), std::nullopt);
  EXPECT_EQ(d.endpoint(), std::nullopt);
  EXPECT_EQ(d.lastSeenAt(), std::nullopt);
}

// The store's list, its display order and the views hold the same records:
// a copy shares the fields it was copied from, and a default record has the
// defaults of an empty object.
TEST(Device, CopiesShareOneRecord) {
  const auto read = Device::fromJson(J(R"({"id": "d1", "name": "desk"})"));
  const QList<Device> list{read};
  const QList<Device> order = [&] {
    QList<Device> copy;
    for (const Device& d : list) copy.append(d);
    return copy;
  }();
  EXPECT_EQ(&order.front().name(), &read.name());
  EXPECT_TRUE(order.front().sameAs(read));
  EXPECT_FALSE(read.sameAs(Device::fromJson(J(R"({"id": "d1", "name": "desk2"})"))));
  EXPECT_TRUE(read.sameAs(Device::fromJson(J(R"({"id": "d1", "name": "desk"})"))));

  const Device none;
  EXPECT_TRUE(none.sameAs(Device::fromJson(J("{}"))));
  EXPECT_TRUE(none.id().isEmpty());
  EXPECT_TRUE(none.approved());
  EXPECT_EQ(none.connection().type(), ConnectionType::offline);
}

TEST(LanDevice, ReadsKindsLeniently) {
  const auto l = LanDevice::fromJson(J(R"({"ip": "192.168.1.5", "name": "hub",
      "kind": "smart-home", "mac": "aa:bb", "smart_home": true})"));
  EXPECT_EQ(l.kind(), LanDeviceKind::smartHome);
  EXPECT_EQ(l.mac(), QStringLiteral("aa:bb"));
  EXPECT_TRUE(l.smartHome());
  EXPECT_EQ(LanDevice::fromJson(J(R"({"kind": "NAS", "mac": false})")).kind(),
            LanDeviceKind::other);
}

TEST(DeviceDetail, DeviceKeysSitInTheSameObject) {
  const auto bare = DeviceDetail::fromJson(J(R"({"id": "d1", "name": "desk", "online": true})"));
  EXPECT_EQ(bare.device().id(), QStringLiteral("d1"));
  EXPECT_EQ(bare.device().connection().type(), ConnectionType::unknown);
  EXPECT_TRUE(bare.lanDevices().isEmpty());
  EXPECT_TRUE(bare.shares().isEmpty());
  EXPECT_TRUE(bare.exitUsage().isEmpty());

  const auto full = DeviceDetail::fromJson(J(R"({"id": "d1",
      "lan_devices": [{"ip": "10.0.0.2"}, 1],
      "shares": [{"id": "s1", "kind": "subnet"}],
      "exit_usage": [{"share_id": "s2", "user": {"id": "f"}, "device": {"name": "gw"},
                      "used_bytes": 10, "used_today_bytes": 2, "data_cap_bytes": null,
                      "expires_at": null, "active_now": true}]})"));
  ASSERT_EQ(full.lanDevices().size(), 1);
  ASSERT_EQ(full.shares().size(), 1);
  EXPECT_EQ(full.shares()[0].kind(), ShareKind::subnet);
  ASSERT_EQ(full.exitUsage().size(), 1);
  const auto& usage = full.exitUsage()[0];
  EXPECT_EQ(usage.user().id(), QStringLiteral("f"));
  EXPECT_EQ(usage.device().name(), QStringLiteral("gw"));
  EXPECT_EQ(usage.dataCapBytes(), std::nullopt);
  EXPECT_EQ(usage.expiresAt(), std::nullopt);
  EXPECT_TRUE(usage.activeNow());
}

TEST(DevicePatch, WritesOnlyTheFieldsThatAreSet) {
  struct Case {
    DevicePatch patch;
    const char* json;
  } cases[] = {
      {DevicePatch{}, "{}"},
      {DevicePatch{.exitAllowLan = false}, R"({"exit_allow_lan":false})"},
      {DevicePatch{.name = QStringLiteral("new name")}, R"({"name":"new name"})"},
      {DevicePatch{.name = QString(),
                   .exitNodeEnabled = true,
                   .subnetRouterEnabled = false,
                   .exitAllowLan = true},
       R"({"name":"","exit_node_enabled":true,"subnet_router_enabled":false,"exit_allow_lan":true})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(c.patch.toJson().dump(), c.json);
  }
}
