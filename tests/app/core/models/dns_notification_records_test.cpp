/*
 * Checks how DNS settings, DNS suggestions and notifications are read from JSON literals, and how
 * the settings are written back. Elements and members of the wrong type are dropped or replaced by
 * defaults, and unknown enum names map to a fixed fallback. The copying methods `copyWith` and
 * `withRead` are checked on both sides: the copy carries the change and the source keeps its old
 * values. The last test guards the stack against very deeply nested notification data.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/models/app_notification.h"
#include "core/models/dns_config.h"
#include "core/models/dns_state.h"
#include "core/models/dns_suggestion.h"
#include "core/models/json_helpers.h"
#include "json_literal.h"

using nlohmann::json;

using mwtest::J;

// Only a JSON false turns the setting off. The string "false" and null count as absent and leave
// it on.
TEST(DnsConfig, MagicDnsDefaultsToTrue) {
  for (const char* text : {R"({})", R"({"magic_dns": "false"})", R"({"magic_dns": null})"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(DnsConfig::fromJson(J(text)).magicDns());
  }
  EXPECT_FALSE(DnsConfig::fromJson(J(R"({"magic_dns": false})")).magicDns());
  // Writing an empty config still gives all four keys, with the defaults spelled out and the lists
  // as empty arrays.
  EXPECT_EQ(DnsConfig::fromJson(J("{}")).toJson().dump(),
            R"({"magic_dns":true,"nameservers":[],"search_domains":[],"split":[]})");
}

TEST(DnsConfig, RoundTripsAndCopiesWithChanges) {
  const auto config = DnsConfig::fromJson(J(R"({"magic_dns": false,
      "nameservers": ["1.1.1.1", 2], "search_domains": ["lan"],
      "split": [{"domain": "corp", "nameservers": ["10.0.0.1"]}, "x"]})"));
  // The round trip is not byte for byte: the number 2 and the string "x" were dropped on reading
  // and do not come back.
  EXPECT_EQ(config.toJson().dump(),
            R"({"magic_dns":false,"nameservers":["1.1.1.1"],"search_domains":["lan"],)"
            R"("split":[{"domain":"corp","nameservers":["10.0.0.1"]}]})");

  // The arguments are positional, and `std::nullopt` keeps the current value. Here the first keeps
  // false and the second replaces the nameservers.
  const auto changed = config.copyWith(std::nullopt, QStringList{QStringLiteral("9.9.9.9")});
  EXPECT_FALSE(changed.magicDns());
  EXPECT_EQ(changed.nameservers(), QStringList{QStringLiteral("9.9.9.9")});
  EXPECT_EQ(changed.searchDomains(), QStringList{QStringLiteral("lan")});
  ASSERT_EQ(changed.split().size(), 1);
  EXPECT_EQ(changed.split()[0].domain(), QStringLiteral("corp"));
  // The source must keep its own list after the copy was changed.
  EXPECT_EQ(config.nameservers(), QStringList{QStringLiteral("1.1.1.1")});

  // An empty list is a value and clears the search domains, unlike `std::nullopt`, which would
  // keep "lan".
  const auto cleared = config.copyWith(true, std::nullopt, QStringList{});
  EXPECT_TRUE(cleared.magicDns());
  EXPECT_TRUE(cleared.searchDomains().isEmpty());
  EXPECT_EQ(cleared.nameservers(), config.nameservers());

  const auto state = DnsState::fromJson(J(R"({"config": {"magic_dns": false},
                                              "backup_available": true})"));
  EXPECT_FALSE(state.config().magicDns());
  EXPECT_TRUE(state.backupAvailable());
  // A config of the wrong type reads as an empty one, so its defaults apply and the setting is on.
  EXPECT_TRUE(DnsState::fromJson(J(R"({"config": []})")).config().magicDns());
}

// Hyphens and underscores are interchangeable in field names, but case is not ignored:
// "SearchDomains" and the unknown "DNS" both fall back to nameservers.
TEST(DnsSuggestion, DiffFieldsReadLeniently) {
  struct Case {
    const char* field;
    DnsField expected;
  } cases[] = {
      {"search-domains", DnsField::searchDomains},
      {"search_domains", DnsField::searchDomains},
      {"magic_dns", DnsField::magicDns},
      {"split", DnsField::split},
      {"DNS", DnsField::nameservers},
      {"SearchDomains", DnsField::nameservers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The nested braces make a JSON object with one key, not an array of two strings.
    EXPECT_EQ(DnsDiff::fromJson(json{{"field", c.field}}).field(), c.expected);
  }
  const auto s = DnsSuggestion::fromJson(J(R"({"id": "g1", "from": {"id": "f"},
      "created_at": "2024-04-04T04:04:04Z", "config": {}, "status": "applied",
      "diff": [{"field": "nameservers", "before": ["1.1.1.1"], "after": ["8.8.8.8", 1]}, 0]})"));
  EXPECT_EQ(s.from().id(), QStringLiteral("f"));
  // The 0 in the diff list is skipped, as is the 1 in its after list below.
  ASSERT_EQ(s.diff().size(), 1);
  EXPECT_EQ(s.diff()[0].after(), QStringList{QStringLiteral("8.8.8.8")});
}

// Kinds follow the same spelling rule as the DNS fields, with other as the fallback for an unknown
// or upper-case name.
TEST(AppNotification, KindsDataAndSender) {
  struct Case {
    const char* kind;
    NotificationKind expected;
  } kinds[] = {
      {"room_invite", NotificationKind::roomInvite},
      {"room-invite", NotificationKind::roomInvite},
      {"share_bundle", NotificationKind::shareBundle},
      {"cap_reached", NotificationKind::capReached},
      {"dns_suggestion", NotificationKind::dnsSuggestion},
      {"party", NotificationKind::other},
      {"ROOM_INVITE", NotificationKind::other},
  };
  for (const auto& c : kinds) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(AppNotification::fromJson(json{{"kind", c.kind}}).kind(), c.expected);
  }

  const auto n = AppNotification::fromJson(J(R"({"id": "n1", "kind": "share_bundle",
      "title": "New share", "body": "b", "read": false, "created_at": "2024-01-01T00:00:00Z",
      "data": {"count": 3, "from": {"id": "f", "username": "fred"}}})"));
  EXPECT_EQ(member(n.data(), "count"), 3);
  // The sender is taken from the from member inside data; the notification has no such key at its
  // top level.
  ASSERT_TRUE(n.from());
  EXPECT_EQ(n.from()->name(), QStringLiteral("fred"));
  const auto read = n.withRead(true);
  EXPECT_TRUE(read.read());
  EXPECT_FALSE(n.read());
  EXPECT_EQ(read.id(), n.id());
  EXPECT_EQ(read.data(), n.data());
  EXPECT_EQ(read.from(), n.from());

  // Data is an object whatever came in, so callers can look up members without checking its type
  // first. A sender that is not an object gives none.
  for (const char* text : {R"({})", R"({"data": [1]})", R"({"data": {"from": "fred"}})"}) {
    SCOPED_TRACE(text);
    const auto bare = AppNotification::fromJson(J(text));
    EXPECT_TRUE(bare.data().is_object());
    EXPECT_EQ(bare.from(), std::nullopt);
  }
  // The array is replaced by an empty object; its element is not carried over.
  EXPECT_TRUE(AppNotification::fromJson(J(R"({"data": [1]})")).data().empty());

  const auto result = NotificationsResult::fromJson(J(R"({"notifications": [{"id": "a"}, 1],
                                                          "unread": 4})"));
  EXPECT_EQ(result.notifications().size(), 1);
  // The unread count is read from its own key and not counted from the list, which holds one
  // notification here.
  EXPECT_EQ(result.unread(), 4);
}

// One stack frame per level would overflow the stack at this depth. The JSON library's own copy
// constructor recurses that way, so the record must not rely on it for its data.
TEST(AppNotification, DeeplyNestedDataIsKeptAndCopiedWithoutRecursion) {
  constexpr int depth = 200000;
  const std::string text =
      R"({"id": "n", "data": {"deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}}";
  const auto n = AppNotification::fromJson(json::parse(text));
  const QList<AppNotification> copies{n, n.withRead(true)};
  EXPECT_TRUE(copies[1].read());
  // Looking up the top key is enough here and does not walk down the nested arrays.
  EXPECT_TRUE(copies[1].data().contains("deep"));
}
