/*
 * Reads friend requests from decoded JSON; both directions use the same reader for a single
 * request.
 */
#include "core/models/friend_request.h"

#include "core/models/json_helpers.h"

FriendRequest FriendRequest::fromJson(const nlohmann::json& json) {
  FriendRequest r;
  r.id_ = asString(member(json, "id"));
  r.from_ = UserSummary::fromJson(asJson(member(json, "from")));
  r.to_ = UserSummary::fromJson(asJson(member(json, "to")));
  r.createdAt_ = asTime(member(json, "created_at"));
  return r;
}

FriendRequests FriendRequests::fromJson(const nlohmann::json& json) {
  FriendRequests r;
  // A missing or non-array list gives an empty one, so one direction can be absent without
  // affecting the other.
  r.incoming_ = asList(member(json, "incoming"), &FriendRequest::fromJson);
  r.outgoing_ = asList(member(json, "outgoing"), &FriendRequest::fromJson);
  return r;
}
