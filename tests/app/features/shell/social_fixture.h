/*
 * Builds sample people and devices as JSON, runs each answer through the matching model's own
 * fromJson, and stores the result in a repository under a string key such as "friends" or
 * "shares:outgoing". People and shared devices are made once at the top of answer and reused, so
 * ids agree between the answers: u1 is a friend, the recipient of s1 and s3, and the sender of g1.
 * Change an id in that one place.
 */
#pragma once

// Friends, requests, shares and DNS settings for the review shots of the
// friends, shares, DNS and phone home pages, on top of shellfixture.

#include <nlohmann/json.hpp>

#include <QString>

#include "core/models/dns_state.h"
#include "core/models/dns_suggestion.h"
#include "core/models/friend.h"
#include "core/models/friend_request.h"
#include "core/models/share.h"
#include "core/models/share_bundle.h"
#include "records/device_ref_json.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "records/port_rule_json.h"
#include "records/share_exit_json.h"
#include "records/share_json.h"
#include "records/share_lan_json.h"
#include "records/user_json.h"
#include "shell_fixture.h"

namespace socialfixture {

using nlohmann::json;

// Makes the user object that friends, requests, shares and suggestions embed. An empty name is a
// valid case and stands for somebody without a display name.
inline json person(const char* id, const char* user, const char* name, int avatar) {
  return UserJson{}.id(id).username(user).displayName(name).avatar(avatar);
}

// Repo needs an answer method that takes a QString key and several value types: lists of models as
// well as single FriendRequests and DnsState values. That calls for a template or a set of
// overloads.
template <typename Repo>
void answer(Repo& repo) {
  const json maya = person("u1", "maya", "Maya Haddad", 2);
  const json omar = person("u2", "omar.k", "Omar", 5);
  const json lin = person("u3", "lin", "Lin Zhou", 1);
  // The only person here with an empty display name, which leaves the username to identify them.
  const json sam = person("u4", "sam", "", 6);
  const json me = shellfixture::me();
  // The four friends cover different states: lin is offline but still has a game entry, maya is in
  // a named joinable room, omar is online without a game, and sam is in the user's own room. The
  // offline friend comes first, so an order with online friends on top cannot come from this data.
  repo.answer(QStringLiteral("friends"),
              shellfixture::listOf<Friend>(
                  json::array({
                      FriendJson{}
                          .user(lin)
                          .online(false)
                          .lastSeenAt("2026-12-15T09:00:00Z")
                          .playing(FriendPlayingJson{}.gameName("Valheim").roomId("r9").joinable()),
                      FriendJson{}.user(maya).online().deviceCount(3).playing(
                          FriendPlayingJson{}
                              .gameName("Minecraft: Java Edition")
                              .roomId("r7")
                              .roomName("Creepers")
                              .members(3)
                              .joinable()),
                      FriendJson{}.user(omar).online().deviceCount(1),
                      FriendJson{}.user(sam).online().playing(FriendPlayingJson{}
                                                                  .gameName("Valheim")
                                                                  .roomId("r0")
                                                                  .roomName("Room 0")
                                                                  .members(2)
                                                                  .inMyRoom()),
                  }),
                  &Friend::fromJson));
  // In nlohmann brace lists, a list made up solely of pairs that start with a string becomes an
  // object, and other non-empty lists become arrays. The extra pair of braces around each request
  // therefore makes a one-element array; without it, "incoming" would hold a bare object.
  repo.answer(QStringLiteral("friendRequests"),
              FriendRequests::fromJson(
                  {{"incoming",
                    {{{"id", "q1"},
                      {"from", person("u5", "noor", "Noor", 3)},
                      {"created_at", "2026-12-15T11:30:00Z"}}}},
                   {"outgoing", {{{"id", "q2"}, {"to", person("u6", "alex", "Alex", 4)}}}}}));
  const json nas = DeviceRefJson{}.id("d2").name("nas");
  // One share of each kind, with the detail that goes with it: ports for device, a data cap for
  // exit_node, a LAN address for subnet. The port rules have equal from and to, so each covers a
  // single port. The cap of 25000000000 bytes does not fit in 32 bits.
  repo.answer(
      QStringLiteral("shares:outgoing"),
      shellfixture::listOf<Share>(
          json::array({
              ShareJson{}
                  .id("s1")
                  .kind("device")
                  .owner(me)
                  .recipient(maya)
                  .device(nas)
                  .status("active")
                  .ports(json::array({PortRuleJson{}.proto("tcp").from(22).to(22),
                                      PortRuleJson{}.proto("tcp").from(3389).to(3389)})),
              ShareJson{}
                  .id("s2")
                  .kind("exit_node")
                  .owner(me)
                  .recipient(omar)
                  .device(DeviceRefJson{}.id("d0").name("pc"))
                  .status("pending")
                  .exit(ShareExitJson{}.usedBytes(0).dataCapBytes(25000000000)),
              ShareJson{}
                  .id("s3")
                  .kind("subnet")
                  .owner(me)
                  .recipient(maya)
                  .device(nas)
                  .status("active")
                  .lan(ShareLanJson{}.ip("192.168.1.40").name("Printer").virtualIp("10.77.1.40")),
          }),
          &Share::fromJson));
  // The roles are swapped against the outgoing list: the current user is now the recipient. The
  // share is active although its owner, lin, is offline among the friends.
  repo.answer(QStringLiteral("shares:incoming"),
              shellfixture::listOf<Share>(
                  json::array({ShareJson{}
                                   .id("i1")
                                   .kind("device")
                                   .owner(lin)
                                   .recipient(me)
                                   .device(DeviceRefJson{}.id("x1").name("lin-desktop"))
                                   .status("active")}),
                  &Share::fromJson));
  // The owner stands on the bundle, and the shares inside leave out owner, recipient and status.
  // Both name the same device y1, so only id and kind tell them apart.
  repo.answer(
      QStringLiteral("bundles"),
      shellfixture::listOf<ShareBundle>(
          json::array(
              {{{"id", "b1"},
                {"owner", omar},
                {"created_at", "2026-12-15T10:00:00Z"},
                {"shares", json::array({ShareJson{}.id("o1").kind("device").device(
                                            DeviceRefJson{}.id("y1").name("omar-pc")),
                                        ShareJson{}
                                            .id("o2")
                                            .kind("exit_node")
                                            .device(DeviceRefJson{}.id("y1").name("omar-pc"))})}}}),
          &ShareBundle::fromJson));
  repo.answer(QStringLiteral("dns"),
              DnsState::fromJson(
                  {{"config",
                    {{"magic_dns", true},
                     {"nameservers", {"1.1.1.1", "9.9.9.9"}},
                     {"search_domains", {"home.arpa"}},
                     {"split", {{{"domain", "corp.example"}, {"nameservers", {"10.0.0.53"}}}}}}},
                   {"backup_available", true}}));
  // Each diff entry carries its values as lists of text, even for a switch: magic_dns goes from
  // "on" to "off". The empty before list is spelled json::array() because bare braces would not
  // give an empty array. The before values of nameservers and magic_dns repeat the config answered
  // under "dns", so change them together.
  repo.answer(
      QStringLiteral("dnsSuggestions"),
      shellfixture::listOf<DnsSuggestion>(
          json::array(
              {{{"id", "g1"},
                {"from", maya},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"diff",
                 {{{"field", "nameservers"},
                   {"before", {"1.1.1.1", "9.9.9.9"}},
                   {"after", {"8.8.8.8"}}},
                  {{"field", "magic_dns"}, {"before", {"on"}}, {"after", {"off"}}},
                  {{"field", "search_domains"}, {"before", json::array()}, {"after", {"lan"}}}}}}}),
          &DnsSuggestion::fromJson));
}

}  // namespace socialfixture
