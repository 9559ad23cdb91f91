/*
 * Generates JSON bodies for a synthetic account purely from index numbers, so the same sizes give
 * the same text on every run. The record builders nest: user() feeds devices, rooms, friends and
 * notifications, and detail() extends what device() returns. makeAccount() loops over them,
 * serialises each list to a string and adds up the bytes. Two inputs, seenAt and moved, vary the
 * device records between otherwise equal accounts, which is how successive refreshes are imitated.
 */
#include "large_account/large_account.h"

#include <fmt/core.h>

#include "records/connection_json.h"
#include "records/device_json.h"
#include "records/device_ref_json.h"
#include "records/exit_usage_json.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "records/lan_device_json.h"
#include "records/port_rule_json.h"
#include "records/share_json.h"
#include "records/user_json.h"

#include <string>
#include <utility>

namespace mw::large_account {

using nlohmann::json;

// The number is padded to four digits in the id but not in the username: user 7 is "user-0007" and
// "user7". Avatars cycle through 0 to 10.
json user(int i) {
  return UserJson{}
      .id(fmt::format("user-{:04}", i))
      .username(fmt::format("user{}", i))
      .displayName(fmt::format("User Number {}", i))
      .avatar(i % 11);
}

json device(int i, const char* seenAt, int moved) {
  // Every fourth device, starting with 0, is offline: 250 of the default 1000.
  const bool online = i % 4 != 0;
  // A third of the devices reach this one directly, the others through a
  // relay; in a moved round, the offline ones say so.
  const ConnectionJson connection =
      moved > 0 && !online ? ConnectionJson("offline")
      : (i + moved) % 3 == 1
          ? ConnectionJson("direct").rttMs(3 + (i + moved) % 40)
          : ConnectionJson("relay").rttMs(23 + moved).relayRegion("fra").relayName("fra-1");
  // Round 1 gives 29 April, round 27 gives 3 April and round 28 is back at the 30th, so the day
  // stays valid for any positive round, but rounds 28 apart share a date. In round 0 offline
  // devices take kSeenAt, not the caller's seenAt, so changing seenAt alters online devices only.
  const std::string offlineSeen =
      moved > 0 ? fmt::format("2024-04-{:02}T08:00:00Z", 30 - moved % 28) : std::string(kSeenAt);
  // The mesh address splits i at 250 to keep the last octet in range and the addresses distinct:
  // device 999 gets 100.64.3.249. The user it is shared with is taken modulo kSocial, so device
  // 200 is shared with user 0 again.
  return DeviceJson{}
      .id(fmt::format("dev-{:05}", i))
      .name(fmt::format("device-{}", i))
      .fqdn(fmt::format("device-{}.ann.pruvel", i))
      .os(i % 3 == 0 ? "windows" : "linux")
      .osVersion("11 23H2")
      .kind(i % 2 ? "desktop" : "phone")
      .meshIp(fmt::format("100.64.{}.{}", i / 250, i % 250))
      .approved()
      .online(online)
      .lastSeenAt(online ? std::string(seenAt) : offlineSeen)
      .alwaysOn(false)
      .endpoint("203.0.113.7:41641")
      .keyExpiresAt("2025-01-01T00:00:00Z")
      .connection(connection)
      .exitNode(i % 5 == 0)
      .subnetRouter(false)
      .routes(json::array({"192.168.1.0/24"}))
      .gameHost(false)
      .exitAllowLan(false)
      .exitNodeCapable()
      .subnetRouterCapable()
      .lanDeviceCount(2)
      .trafficToday(123456789, 98765432)
      .sharedWith(json::array({user(i % kSocial)}))
      .shareSummary(1, 2)
      .shareKinds(json::array({"device"}))
      .owner(user(0))
      .nodeKey("nodekey:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")
      .location("Berlin");
}

json detail(int i, const char* seenAt, int moved) {
  const std::string id = fmt::format("dev-{:05}", i);
  const std::string name = fmt::format("device-{}", i);
  json lans = json::array();
  // Two entries, to agree with the lanDeviceCount that device() states.
  for (int k = 0; k < 2; ++k) {
    lans.push_back(LanDeviceJson{}
                       .ip(fmt::format("192.168.1.{}", 10 + k))
                       .name("printer")
                       .kind("smart_home")
                       .mac("aa:bb:cc:dd:ee:ff")
                       .smartHome()
                       .lastSeenAt("2024-05-01T08:00:00Z"));
  }
  const json ports = json::array({PortRuleJson{}.proto("tcp").from(22).to(22),
                                  PortRuleJson{}.proto("udp").from(27015).to(27030).label("game")});
  // Starting from device() with the same arguments keeps a detail in step with its row in the
  // list. update() then adds the further top-level keys, replacing the value of a key present in
  // both.
  json d = device(i, seenAt, moved);
  d.update(json(DeviceJson{}
                    .lanDevices(std::move(lans))
                    .shares(json::array({ShareJson{}
                                             .id(fmt::format("share-{}", i))
                                             .kind("device")
                                             .owner(user(0))
                                             .recipient(user(i % kSocial))
                                             .device(DeviceRefJson{}.id(id).name(name))
                                             .ports(ports)
                                             .status("active")
                                             .expiresAt("2024-06-01T00:00:00+02:00")
                                             .createdAt("2024-05-01T00:00:00Z")}))
                    .exitUsage(json::array({ExitUsageJson{}
                                                .shareId("s")
                                                .user(user(i % kSocial))
                                                .device(DeviceRefJson{}.name(name))
                                                .usedBytes(1000)
                                                .usedTodayBytes(10)
                                                .dataCapBytes(5000000000)
                                                .expiresAt(nullptr)
                                                .activeNow()}))));
  return d;
}

// For i below kSocial, member 0 is user(i), who is also the owner and the host; the other three
// are the next users, wrapping at the end, so room 199 holds users 199, 0, 1 and 2. A larger i
// would name an owner outside the members.
json room(int i) {
  json ids = json::array();
  json members = json::array();
  json rows = json::array();
  for (int m = 0; m < 4; ++m) {
    ids.push_back(fmt::format("user-{:04}", (i + m) % kSocial));
    members.push_back({{"user", user((i + m) % kSocial)},
                       {"device", {{"name", "desk"}}},
                       {"state", "ready"},
                       {"is_host", m == 0}});
    json row = json::array();
    // Four cells in each of four rows, one row and column per member, in the order of ids. The
    // ping depends on the column alone, from 10 to 13 ms.
    for (int n = 0; n < 4; ++n) row.push_back({{"rtt_ms", 10 + n}, {"path", "direct"}});
    rows.push_back(std::move(row));
  }
  return {{"id", fmt::format("room-{}", i)},
          {"name", "Friday night"},
          {"game",
           {{"id", "quake"},
            {"name", "Quake III Arena"},
            {"short_name", "Quake 3"},
            {"abbr", "Q3"},
            {"ports", json::array({{{"proto", "udp"}, {"from", 27960}}})},
            {"lan_broadcast", false},
            {"topology", "host"},
            {"color", {{"bg", "#101010"}, {"fg", "#F0F0F0"}}}}},
          {"owner", user(i)},
          {"host", {{"device_id", "dev-00001"}, {"device_name", "desk"}, {"user", user(i)}}},
          {"server_address", "100.64.0.2:27960"},
          {"lan_emulation", true},
          {"created_at", "2024-05-01T20:00:00Z"},
          {"members", members},
          {"ping_matrix", {{"user_ids", ids}, {"rows", rows}}},
          {"stats", {{"jitter_ms", 1.5}, {"loss_pct", 0.2}}},
          {"best_host",
           {{"user", user(i)},
            {"device_id", "dev-00001"},
            {"device_name", "desk"},
            {"max_rtt_ms", 31}}},
          {"status", "open"}};
}

Account makeAccount(const AccountSize& size) {
  Account a;
  // An explicit array, because a default json is null: with no devices the body is "[]" and not
  // "null". The lists below do the same.
  json devices = json::array();
  for (int i = 0; i < size.devices; ++i) devices.push_back(device(i, size.seenAt, size.moved));
  a.devices = devices.dump();
  for (int k = 0; k < size.details; ++k) {
    // With 50 details and a step of 7 the last one is device 343. Nothing checks this against
    // size.devices, so the caller must keep (details - 1) * detailStep below it for each detail to
    // have a row. A step of 0 would write the same key over and over.
    const int i = k * size.detailStep;
    a.details[QString::fromStdString(fmt::format("dev-{:05}", i))] =
        detail(i, size.seenAt, size.moved).dump();
  }

  json friends = json::array();
  for (int i = 0; i < size.friends; ++i) {
    friends.push_back(FriendJson{}
                          .user(user(i))
                          .online(i % 2 == 0)
                          .lastSeenAt("2024-05-01T08:00:00Z")
                          .deviceCount(3)
                          .since("2023-01-01T00:00:00Z")
                          .playing(FriendPlayingJson{}
                                       .gameName("Quake")
                                       .roomId("room-1")
                                       .roomName("Fri")
                                       .members(4)
                                       .joinable()
                                       .inMyRoom(false)));
  }
  json mine = json::array();
  json theirs = json::array();
  for (int i = 0; i < size.rooms; ++i)
    (size.friendsRooms && i % 2 ? theirs : mine).push_back(room(i));
  json notes = json::array();
  for (int i = 0; i < size.notifications; ++i) {
    notes.push_back({{"id", fmt::format("note-{}", i)},
                     {"kind", "share_bundle"},
                     {"title", "New share"},
                     {"body", "Fred shared 2 devices with you"},
                     {"data", {{"count", 2}, {"from", user(i % kSocial)}}},
                     {"read", i % 3 == 0},
                     {"created_at", "2024-05-01T08:00:00Z"}});
  }
  a.friends = friends.dump();
  a.rooms = json{{"mine", mine}, {"friends", theirs}}.dump();
  // The unread figure is a constant and does not follow the number of notes or their read flags.
  a.notifications = json{{"notifications", notes}, {"unread", 12}}.dump();

  // Summed only after each body has been serialised. It counts the JSON text, details included,
  // but not the map's keys.
  a.bytes = a.devices.size() + a.friends.size() + a.rooms.size() + a.notifications.size();
  for (const auto& [id, d] : a.details) a.bytes += d.size();
  return a;
}

}  // namespace mw::large_account
