/*
 * Reads a key and its optional expiry time from JSON.
 */
#include "core/models/auth_key.h"

#include "core/models/json_helpers.h"

AuthKey AuthKey::fromJson(const nlohmann::json& json) {
  AuthKey k;
  k.key_ = asString(member(json, "key"));
  k.expiresAt_ = asTime(member(json, "expires_at"));
  return k;
}
