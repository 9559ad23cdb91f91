/*
 * Checks how the shared records are read from server JSON, mostly through tables of literals and
 * expected values. A missing field or one of the wrong type never fails the whole record here: it
 * becomes a default, an empty text or an unset optional. Other tests pin which fields count for
 * equality and hashing, and the exact text a port rule writes. The J helper turns a literal into
 * JSON, which then goes through fromJson.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/models/auth_key.h"
#include "core/models/auth_result.h"
#include "core/models/connection.h"
#include "core/models/me_result.h"
#include "core/models/port_rule.h"
#include "core/models/server_info.h"
#include "core/models/user.h"
#include "core/models/user_summary.h"
#include "json_literal.h"

using nlohmann::json;

using mwtest::J;

// The blank test looks at trimmed text, but the text itself is returned untrimmed, so " Ann "
// keeps its spaces. A display name that isn't a string is replaced by the username already in
// displayName(), while a blank one is replaced only in name().
TEST(UserSummary, NameFallsBackToUsernameWhenDisplayNameIsBlank) {
  struct Case {
    const char* json;
    const char* displayName;
    const char* name;
  } cases[] = {
      {R"({"username": "u1", "display_name": "Ann"})", "Ann", "Ann"},
      {R"({"username": "u1", "display_name": " Ann "})", " Ann ", " Ann "},
      {R"({"username": "u1", "display_name": "   "})", "   ", "u1"},
      {R"({"username": "u1", "display_name": 42})", "u1", "u1"},
      {R"({"username": "u1"})", "u1", "u1"},
      {R"({"username": 5, "display_name": null})", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto u = UserSummary::fromJson(J(c.json));
    EXPECT_EQ(u.displayName(), QString::fromUtf8(c.displayName));
    EXPECT_EQ(u.name(), QString::fromUtf8(c.name));
  }
}

// Fractions are cut towards zero before masking: -2.9 becomes -2, whose low three bits are 6.
// Likewise 13 is binary 1101 and gives 5. Values outside the signed 64-bit range give 0, so the
// largest unsigned number isn't masked to 7.
TEST(UserSummary, AvatarKeepsTheLowThreeBits) {
  struct Case {
    json value;
    int avatar;
  } cases[] = {
      {json(5), 5},
      {json(13), 5},
      {json(-1), 7},
      {json(-8), 0},
      {json("3"), 0},
      {json(2.9), 2},
      {json(-2.9), 6},
      {json(1e300), 0},
      {json(nullptr), 0},
      {J("18446744073709551615"), 0},
      {J("9223372036854775807"), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(UserSummary::fromJson(json{{"avatar", c.value}}).avatar(), c.avatar);
    EXPECT_EQ(User::fromJson(json{{"avatar", c.value}}).avatar(), c.avatar);
  }
  // The constructor masks too: the low three bits of -3 are 101, which is 5.
  EXPECT_EQ(UserSummary(QStringLiteral("a"), QString(), QString(), -3).avatar(), 5);
}

TEST(UserSummary, EqualityAndHashFollowTheIdOnly) {
  const auto a = UserSummary::fromJson(J(R"({"id": "x", "username": "one", "avatar": 1})"));
  const auto b = UserSummary::fromJson(J(R"({"id": "x", "username": "two", "avatar": 2})"));
  const auto c = UserSummary::fromJson(J(R"({"id": "y", "username": "one", "avatar": 1})"));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // a and b share an id and collapse into one element, which needs the hash to agree with
  // equality.
  EXPECT_EQ(QSet<UserSummary>({a, b, c}).size(), 2);
  EXPECT_EQ(std::hash<UserSummary>()(a), std::hash<UserSummary>()(b));
}

TEST(User, ReadsTheAccountWithItsDefaults) {
  const auto full = User::fromJson(J(R"({
      "id": "u", "username": "ann", "display_name": "Ann", "avatar": 9, "email": "a@x",
      "role": "admin", "has_password": false, "google_email": "a@gmail",
      "totp_enabled": true, "locale": "ar", "created_at": "2024-01-01T00:00:00Z"})"));
  EXPECT_EQ(full.role(), UserRole::admin);
  EXPECT_FALSE(full.hasPassword());
  EXPECT_EQ(full.googleEmail(), QStringLiteral("a@gmail"));
  EXPECT_EQ(full.summary().id(), QStringLiteral("u"));
  // 9 is binary 1001, so 1 remains.
  EXPECT_EQ(full.summary().avatar(), 1);
  EXPECT_EQ(full.name(), QStringLiteral("Ann"));

  // Owner is not a known role and falls back to member, the less privileged of the two roles seen
  // here. A missing has_password counts as true.
  const auto empty = User::fromJson(J(R"({"role": "Owner", "google_email": 3})"));
  EXPECT_EQ(empty.role(), UserRole::member);
  EXPECT_TRUE(empty.hasPassword());
  EXPECT_EQ(empty.googleEmail(), std::nullopt);
  EXPECT_EQ(empty.email(), QString());

  const auto me = MeResult::fromJson(J(R"({"user": {"id": "u"}, "stats": {"devices": 3}})"));
  EXPECT_EQ(me.user().id(), QStringLiteral("u"));
  // A user that isn't an object reads as an empty user.
  EXPECT_EQ(MeResult::fromJson(J(R"({"user": "u"})")).user().id(), QString());
  EXPECT_EQ(AuthResult::fromJson(J(R"({"token": "t", "user": {}})")).token(), QStringLiteral("t"));
  EXPECT_EQ(AuthResult::fromJson(J(R"({"token": 1})")).token(), QString());
}

TEST(ServerInfo, DefaultsAndGoogle) {
  const auto empty = ServerInfo::fromJson(J("{}"));
  EXPECT_EQ(empty.name(), QStringLiteral("Marrowin"));
  EXPECT_EQ(empty.registration(), QStringLiteral("open"));
  EXPECT_EQ(empty.magicSuffix(), QStringLiteral("pruvel"));
  EXPECT_TRUE(empty.authProviders().isEmpty());
  EXPECT_FALSE(empty.googleEnabled());
  EXPECT_FALSE(empty.setupRequired());

  // The number among the providers is skipped without losing its neighbours, and "true" as text
  // doesn't count as a boolean.
  const auto info = ServerInfo::fromJson(J(R"({
      "name": "Home", "version": "1.2", "registration": "invite", "mesh_cidr": "100.64.0.0/10",
      "magic_suffix": "mesh", "auth_providers": ["password", 7, "google"],
      "setup_required": "true"})"));
  EXPECT_EQ(info.name(), QStringLiteral("Home"));
  EXPECT_EQ(info.registration(), QStringLiteral("invite"));
  EXPECT_EQ(info.authProviders(),
            (QStringList{QStringLiteral("password"), QStringLiteral("google")}));
  EXPECT_TRUE(info.googleEnabled());
  EXPECT_FALSE(info.setupRequired());
  // Provider names are matched with letter case.
  EXPECT_FALSE(ServerInfo::fromJson(J(R"({"auth_providers": ["Google"]})")).googleEnabled());
}

TEST(AuthKey, KeyAndExpiry) {
  const auto key =
      AuthKey::fromJson(J(R"({"id": 1, "key": "k", "expires_at": "2024-01-01T00:00:00Z"})"));
  EXPECT_EQ(key.key(), QStringLiteral("k"));
  // Stops here if there is no date, because the next line dereferences it.
  ASSERT_TRUE(key.expiresAt());
  EXPECT_EQ(key.expiresAt()->toUTC(), QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
  // A number isn't accepted as a time, not even 0, so the expiry stays unset.
  EXPECT_EQ(AuthKey::fromJson(J(R"({"expires_at": 0})")).expiresAt(), std::nullopt);
}

TEST(Connection, ReadsTypeAndOptionalDetails) {
  const auto c = Connection::fromJson(
      J(R"({"type": "relay", "rtt_ms": 41.7, "relay_region": "fra", "relay_name": 3})"));
  EXPECT_EQ(c.type(), ConnectionType::relay);
  // The fraction is cut off, not rounded to 42.
  EXPECT_EQ(c.rttMs(), 41);
  EXPECT_EQ(c.relayRegion(), QStringLiteral("fra"));
  EXPECT_EQ(c.relayName(), std::nullopt);
  // Type names are matched exactly, so a capital letter makes the type unknown.
  EXPECT_EQ(Connection::fromJson(J(R"({"type": "Direct"})")).type(), ConnectionType::unknown);
}

// A missing or non-numeric end becomes the start, so the text "2" gives 1 to 1, while 80.0 is
// accepted as 80. A protocol that isn't matched exactly becomes tcp. The display shows one number
// when both ends are equal and leaves out the protocol for any.
TEST(PortRule, ReadsLeniently) {
  struct Case {
    const char* json;
    PortProto proto;
    qint64 from;
    qint64 to;
    const char* display;
  } cases[] = {
      {R"({"proto": "udp", "from": 27015, "to": 27030})", PortProto::udp, 27015, 27030,
       "27015\u201327030/udp"},
      {R"({"proto": "tcp", "from": 25565})", PortProto::tcp, 25565, 25565, "25565/tcp"},
      {R"({"proto": "any", "from": 80, "to": 80.0})", PortProto::any, 80, 80, "80"},
      {R"({"proto": "UDP", "from": 1, "to": "2"})", PortProto::tcp, 1, 1, "1/tcp"},
      {R"({})", PortProto::tcp, 0, 0, "0/tcp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto r = PortRule::fromJson(J(c.json));
    EXPECT_EQ(r.proto(), c.proto);
    EXPECT_EQ(r.from(), c.from);
    EXPECT_EQ(r.to(), c.to);
    EXPECT_EQ(r.display(), QString::fromUtf8(c.display));
  }
  EXPECT_EQ(PortRule::fromJson(J(R"({"from": 80, "to": 80.0})")).portText(), QStringLiteral("80"));
}

// The comparison is on the dumped text, so the key order is part of the check; keys sorted by name
// would put "from" first. An absent label is written as null, not left out.
TEST(PortRule, WritesFourKeysInOrder) {
  EXPECT_EQ(PortRule(PortProto::udp, 1000, 1010, QStringLiteral("voice")).toJson().dump(),
            R"({"proto":"udp","from":1000,"to":1010,"label":"voice"})");
  EXPECT_EQ(PortRule(PortProto::any, 22, 22).toJson().dump(),
            R"({"proto":"any","from":22,"to":22,"label":null})");
  const auto read = PortRule::fromJson(J(R"({"proto": "tcp", "from": 5, "to": 6, "label": "x"})"));
  EXPECT_EQ(read.toJson().dump(), R"({"proto":"tcp","from":5,"to":6,"label":"x"})");
}

TEST(PortRule, EqualityIgnoresTheLabel) {
  const PortRule a(PortProto::tcp, 80, 80, QStringLiteral("web"));
  const PortRule b(PortProto::tcp, 80, 80);
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_NE(a, PortRule(PortProto::udp, 80, 80));
  EXPECT_NE(a, PortRule(PortProto::tcp, 80, 81));
  // Only the protocol separates the two remaining elements; b merges with a despite its missing
  // label.
  EXPECT_EQ(QSet<PortRule>({a, b, PortRule(PortProto::udp, 80, 80)}).size(), 2);
}
