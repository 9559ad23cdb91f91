/*
 * Reads the server's public information, with the record's own defaults standing in for some
 * fields.
 */
#include "core/models/server_info.h"

#include "core/models/json_helpers.h"

ServerInfo ServerInfo::fromJson(const nlohmann::json& json) {
  ServerInfo s;
  // The initial values of name_, registration_ and magicSuffix_ are passed as fallbacks, so those
  // defaults are written once, in the header.
  s.name_ = asString(member(json, "name"), s.name_.whole());
  s.version_ = asString(member(json, "version"));
  s.registration_ = asString(member(json, "registration"), s.registration_);
  s.meshCidr_ = asString(member(json, "mesh_cidr"));
  s.magicSuffix_ = asString(member(json, "magic_suffix"), s.magicSuffix_);
  s.authProviders_ = asStringList(member(json, "auth_providers"));
  s.setupRequired_ = asBool(member(json, "setup_required"), false);
  return s;
}
