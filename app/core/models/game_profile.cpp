/*
 * Reads one catalogue game from decoded JSON, letting a missing short name or colour fall back to
 * a value already in the object.
 */
#include "core/models/game_profile.h"

#include "core/models/json_helpers.h"

GameProfile GameProfile::fromJson(const nlohmann::json& json) {
  GameProfile g;
  g.id_ = asString(member(json, "id"));
  g.name_ = asString(member(json, "name"));
  // Needs name_ to be set first; an empty short_name is still a string and is kept.
  g.shortName_ = asString(member(json, "short_name"), g.name_.whole());
  g.abbr_ = asString(member(json, "abbr"));
  g.ports_ = asList(member(json, "ports"), &PortRule::fromJson);
  g.lanBroadcast_ = asBool(member(json, "lan_broadcast"), false);
  g.topology_ = enumFrom(member(json, "topology"), GameTopology::host);
  const auto& color = asJson(member(json, "color"));
  g.bg_ = asString(member(color, "bg"), g.bg_);
  g.fg_ = asString(member(color, "fg"), g.fg_);
  return g;
}
