/*
 * Writes a user's fields into the shared JSON object; only the id is read back, as "" when missing
 * or not a string.
 */
#include "records/user_json.h"

UserJson& UserJson::id(ojson v) {
  return set("id", std::move(v));
}
UserJson& UserJson::username(ojson v) {
  return set("username", std::move(v));
}
UserJson& UserJson::displayName(ojson v) {
  return set("display_name", std::move(v));
}
UserJson& UserJson::avatar(ojson v) {
  return set("avatar", std::move(v));
}

std::string UserJson::id() const {
  return get("id").is_string() ? get("id").get<std::string>() : std::string();
}
