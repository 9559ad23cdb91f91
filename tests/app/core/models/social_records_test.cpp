/*
 * Feeds JSON to the fromJson readers of the social and room records and checks what comes out when
 * fields are missing, null or of another type. The input is either text parsed by J or a record
 * put together with FriendJson and its companions. An ill-typed field reads like a missing one,
 * and the record around it survives. Lists of records drop elements that are not objects, whereas
 * the ping matrix keeps their places, because its cells are found by position.
 */
#include <gtest/gtest.h>

#include "core/models/exit_nodes.h"
#include "core/models/friend.h"
#include "core/models/friend_request.h"
#include "core/models/game_profile.h"
#include "core/models/ping_matrix.h"
#include "core/models/room.h"
#include "json_literal.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "records/user_json.h"

using nlohmann::json;

using mwtest::J;

TEST(Friend, PlayingIsReadOnlyFromAnObject) {
  // A whole-valued double counts; a text where a flag belongs does not.
  const auto playing = Friend::fromJson(FriendJson{}
                                            .user(UserJson{}.id("f"))
                                            .online()
                                            .deviceCount(2.0)
                                            .since("x")
                                            .playing(FriendPlayingJson{}
                                                         .gameName("Quake")
                                                         .roomId("r")
                                                         .roomName("Fri")
                                                         .members(3)
                                                         .joinable()
                                                         .inMyRoom("yes")));
  EXPECT_EQ(playing.user().id(), QStringLiteral("f"));
  EXPECT_EQ(playing.deviceCount(), 2);
  // The lines below dereference the optional, so an empty one has to stop the test here.
  ASSERT_TRUE(playing.playing());
  EXPECT_EQ(playing.playing()->members(), 3);
  EXPECT_TRUE(playing.playing()->joinable());
  // The ill-typed flag costs only itself: members and joinable of the same record still read.
  EXPECT_FALSE(playing.playing()->inMyRoom());

  // An untouched builder, a text and a null all have to mean that nothing is being played.
  for (const FriendJson& notPlaying :
       {FriendJson{}, FriendJson{}.playing("Quake"), FriendJson{}.playing(nullptr)}) {
    SCOPED_TRACE(notPlaying.ordered().dump());
    EXPECT_EQ(Friend::fromJson(notPlaying).playing().has_value(), false);
  }
}

TEST(FriendRequests, ReadsBothDirections) {
  const auto r = FriendRequests::fromJson(J(R"({
      "incoming": [{"id": "q1", "from": {"id": "a"}, "to": {"id": "me"},
                    "created_at": "2024-02-02T02:02:02Z", "status": "pending"}, 3],
      "outgoing": "none"})"));
  // Two elements go in and one comes out: the 3 is dropped without losing q1 before it.
  ASSERT_EQ(r.incoming().size(), 1);
  EXPECT_EQ(r.incoming()[0].from().id(), QStringLiteral("a"));
  EXPECT_EQ(r.incoming()[0].to().id(), QStringLiteral("me"));
  // Checks only that a time was read, not which one.
  EXPECT_TRUE(r.incoming()[0].createdAt());
  // A text in place of the list gives an empty list, not an error.
  EXPECT_TRUE(r.outgoing().isEmpty());
}

TEST(ExitNodes, ConnectionDefaultsToUnknownAndOwnNodesComeFirst) {
  // The online flag must not leak into the connection, whichever way it is set, and a number is no
  // connection.
  for (const char* text : {R"({"online": true})", R"({"online": false})", R"({"connection": 1})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ExitNode::fromJson(J(text)).connection().type(), ConnectionType::unknown);
  }

  // The id d1 stands in both lists under different names, so a lookup shows which list wins.
  const auto nodes = ExitNodes::fromJson(J(R"({
      "mine": [{"device": {"id": "d1", "name": "own"}, "mine": true,
                "connection": {"type": "self"}}],
      "shared": [{"device": {"id": "d2"}, "owner": {"id": "f"}, "data_cap_bytes": 100,
                  "used_bytes": 7, "location": "Paris", "expires_at": "2024-01-01"},
                 {"device": {"id": "d1", "name": "theirs"}}],
      "using_mine": [{"share_id": "s"}]})"));
  // One own node plus two shared ones: the repeated d1 is not merged, and using_mine does not
  // count.
  EXPECT_EQ(nodes.all().size(), 3);
  EXPECT_EQ(nodes.usingMine().size(), 1);
  // The own node is found before the shared one named "theirs".
  EXPECT_EQ(nodes.byDeviceId(QStringLiteral("d1"))->device().name(), QStringLiteral("own"));
  EXPECT_EQ(nodes.byDeviceId(QStringLiteral("d1"))->connection().type(), ConnectionType::self);
  const auto d2 = nodes.byDeviceId(QStringLiteral("d2"));
  ASSERT_TRUE(d2);
  EXPECT_EQ(d2->dataCapBytes(), 100);
  EXPECT_EQ(d2->location(), QStringLiteral("Paris"));
  // An unknown id and no id at all both find nothing.
  EXPECT_EQ(nodes.byDeviceId(QStringLiteral("d3")), std::nullopt);
  EXPECT_EQ(nodes.byDeviceId(std::nullopt), std::nullopt);
  // An empty id is still an id: the device without one is found by an empty QString, although
  // std::nullopt finds nothing.
  EXPECT_EQ(
      ExitNodes::fromJson(J(R"({"shared": [{"device": {}}]})")).byDeviceId(QString()).has_value(),
      true);
}

TEST(GameProfile, ShortNameAndColoursFallBack) {
  // The short name falls back to the name and then to an empty text. Each colour falls back by
  // itself, so a given bg keeps the default fg and the other way round.
  struct Case {
    const char* json;
    const char* shortName;
    const char* bg;
    const char* fg;
  } cases[] = {
      {R"({"name": "Counter Strike"})", "Counter Strike", "#2A1A3A", "#E9D5FF"},
      {R"({"name": "Counter Strike", "short_name": "CS", "color": {"bg": "#000000"}})", "CS",
       "#000000", "#E9D5FF"},
      {R"({"name": 1, "short_name": 2, "color": "red"})", "", "#2A1A3A", "#E9D5FF"},
      {R"({"color": {"bg": 1, "fg": "#FFFFFF"}})", "", "#2A1A3A", "#FFFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto g = GameProfile::fromJson(J(c.json));
    EXPECT_EQ(g.shortName(), QString::fromUtf8(c.shortName));
    EXPECT_EQ(g.bg(), QString::fromUtf8(c.bg));
    EXPECT_EQ(g.fg(), QString::fromUtf8(c.fg));
  }
  const auto g = GameProfile::fromJson(J(R"({"topology": "mesh", "lan_broadcast": true,
      "ports": [{"proto": "udp", "from": 27015}]})"));
  EXPECT_EQ(g.topology(), GameTopology::mesh);
  EXPECT_TRUE(g.lanBroadcast());
  EXPECT_EQ(g.ports().size(), 1);
}

TEST(Room, StatsHostAndMembers) {
  const auto r = Room::fromJson(J(R"({"id": "r1", "name": "Fri", "game": {"name": "Q"},
      "owner": {"id": "me"}, "host": {"device_id": "d1", "device_name": "desk",
      "user": {"id": "me"}}, "server_address": "100.64.0.2:27960", "lan_emulation": true,
      "members": [{"user": {"id": "me"}, "device": {"name": "desk"}, "state": "ready",
                   "is_host": true},
                  {"user": {"id": "f"}, "device": "phone", "state": "Left"}],
      "stats": {"jitter_ms": 1.5, "loss_pct": 0}, "status": "open",
      "best_host": {"user": {"id": "f"}, "device_id": "d9", "max_rtt_ms": 31.9}})"));
  // The game has only a name, which serves as its short name.
  EXPECT_EQ(r.game().shortName(), QStringLiteral("Q"));
  EXPECT_EQ(r.host().deviceName(), QStringLiteral("desk"));
  EXPECT_TRUE(r.lanEmulation());
  ASSERT_EQ(r.members().size(), 2);
  EXPECT_EQ(r.members()[0].state(), MemberState::ready);
  EXPECT_TRUE(r.members()[0].isHost());
  EXPECT_EQ(r.members()[0].device()->name(), QStringLiteral("desk"));
  // "Left" with a capital is not taken as a state and reads as invited.
  EXPECT_EQ(r.members()[1].state(), MemberState::invited);
  // The text "phone" is no device, but the member that carries it stays in the list.
  EXPECT_EQ(r.members()[1].device(), std::nullopt);
  EXPECT_EQ(r.jitterMs(), 1.5);
  // A measured zero is a value, unlike the missing loss of the bare room below.
  EXPECT_EQ(r.lossPct(), 0.0);
  ASSERT_TRUE(r.bestHost());
  // The fraction is cut off, not rounded: 31.9 gives 31, not 32.
  EXPECT_EQ(r.bestHost()->maxRttMs(), 31);

  const auto bare = Room::fromJson(J(R"({"best_host": null, "stats": {"jitter_ms": "2"}})"));
  // The text "2" is not converted to a number.
  EXPECT_EQ(bare.jitterMs(), std::nullopt);
  EXPECT_EQ(bare.lossPct(), std::nullopt);
  EXPECT_EQ(bare.bestHost(), std::nullopt);
  EXPECT_TRUE(Room::fromJson(J("{}")).pingMatrix().rows().isEmpty());

  const auto rooms = Rooms::fromJson(J(R"({"mine": [{"id": "a"}], "friends": [{"id": "b"}, 2]})"));
  EXPECT_EQ(rooms.mine().size(), 1);
  EXPECT_EQ(rooms.friends().size(), 1);
}

TEST(PingMatrix, CellsFollowPositionsAndMissingEntriesAreNull) {
  const auto m = PingMatrix::fromJson(J(R"({"user_ids": ["u1", "u2", "u3"],
      "rows": [[{"rtt_ms": 12}, 5, {"rtt_ms": 40, "path": "relay", "relay_region": "fra"}],
               "x"]})"));
  // The "x" keeps its place as an empty row. Dropping it would move later rows to the wrong user.
  ASSERT_EQ(m.rows().size(), 2);
  EXPECT_EQ(m.rows()[0].size(), 3);
  EXPECT_TRUE(m.rows()[1].isEmpty());

  // u1 is at position 0, so this is row 0, cell 0. It names no path and reads as direct.
  const auto self = m.cell(QStringLiteral("u1"), QStringLiteral("u1"));
  ASSERT_TRUE(self);
  EXPECT_EQ(self->rttMs(), 12);
  EXPECT_EQ(self->path(), PingPath::direct);
  // u3 is at position 2. The 5 before it still takes up position 1, or this cell would not be
  // found there.
  const auto relayed = m.cell(QStringLiteral("u1"), QStringLiteral("u3"));
  ASSERT_TRUE(relayed);
  EXPECT_EQ(relayed->path(), PingPath::relay);
  EXPECT_EQ(relayed->relayRegion(), QStringLiteral("fra"));

  // In order: the cell is the number 5, the row is empty, the third row is missing, the column
  // user is unknown, the row user is unknown.
  struct Case {
    const char* a;
    const char* b;
  } nulls[] = {{"u1", "u2"}, {"u2", "u1"}, {"u3", "u1"}, {"u1", "zz"}, {"zz", "u1"}};
  for (const auto& c : nulls) {
    SCOPED_TRACE(std::string(c.a) + "->" + c.b);
    EXPECT_EQ(m.cell(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), std::nullopt);
  }
  EXPECT_TRUE(PingMatrix::fromJson(J(R"({"rows": {"0": []}})")).rows().isEmpty());
}
