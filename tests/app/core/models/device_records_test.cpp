/*
 * Feeds JSON objects made by the record builders to the `fromJson` readers of devices, LAN devices
 * and device details, and checks the fields that come out. The readers are lenient: a key that is
 * missing or of the wrong JSON type takes a default, and a list element of the wrong type is
 * dropped while its neighbours stay. The last test goes the other way and compares the exact text
 * a patch writes. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/device_patch.h"
#include "core/models/lan_device.h"
#include "records/device_json.h"
#include "records/device_ref_json.h"
#include "records/exit_usage_json.h"
#include "records/lan_device_json.h"
#include "records/share_json.h"
#include "records/user_json.h"

using nlohmann::json;

TEST(Device, ReadsAFullDevice) {
  const auto d = Device::fromJson(DeviceJson{}
                                      .id("d1")
                                      .name("desk")
                                      .fqdn("desk.ann.pruvel")
                                      .os("windows")
                                      .osVersion("11")
                                      .kind("laptop")
                                      .meshIp("100.64.0.2")
                                      .approved(false)
                                      .online()
                                      .lastSeenAt("2024-05-01T08:00:00Z")
                                      .alwaysOn()
                                      .endpoint("1.2.3.4:41641")
                                      .keyExpiresAt("2025-01-01T00:00:00Z")
                                      .connection(ConnectionJson("direct").rttMs(12))
                                      .exitNode()
                                      .routes(json::array({"192.168.1.0/24", 4}))
                                      .exitAllowLan()
                                      .subnetRouterCapable()
                                      .lanDeviceCount(3)
                                      .trafficToday(5000000000, 12.5)
                                      .sharedWith(json::array({UserJson{}.id("f1"), "f2"}))
                                      .shareSummary(1, 2)
                                      .owner(UserJson{}.id("me"))
                                      .nodeKey("nk")
                                      .location("Berlin"));
  EXPECT_EQ(d.id(), QStringLiteral("d1"));
  EXPECT_EQ(d.name(), QStringLiteral("desk"));
  EXPECT_EQ(d.fqdn(), QStringLiteral("desk.ann.pruvel"));
  EXPECT_EQ(d.osVersion(), QStringLiteral("11"));
  EXPECT_EQ(d.meshIp(), QStringLiteral("100.64.0.2"));
  EXPECT_EQ(d.lanDeviceCount(), 3);
  // For this time and `lastSeenAt` only presence is checked, which keeps the test independent of
  // the zone they are converted to.
  ASSERT_TRUE(d.keyExpiresAt());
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
  // The number 4 in the routes list is not a string, so it is dropped and one route is left.
  EXPECT_EQ(d.roles().routes(), QStringList{QStringLiteral("192.168.1.0/24")});
  EXPECT_TRUE(d.capabilities().subnetRouter());
  // The exit node role does not imply the capability: the JSON names only the subnet router as a
  // capability, and the two are read separately.
  EXPECT_FALSE(d.capabilities().exitNode());
  // 5000000000 does not fit in 32 bits, so the counter has to be 64 bits wide from the JSON to the
  // getter.
  EXPECT_EQ(d.trafficToday().rxBytes(), 5000000000);
  // A fractional count is cut, not rejected: 12.5 reads as 12.
  EXPECT_EQ(d.trafficToday().txBytes(), 12);
  // The bare string "f2" is not a user object and is skipped, so one of the two entries remains.
  ASSERT_EQ(d.sharedWith().size(), 1);
  EXPECT_EQ(d.shareSummary().ports(), 2);
}

// Without a usable connection object the type is derived from `online`: true gives unknown, since
// the device is reachable by some path nobody named, and anything else gives offline.
TEST(Device, MissingConnectionFollowsOnlineOnlyWhenItIsTrue) {
  // The string "true" does not count as online, so that row ends offline. A connection given as
  // the string "direct" is treated as missing, while an empty object is read as a connection of
  // its own and gives unknown even for a device that is offline.
  struct Case {
    DeviceJson json;
    bool online;
    ConnectionType type;
  } cases[] = {
      {DeviceJson{}.online(), true, ConnectionType::unknown},
      {DeviceJson{}, false, ConnectionType::offline},
      {DeviceJson{}.online(false), false, ConnectionType::offline},
      {DeviceJson{}.online("true"), false, ConnectionType::offline},
      {DeviceJson{}.online().connection("direct"), true, ConnectionType::unknown},
      {DeviceJson{}.online(false).connection(json::object()), false, ConnectionType::unknown},
      {DeviceJson{}.online().connection(ConnectionJson("relay")), true, ConnectionType::relay},
  };
  for (const auto& c : cases) {
    // The trace prints the input of the row, which is the only way to tell the rows apart when a
    // check in the loop fails.
    SCOPED_TRACE(c.json.ordered().dump());
    const auto d = Device::fromJson(c.json);
    EXPECT_EQ(d.online(), c.online);
    EXPECT_EQ(d.connection().type(), c.type);
    // No row carries a round-trip time, so it must be empty and not 0, whichever way the type was
    // found.
    EXPECT_EQ(d.connection().rttMs(), std::nullopt);
  }
}

// Enum names match by exact case: "windows" is known in the full device above, but "Windows" and
// "Phone" here fall back to other.
TEST(Device, DefaultsOfAnEmptyOrMistypedObject) {
  const auto d = Device::fromJson(DeviceJson{}
                                      .kind("Phone")
                                      .os("Windows")
                                      .roles(json::array())
                                      .shareSummary("2", nullptr)
                                      .endpoint(1));
  // A device counts as approved unless the JSON says otherwise, so a reply without the key does
  // not show it as waiting for approval.
  EXPECT_TRUE(d.approved());
  EXPECT_EQ(d.kind(), DeviceKind::other);
  EXPECT_EQ(d.os(), DeviceOs::other);
  EXPECT_FALSE(d.roles().exitNode());
  // The two counts have different defaults: the string "2" gives 0 friends, but a null port count
  // stays empty, so unknown can be told from zero.
  EXPECT_EQ(d.shareSummary().friends(), 0);
  EXPECT_EQ(d.shareSummary().ports(), std::nullopt);
  EXPECT_EQ(d.endpoint(), std::nullopt);
  EXPECT_EQ(d.lastSeenAt(), std::nullopt);
}

// The store's list, its display order and the views hold the same records:
// a copy shares the fields it was copied from, and a default record has the
// defaults of an empty object.
TEST(Device, CopiesShareOneRecord) {
  const auto read = Device::fromJson(DeviceJson{}.id("d1").name("desk"));
  const QList<Device> list{read};
  const QList<Device> order = [&] {
    QList<Device> copy;
    for (const Device& d : list) copy.append(d);
    return copy;
  }();
  // Equal addresses prove that both copies read the same stored string; comparing the text would
  // also pass if each copy had its own.
  EXPECT_EQ(&order.front().name(), &read.name());
  EXPECT_TRUE(order.front().sameAs(read));
  // The ids are equal and the names differ, so `sameAs` has to look beyond the id.
  EXPECT_FALSE(read.sameAs(Device::fromJson(DeviceJson{}.id("d1").name("desk2"))));
  // This record was read separately and shares no storage with `read`, so `sameAs` must also
  // compare contents when the two are not copies.
  EXPECT_TRUE(read.sameAs(Device::fromJson(DeviceJson{}.id("d1").name("desk"))));

  const Device none;
  EXPECT_TRUE(none.sameAs(Device::fromJson(DeviceJson{})));
  EXPECT_TRUE(none.id().isEmpty());
  EXPECT_TRUE(none.approved());
  EXPECT_EQ(none.connection().type(), ConnectionType::offline);
}

TEST(LanDevice, ReadsKindsLeniently) {
  const auto l = LanDevice::fromJson(
      LanDeviceJson{}.ip("192.168.1.5").name("hub").kind("smart-home").mac("aa:bb").smartHome());
  EXPECT_EQ(l.kind(), LanDeviceKind::smartHome);
  EXPECT_EQ(l.mac(), QStringLiteral("aa:bb"));
  EXPECT_TRUE(l.smartHome());
  // The unknown kind "NAS" gives other, and the boolean in place of a MAC address does not stop
  // the read.
  EXPECT_EQ(LanDevice::fromJson(LanDeviceJson{}.kind("NAS").mac(false)).kind(),
            LanDeviceKind::other);
}

TEST(DeviceDetail, DeviceKeysSitInTheSameObject) {
  const auto bare = DeviceDetail::fromJson(DeviceJson{}.id("d1").name("desk").online());
  EXPECT_EQ(bare.device().id(), QStringLiteral("d1"));
  // The rule for a missing connection also holds for a device read through its detail: online
  // without a connection gives unknown.
  EXPECT_EQ(bare.device().connection().type(), ConnectionType::unknown);
  EXPECT_TRUE(bare.lanDevices().isEmpty());
  EXPECT_TRUE(bare.shares().isEmpty());
  EXPECT_TRUE(bare.exitUsage().isEmpty());

  // The device's own keys and the three lists lie side by side in one object, with no nested
  // device key. The number 1 among the LAN devices is skipped.
  const auto full =
      DeviceDetail::fromJson(DeviceJson{}
                                 .id("d1")
                                 .lanDevices(json::array({LanDeviceJson{}.ip("10.0.0.2"), 1}))
                                 .shares(json::array({ShareJson{}.id("s1").kind("subnet")}))
                                 .exitUsage(json::array({ExitUsageJson{}
                                                             .shareId("s2")
                                                             .user(UserJson{}.id("f"))
                                                             .device(DeviceRefJson{}.name("gw"))
                                                             .usedBytes(10)
                                                             .usedTodayBytes(2)
                                                             .dataCapBytes(nullptr)
                                                             .expiresAt(nullptr)
                                                             .activeNow()})));
  // The sizes are asserted before indexing, because a list that came out empty would otherwise be
  // read past its end.
  ASSERT_EQ(full.lanDevices().size(), 1);
  ASSERT_EQ(full.shares().size(), 1);
  EXPECT_EQ(full.shares()[0].kind(), ShareKind::subnet);
  ASSERT_EQ(full.exitUsage().size(), 1);
  const auto& usage = full.exitUsage()[0];
  EXPECT_EQ(usage.user().id(), QStringLiteral("f"));
  EXPECT_EQ(usage.device().name(), QStringLiteral("gw"));
  // A null cap or expiry is kept as an empty optional, so a cap of 0 bytes remains a different
  // value.
  EXPECT_EQ(usage.dataCapBytes(), std::nullopt);
  EXPECT_EQ(usage.expiresAt(), std::nullopt);
  EXPECT_TRUE(usage.activeNow());
}

// An unset field is left out altogether and not written as null; a field set to false or to an
// empty string is still written.
TEST(DevicePatch, WritesOnlyTheFieldsThatAreSet) {
  // The designated initializers must follow the declaration order of the patch's fields, or the
  // rows do not compile.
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
    // Comparing the dumped text also fixes the key order: name comes before exit_node_enabled,
    // which a JSON object with sorted keys would not give.
    EXPECT_EQ(c.patch.toJson().dump(), c.json);
  }
}
