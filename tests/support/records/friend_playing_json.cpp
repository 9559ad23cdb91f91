/*
 * Writes the fields of a played room into the shared JSON object and reads three back as plain
 * values, each tested for its type before it is converted.
 */
#include "records/friend_playing_json.h"

FriendPlayingJson& FriendPlayingJson::gameId(ojson v) {
  return set("game_id", std::move(v));
}
FriendPlayingJson& FriendPlayingJson::gameName(ojson v) {
  return set("game_name", std::move(v));
}
FriendPlayingJson& FriendPlayingJson::roomId(ojson v) {
  return set("room_id", std::move(v));
}
FriendPlayingJson& FriendPlayingJson::roomName(ojson v) {
  return set("room_name", std::move(v));
}
FriendPlayingJson& FriendPlayingJson::members(ojson v) {
  return set("members", std::move(v));
}
FriendPlayingJson& FriendPlayingJson::joinable(ojson v) {
  return set("joinable", std::move(v));
}
FriendPlayingJson& FriendPlayingJson::inMyRoom(ojson v) {
  return set("in_my_room", std::move(v));
}

std::string FriendPlayingJson::roomName() const {
  const ojson& v = get("room_name");
  return v.is_string() ? v.get<std::string>() : std::string();
}
long long FriendPlayingJson::memberCount() const {
  // A fraction would convert without an error, 2.5 becoming 2, so the integer test is what makes
  // it read as 0.
  const ojson& v = get("members");
  return v.is_number_integer() ? v.get<long long>() : 0;
}
bool FriendPlayingJson::isInMyRoom() const {
  const ojson& v = get("in_my_room");
  return v.is_boolean() && v.get<bool>();
}
