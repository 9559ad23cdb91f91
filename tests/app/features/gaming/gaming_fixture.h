/*
 * Builds the shared test world for the gaming tests: JSON records are assembled by small helpers,
 * parsed by the app's own models and served by a fake repository to a store that has already
 * started. A test describes what differs in a Setup, passes it to world and gets back the
 * repository and the store together. Records are kept as JSON until the last step, so a test can
 * change one field, such as a member's state, and parse the result again.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

#include "core/local/mock_local_node.h"
#include "core/models/friend.h"
#include "core/models/game_profile.h"
#include "core/models/me_result.h"
#include "core/models/room.h"
#include "core/state/pruvel_store.h"
#include "qt_test_support.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

// Records of a small gaming world, written as the server sends them: me
// ("u1"), friends u2..u4, a room "r1" of mine hosted on my device "d1".
namespace gamingfx {

using nlohmann::json;

// The display name is left empty, so the name that the tests see, such as "mira", comes from the
// username.
inline json user(const char* id, const char* name) {
  return {{"id", id}, {"username", name}, {"display_name", ""}};
}

// One measured pair of players: the round trip in milliseconds and the way it took, "relay" or
// "direct".
inline json cell(int rtt, const char* path) {
  return {{"rtt_ms", rtt}, {"path", path}};
}

// Only the host flag has a default, since a room has one host and its other members need just a
// state.
inline json member(const char* id, const char* name, const char* state, bool host = false) {
  return {{"user", user(id, name)}, {"state", state}, {"is_host", host}};
}

// Me (u1) hosting; mira (u2) ready and relayed from me, tarek (u3) joining
// and direct.
inline json roomJson() {
  // The matrix rows follow the order of "user_ids", and null marks a player against himself: row
  // u1 reads null, 40 by relay to u2 and 12 direct to u3. The row of u3 is short on purpose of the
  // data and holds one cell. It is spelled json::array because a brace list around a single object
  // can be read as that object instead of an array.
  return {{"id", "r1"},
          {"name", "Friday LAN"},
          {"game",
           {{"id", "cs2"}, {"name", "Counter-Strike 2"}, {"short_name", "CS2"}, {"abbr", "CS"}}},
          {"owner", user("u1", "me")},
          {"host", {{"device_id", "d1"}, {"device_name", "desk"}, {"user", user("u1", "me")}}},
          {"server_address", "100.64.0.1:27015"},
          {"lan_emulation", true},
          {"members",
           {member("u1", "me", "ready", true), member("u2", "mira", "ready"),
            member("u3", "tarek", "joining")}},
          {"ping_matrix",
           {{"user_ids", {"u1", "u2", "u3"}},
            {"rows",
             {{nullptr, cell(40, "relay"), cell(12, "direct")},
              {cell(40, "relay"), nullptr, cell(20, "direct")},
              json::array({cell(12, "direct")})}}}}};
}

inline Room room(json j = roomJson()) {
  return Room::fromJson(j);
}

// The playing data is added only when given, so a friend without it has no such field instead of
// an empty one.
inline json friendJson(const char* id, const char* name, bool online,
                       std::optional<json> playing = std::nullopt) {
  FriendJson f = FriendJson{}.user(user(id, name)).online(online);
  if (playing) f.playing(*playing);
  return f;
}

inline json playing(const char* game, const char* roomId, bool joinable, bool inMine, int n = 2) {
  return FriendPlayingJson{}
      .gameName(game)
      .roomId(roomId)
      .roomName("Room")
      .members(n)
      .joinable(joinable)
      .inMyRoom(inMine);
}

// The name and the short name are the same, which lets a test look for one text wherever the game
// is named. The LAN flag is what the create dialog takes as its default.
inline GameProfile profile(const char* id, const char* shortName, bool lan,
                           json ports = json::array()) {
  return GameProfile::fromJson({{"id", id},
                                {"name", shortName},
                                {"short_name", shortName},
                                {"abbr", "GM"},
                                {"ports", ports},
                                {"lan_broadcast", lan}});
}

// The test and the store share the repository, so answers can be changed and calls counted while
// the store runs. Models take the store as a plain pointer, so a World is declared before the
// models that use it and outlives them.
struct World {
  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  std::unique_ptr<PruvelStore> store;
};

// A started store over the fake repository. `thisDevice`: the host name the
// store resolves this PC from ("desk" is device d1), none for no this-device.
struct Setup {
  json friends = json::array();
  json mine = json::array();
  json friendRooms = json::array();
  QList<GameProfile> games = {};
  std::optional<QString> thisDevice = QStringLiteral("desk");
  bool withMe = true;
};

// All answers are set before the store is made and started, as the start reads them. The returned
// store has therefore loaded once, and later changes to the answers show only after a refresh.
inline World world(const Setup& s) {
  World w;
  // Without me the request fails instead of giving an empty user, which is how the tests get a
  // store that knows rooms but not who is asking.
  if (s.withMe)
    w.repo->answer("me", MeResult::fromJson({{"user", user("u1", "me")}}));
  else
    w.repo->fail("me", "network");
  // Both devices are there in each world; which of them is this PC depends only on the host name,
  // and "desk" matches "d1".
  w.repo->answer("devices", QList<Device>{Device::fromJson({{"id", "d1"}, {"name", "desk"}}),
                                          Device::fromJson({{"id", "d2"}, {"name", "laptop"}})});
  QList<Friend> friends;
  for (const json& f : s.friends) friends << Friend::fromJson(f);
  w.repo->answer("friends", friends);
  w.repo->answer("games", s.games);
  w.repo->answer("rooms", Rooms::fromJson({{"mine", s.mine}, {"friends", s.friendRooms}}));
  // The host is copied and then captured by value, because the store keeps the function and the
  // Setup is often a temporary that ends with the call.
  const std::optional<QString> host = s.thisDevice;
  w.store = std::make_unique<PruvelStore>(
      std::make_unique<MockLocalNode>(), std::chrono::milliseconds(0), w.repo,
      QStringLiteral("https://fake.test"),
      SettingsStore(std::make_shared<MemoryPreferencesStore>()), [host] { return host; });
  mwtest::await(w.store->start());
  return w;
}

}  // namespace gamingfx
