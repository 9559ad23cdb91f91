// One refresh of a large account against an in-process repository whose
// answers are parsed from JSON bytes on the calling thread, as the real
// client does, against parsing the same bytes into the same records alone.
// Prints the UI-thread time of the refresh and its ratio to that baseline.
#include <QCoreApplication>

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/local/mock_local_node.h"
#include "core/models/app_notification.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/friend.h"
#include "core/models/json_helpers.h"
#include "core/models/room.h"
#include "core/state/pruvel_store.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kDevices = 1000;
constexpr int kDetails = 50;
constexpr int kSocial = 200;
constexpr int kRooms = 100;
constexpr int kNotifications = 500;

json user(int i) {
  return {{"id", fmt::format("user-{:04}", i)},
          {"username", fmt::format("user{}", i)},
          {"display_name", fmt::format("User Number {}", i)},
          {"avatar", i % 11}};
}

json device(int i) {
  return {
      {"id", fmt::format("dev-{:05}", i)},
      {"name", fmt::format("device-{}", i)},
      {"fqdn", fmt::format("device-{}.ann.pruvel", i)},
      {"os", i % 3 == 0 ? "windows" : "linux"},
      {"os_version", "11 23H2"},
      {"kind", i % 2 ? "desktop" : "phone"},
      {"mesh_ip", fmt::format("100.64.{}.{}", i / 250, i % 250)},
      {"approved", true},
      {"online", i % 4 != 0},
      {"last_seen_at", "2024-05-01T08:00:00.123Z"},
      {"always_on", false},
      {"endpoint", "203.0.113.7:41641"},
      {"key_expires_at", "2025-01-01T00:00:00Z"},
      {"connection",
       {{"type", "relay"}, {"rtt_ms", 23}, {"relay_region", "fra"}, {"relay_name", "fra-1"}}},
      {"roles",
       {{"exit_node", i % 5 == 0},
        {"subnet_router", false},
        {"routes", json::array({"192.168.1.0/24"})},
        {"game_host", false},
        {"exit_allow_lan", false}}},
      {"capabilities", {{"exit_node", true}, {"subnet_router", true}}},
      {"lan_device_count", 2},
      {"traffic_today", {{"rx_bytes", 123456789}, {"tx_bytes", 98765432}}},
      {"shared_with", json::array({user(i % kSocial)})},
      {"share_summary", {{"friends", 1}, {"ports", 2}, {"kinds", json::array({"device"})}}},
      {"owner", user(0)},
      {"node_key", "nodekey:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
      {"location", "Berlin"},
  };
}

json detail(int i) {
  json d = device(i);
  d["lan_devices"] = json::array();
  for (int k = 0; k < 2; ++k) {
    d["lan_devices"].push_back({{"ip", fmt::format("192.168.1.{}", 10 + k)},
                                {"name", "printer"},
                                {"kind", "smart_home"},
                                {"mac", "aa:bb:cc:dd:ee:ff"},
                                {"smart_home", true},
                                {"last_seen_at", "2024-05-01T08:00:00Z"}});
  }
  d["shares"] = json::array(
      {{{"id", fmt::format("share-{}", i)},
        {"kind", "device"},
        {"owner", user(0)},
        {"recipient", user(i % kSocial)},
        {"device", {{"id", d["id"]}, {"name", d["name"]}}},
        {"ports",
         json::array({{{"proto", "tcp"}, {"from", 22}, {"to", 22}},
                      {{"proto", "udp"}, {"from", 27015}, {"to", 27030}, {"label", "game"}}})},
        {"status", "active"},
        {"expires_at", "2024-06-01T00:00:00+02:00"},
        {"created_at", "2024-05-01T00:00:00Z"}}});
  d["exit_usage"] = json::array({{{"share_id", "s"},
                                  {"user", user(i % kSocial)},
                                  {"device", {{"name", d["name"]}}},
                                  {"used_bytes", 1000},
                                  {"used_today_bytes", 10},
                                  {"data_cap_bytes", 5000000000},
                                  {"expires_at", nullptr},
                                  {"active_now", true}}});
  return d;
}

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

struct Account {
  std::string devices;
  std::map<QString, std::string> details;
  std::string friends;
  std::string rooms;
  std::string notifications;
  std::size_t bytes = 0;
};

Account makeAccount() {
  Account a;
  json devices = json::array();
  for (int i = 0; i < kDevices; ++i) devices.push_back(device(i));
  a.devices = devices.dump();
  for (int i = 0; i < kDetails; ++i)
    a.details[QString::fromStdString(fmt::format("dev-{:05}", i * 7))] = detail(i * 7).dump();

  json friends = json::array();
  for (int i = 0; i < kSocial; ++i) {
    friends.push_back({{"user", user(i)},
                       {"online", i % 2 == 0},
                       {"last_seen_at", "2024-05-01T08:00:00Z"},
                       {"device_count", 3},
                       {"since", "2023-01-01T00:00:00Z"},
                       {"playing",
                        {{"game_name", "Quake"},
                         {"room_id", "room-1"},
                         {"room_name", "Fri"},
                         {"members", 4},
                         {"joinable", true},
                         {"in_my_room", false}}}});
  }
  json mine = json::array();
  json theirs = json::array();
  for (int i = 0; i < kRooms; ++i) (i % 2 ? theirs : mine).push_back(room(i));
  json notes = json::array();
  for (int i = 0; i < kNotifications; ++i) {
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
  a.notifications = json{{"notifications", notes}, {"unread", 12}}.dump();

  a.bytes = a.devices.size() + a.friends.size() + a.rooms.size() + a.notifications.size();
  for (const auto& [id, d] : a.details) a.bytes += d.size();
  return a;
}

QList<Device> readDevices(const Account& a) {
  return asList(json::parse(a.devices), &Device::fromJson);
}
DeviceDetail readDetail(const Account& a, const QString& id) {
  return DeviceDetail::fromJson(asJson(json::parse(a.details.at(id))));
}
QList<Friend> readFriends(const Account& a) {
  return asList(json::parse(a.friends), &Friend::fromJson);
}
Rooms readRooms(const Account& a) {
  return Rooms::fromJson(asJson(json::parse(a.rooms)));
}
NotificationsResult readNotifications(const Account& a) {
  return NotificationsResult::fromJson(asJson(json::parse(a.notifications)));
}

// Answers the large loads by parsing the account's bytes when called; the
// rest are empty records.
class AccountRepository : public FakePruvelRepository {
 public:
  explicit AccountRepository(const Account& account) : a_(account) {}

  QCoro::Task<QList<Device>> devices(std::optional<QString>) override {
    ++parsed;
    co_return readDevices(a_);
  }
  QCoro::Task<DeviceDetail> device(QString id, std::optional<QString>) override {
    ++parsed;
    co_return readDetail(a_, id);
  }
  QCoro::Task<QList<Friend>> friends() override {
    ++parsed;
    co_return readFriends(a_);
  }
  QCoro::Task<Rooms> rooms(std::optional<QString>) override {
    ++parsed;
    co_return readRooms(a_);
  }
  QCoro::Task<NotificationsResult> notifications() override {
    ++parsed;
    co_return readNotifications(a_);
  }

  int parsed = 0;

 private:
  const Account& a_;
};

volatile std::size_t sink = 0;

void parseOnly(const Account& a) {
  std::size_t n = readDevices(a).size();
  for (const auto& [id, bytes] : a.details) n += readDetail(a, id).shares().size();
  n += readFriends(a).size();
  n += readRooms(a).mine().size();
  n += readNotifications(a).notifications().size();
  sink = sink + n;
}

template <typename F>
double seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const Account account = makeAccount();
  fmt::print(
      "account: {} devices, {} cached details, {} friends, {} rooms, {} notifications, "
      "{:.1f} MB\n",
      kDevices, kDetails, kSocial, kRooms, kNotifications, account.bytes / 1e6);

  auto repository = std::make_shared<AccountRepository>(account);
  PruvelStore store(std::make_unique<MockLocalNode>(), std::chrono::milliseconds(0), repository,
                    repository->serverLabel(),
                    SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                    [] { return std::optional<QString>(QStringLiteral("device-3")); });

  // The repository answers at once, so each refresh runs to its end inside
  // the call: all of it is UI-thread time.
  auto first = store.refresh();
  for (const auto& [id, bytes] : account.details) auto loaded = store.loadDetail(id);
  if (store.devices().size() != kDevices ||
      store.notifications().notifications().size() != kNotifications) {
    fmt::print("the store did not load the account\n");
    return 1;
  }

  constexpr int kRounds = 7;
  double refresh = 1e9, parse = 1e9;
  for (int i = 0; i < kRounds; ++i) {
    repository->calls.clear();
    repository->parsed = 0;
    refresh = std::min(refresh, seconds([&] { auto done = store.refresh(); }));
    const auto calls = repository->calls.size() + repository->parsed;
    if (calls != 14 + kDetails || store.refreshing()) {
      fmt::print("unexpected refresh: {} calls\n", calls);
      return 1;
    }
    parse = std::min(parse, seconds([&] { parseOnly(account); }));
  }
  fmt::print("bare record parsing:         {:8.2f} ms per refresh\n", parse * 1e3);
  fmt::print("refresh on the UI thread:    {:8.2f} ms per refresh (applying: {:.2f} ms)\n",
             refresh * 1e3, (refresh - parse) * 1e3);
  fmt::print("ratio: {:.2f}x (target <= 2.00x)\n", refresh / parse);
  return 0;
}
