/*
 * Builds JSON records in memory, parses them with the models' own fromJson functions and hands the
 * results to a repository under one string key per load. answer() drives it: the fields of Counts
 * set how often its loops run, and the small builders supply the pieces. Ids come from the loop
 * index and some records refer to others by id, so the two must stay in step.
 */
#pragma once

// The signed-in data the shell tests and review shots run against: the
// signed-in user and a dozen-odd records of every kind the sidebar counts,
// as the server sends them, answered by the fake repository.

#include <nlohmann/json.hpp>

#include <QString>

#include "core/models/app_notification.h"
#include "core/models/device.h"
#include "core/models/dns_suggestion.h"
#include "core/models/friend.h"
#include "core/models/me_result.h"
#include "core/models/room.h"
#include "core/models/share_bundle.h"
#include "core/models/user.h"
#include "records/device_json.h"
#include "records/friend_json.h"
#include "records/user_json.h"
#include "state/fake_pruvel_repository.h"

namespace shellfixture {

using nlohmann::json;

// Each field has a default, so a caller can change one number and keep the rest.
struct Counts {
  int devices = 4;
  int friendsOnline = 2;
  int friendsOffline = 1;
  int pendingBundles = 1;
  int myRooms = 2;
  int dnsSuggestions = 1;
  int unread = 3;
};

inline json device(int i, const char* name, const char* ip, bool online) {
  return DeviceJson{}
      .id("d" + std::to_string(i))
      .name(name)
      .fqdn(std::string(name) + ".mesh.test")
      .os("windows")
      .kind("desktop")
      .meshIp(ip)
      .approved()
      .online(online);
}

// The signed-in user, as GET /me sends it.
inline json me() {
  return {{"id", "me"},
          {"username", "dana"},
          {"display_name", "Dana Rahimi"},
          {"email", "dana@demo.marrowin.test"},
          {"role", "owner"},
          {"avatar", 3},
          {"has_password", true}};
}

template <typename T, typename Read>
QList<T> listOf(const json& items, Read read) {
  // T appears only in the return type, so callers must name it, while the reader is deduced. Order
  // is kept, and an empty array gives an empty list.
  QList<T> out;
  for (const auto& item : items) out << read(item);
  return out;
}

// Answers every refresh load; `pc` is the host name that makes the first
// device this PC (empty: no this-device).
template <typename Repo>
void answer(Repo& repo, Counts c = {}) {
  repo.answer(QStringLiteral("me"), MeResult::fromJson({{"user", me()}}));
  static const char* const names[] = {"pc",      "studio-mac", "nas",      "pixel-8",
                                      "tv-room", "pi-garage",  "laptop-2", "deck"};
  // Addresses as long as the mesh gives them.
  static const char* const ips[] = {"100.101.0.2",    "100.101.255.254", "100.101.12.40",
                                    "100.101.128.7",  "100.101.64.211",  "100.101.3.9",
                                    "100.101.200.16", "100.101.99.254"};
  json devices = json::array();
  for (int i = 0; i < c.devices; ++i) {
    // The tables hold eight entries. Past them the name wraps round and the address is built: i =
    // 8 is pc again, at 100.101.1.9. The local string keeps c_str() valid through the call below.
    const std::string ip = i < 8 ? ips[i] : "100.101.1." + std::to_string(i + 1);
    // Every third device is offline: of the default four, only d2.
    devices.push_back(device(i, names[i % 8], ip.c_str(), i % 3 != 2));
  }
  repo.answer(QStringLiteral("devices"), listOf<Device>(devices, &Device::fromJson));

  json friends = json::array();
  // Online friends come first: by default u0 and u1 are online and u2 is not.
  for (int i = 0; i < c.friendsOnline + c.friendsOffline; ++i) {
    friends.push_back(FriendJson{}
                          .user(UserJson{}
                                    .id("u" + std::to_string(i))
                                    .username("friend" + std::to_string(i))
                                    .displayName("Friend " + std::to_string(i)))
                          .online(i < c.friendsOnline)
                          .deviceCount(2));
  }
  repo.answer(QStringLiteral("friends"), listOf<Friend>(friends, &Friend::fromJson));

  json bundles = json::array();
  for (int i = 0; i < c.pendingBundles; ++i)
    bundles.push_back({{"id", "b" + std::to_string(i)}, {"owner", {{"id", "u0"}}}});
  repo.answer(QStringLiteral("bundles"), listOf<ShareBundle>(bundles, &ShareBundle::fromJson));

  // Starts as an empty array because a default json is null, which is what a count of 0 would
  // otherwise pass on.
  json mine = json::array();
  for (int i = 0; i < c.myRooms; ++i)
    mine.push_back({{"id", "r" + std::to_string(i)}, {"name", "Room " + std::to_string(i)}});
  // The friend's room rf is there whatever the counts say; myRooms sets only the list under mine.
  repo.answer(QStringLiteral("rooms"),
              Rooms::fromJson({{"mine", mine}, {"friends", json::array({{{"id", "rf"}}})}}));

  json suggestions = json::array();
  for (int i = 0; i < c.dnsSuggestions; ++i)
    suggestions.push_back({{"id", "s" + std::to_string(i)}, {"from", {{"id", "u1"}}}});
  repo.answer(QStringLiteral("dnsSuggestions"),
              listOf<DnsSuggestion>(suggestions, &DnsSuggestion::fromJson));

  json notifications = json::array();
  // One row more than unread, so the list ends with a read one even at 0: with 3, n0 to n2 are
  // unread and n3 is read. The total sent below must agree with these rows.
  for (int i = 0; i < c.unread + 1; ++i) {
    notifications.push_back({{"id", "n" + std::to_string(i)},
                             {"kind", "friend_request"},
                             {"title", "Friend request"},
                             {"read", i >= c.unread},
                             {"created_at", "2026-12-15T10:00:00Z"}});
  }
  repo.answer(
      QStringLiteral("notifications"),
      NotificationsResult::fromJson({{"notifications", notifications}, {"unread", c.unread}}));
}

}  // namespace shellfixture
