/*
 * Reads a friend, and the room that friend is playing in, from decoded JSON, falling back to
 * offline, zero and not joinable where values are missing.
 */
#include "core/models/friend.h"

#include "core/models/json_helpers.h"

FriendPlaying FriendPlaying::fromJson(const nlohmann::json& json) {
  FriendPlaying p;
  p.gameName_ = asString(member(json, "game_name"));
  p.roomId_ = asString(member(json, "room_id"));
  p.roomName_ = asString(member(json, "room_name"));
  p.members_ = asInt(member(json, "members"));
  p.joinable_ = asBool(member(json, "joinable"), false);
  p.inMyRoom_ = asBool(member(json, "in_my_room"), false);
  return p;
}

Friend Friend::fromJson(const nlohmann::json& json) {
  Friend f;
  f.user_ = UserSummary::fromJson(asJson(member(json, "user")));
  f.online_ = asBool(member(json, "online"), false);
  f.lastSeenAt_ = asTime(member(json, "last_seen_at"));
  f.deviceCount_ = asInt(member(json, "device_count"));
  const auto& playing = member(json, "playing");
  // Only an object sets this, so null means not playing; even an empty object gives a room, with 0
  // members and not joinable.
  if (playing.is_object()) f.playing_ = FriendPlaying::fromJson(playing);
  return f;
}
