/*
 * Reads one exit node from decoded JSON, giving absent flags and counters plain defaults and
 * leaving absent limits null.
 */
#include "core/models/exit_node.h"

#include "core/models/json_helpers.h"

ExitNode ExitNode::fromJson(const nlohmann::json& json) {
  ExitNode n;
  n.device_ = DeviceRef::fromJson(asJson(member(json, "device")));
  n.owner_ = UserSummary::fromJson(asJson(member(json, "owner")));
  n.mine_ = asBool(member(json, "mine"), false);
  n.online_ = asBool(member(json, "online"), false);
  n.location_ = asStringOrNull(member(json, "location"));
  const auto& connection = member(json, "connection");
  // Without an object the member keeps its initial ConnectionType::unknown.
  if (connection.is_object()) n.connection_ = Connection::fromJson(connection);
  n.expiresAt_ = asTime(member(json, "expires_at"));
  // Null is kept apart from 0 here, while a missing used_bytes simply counts as 0.
  n.dataCapBytes_ = asIntOrNull(member(json, "data_cap_bytes"));
  n.usedBytes_ = asInt(member(json, "used_bytes"));
  return n;
}
