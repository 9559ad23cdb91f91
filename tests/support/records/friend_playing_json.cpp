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
