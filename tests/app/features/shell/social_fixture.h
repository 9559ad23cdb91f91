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
#include "shell_fixture.h"

namespace socialfixture {

using nlohmann::json;

inline json person(const char* id, const char* user, const char* name, int avatar) {
  return {{"id", id}, {"username", user}, {"display_name", name}, {"avatar", avatar}};
}

template <typename Repo>
void answer(Repo& repo) {
  const json maya = person("u1", "maya", "Maya Haddad", 2);
  const json omar = person("u2", "omar.k", "Omar", 5);
  const json lin = person("u3", "lin", "Lin Zhou", 1);
  const json sam = person("u4", "sam", "", 6);
  const json me = shellfixture::me();
  repo.answer(
      QStringLiteral("friends"),
      shellfixture::listOf<Friend>(
          json::array(
              {{{"user", lin},
                {"online", false},
                {"last_seen_at", "2026-12-15T09:00:00Z"},
                {"playing", {{"game_name", "Valheim"}, {"room_id", "r9"}, {"joinable", true}}}},
               {{"user", maya},
                {"online", true},
                {"device_count", 3},
                {"playing",
                 {{"game_name", "Minecraft: Java Edition"},
                  {"room_id", "r7"},
                  {"room_name", "Creepers"},
                  {"members", 3},
                  {"joinable", true}}}},
               {{"user", omar}, {"online", true}, {"device_count", 1}},
               {{"user", sam},
                {"online", true},
                {"playing",
                 {{"game_name", "Valheim"},
                  {"room_id", "r0"},
                  {"room_name", "Room 0"},
                  {"members", 2},
                  {"in_my_room", true}}}}}),
          &Friend::fromJson));
  repo.answer(QStringLiteral("friendRequests"),
              FriendRequests::fromJson(
                  {{"incoming",
                    {{{"id", "q1"},
                      {"from", person("u5", "noor", "Noor", 3)},
                      {"created_at", "2026-12-15T11:30:00Z"}}}},
                   {"outgoing", {{{"id", "q2"}, {"to", person("u6", "alex", "Alex", 4)}}}}}));
  const json nas = {{"id", "d2"}, {"name", "nas"}};
  repo.answer(
      QStringLiteral("shares:outgoing"),
      shellfixture::listOf<Share>(
          json::array(
              {{{"id", "s1"},
                {"kind", "device"},
                {"owner", me},
                {"recipient", maya},
                {"device", nas},
                {"status", "active"},
                {"ports",
                 {{{"proto", "tcp"}, {"from", 22}, {"to", 22}},
                  {{"proto", "tcp"}, {"from", 3389}, {"to", 3389}}}}},
               {{"id", "s2"},
                {"kind", "exit_node"},
                {"owner", me},
                {"recipient", omar},
                {"device", {{"id", "d0"}, {"name", "pc"}}},
                {"status", "pending"},
                {"exit", {{"used_bytes", 0}, {"data_cap_bytes", 25000000000}}}},
               {{"id", "s3"},
                {"kind", "subnet"},
                {"owner", me},
                {"recipient", maya},
                {"device", nas},
                {"status", "active"},
                {"lan",
                 {{"ip", "192.168.1.40"}, {"name", "Printer"}, {"virtual_ip", "10.77.1.40"}}}}}),
          &Share::fromJson));
  repo.answer(
      QStringLiteral("shares:incoming"),
      shellfixture::listOf<Share>(json::array({{{"id", "i1"},
                                                {"kind", "device"},
                                                {"owner", lin},
                                                {"recipient", me},
                                                {"device", {{"id", "x1"}, {"name", "lin-desktop"}}},
                                                {"status", "active"}}}),
                                  &Share::fromJson));
  repo.answer(QStringLiteral("bundles"),
              shellfixture::listOf<ShareBundle>(
                  json::array({{{"id", "b1"},
                                {"owner", omar},
                                {"created_at", "2026-12-15T10:00:00Z"},
                                {"shares",
                                 {{{"id", "o1"},
                                   {"kind", "device"},
                                   {"device", {{"id", "y1"}, {"name", "omar-pc"}}}},
                                  {{"id", "o2"},
                                   {"kind", "exit_node"},
                                   {"device", {{"id", "y1"}, {"name", "omar-pc"}}}}}}}}),
                  &ShareBundle::fromJson));
  repo.answer(QStringLiteral("dns"),
              DnsState::fromJson(
                  {{"config",
                    {{"magic_dns", true},
                     {"nameservers", {"1.1.1.1", "9.9.9.9"}},
                     {"search_domains", {"home.arpa"}},
                     {"split", {{{"domain", "corp.example"}, {"nameservers", {"10.0.0.53"}}}}}}},
                   {"backup_available", true}}));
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
