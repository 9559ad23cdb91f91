/*
 * Parses the signed-in account, choosing a fallback for the fields that have a sensible one.
 */
#include "core/models/user.h"

#include "core/models/json_helpers.h"
#include "core/models/user_fields.h"

User User::fromJson(const nlohmann::json& json) {
  User u;
  u.id_ = asString(member(json, "id"));
  u.username_ = asString(member(json, "username"));
  // Needs username_ to be read first. The whole user name is passed, so a long one is not cut
  // before it is stored.
  u.displayName_ = asString(member(json, "display_name"), u.username_.whole());
  u.avatar_ = avatarFromJson(member(json, "avatar"));
  u.email_ = asString(member(json, "email"));
  u.role_ = enumFrom(member(json, "role"), UserRole::member);
  u.hasPassword_ = asBool(member(json, "has_password"), true);
  u.googleEmail_ = asStringOrNull(member(json, "google_email"));
  return u;
}
