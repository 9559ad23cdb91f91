/*
 * Takes only the token; other members of the answer are ignored.
 */
#include "core/models/auth_result.h"

#include "core/models/json_helpers.h"

AuthResult AuthResult::fromJson(const nlohmann::json& json) {
  AuthResult r;
  r.token_ = asString(member(json, "token"));
  return r;
}
