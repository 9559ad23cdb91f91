/*
 * Writes a friend's fields into the shared JSON object and reads some back, nested objects as
 * stored and the online flag as a plain bool.
 */
#include "records/friend_json.h"

FriendJson& FriendJson::user(ojson v) {
  return set("user", std::move(v));
}
FriendJson& FriendJson::online(ojson v) {
  return set("online", std::move(v));
}
FriendJson& FriendJson::lastSeenAt(ojson v) {
  return set("last_seen_at", std::move(v));
}
FriendJson& FriendJson::deviceCount(ojson v) {
  return set("device_count", std::move(v));
}
FriendJson& FriendJson::playing(ojson v) {
  return set("playing", std::move(v));
}
FriendJson& FriendJson::since(ojson v) {
  return set("since", std::move(v));
}

const FriendJson::ojson& FriendJson::user() const {
  return get("user");
}
bool FriendJson::isOnline() const {
  // Testing the type first keeps get<bool>() from throwing on a number or string.
  const ojson& v = get("online");
  return v.is_boolean() && v.get<bool>();
}
const FriendJson::ojson& FriendJson::playing() const {
  return get("playing");
}
