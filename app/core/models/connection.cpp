/*
 * Reads a connection from JSON, with `unknown` as the fallback type; ping time and both relay
 * texts may stay unset.
 */
#include "core/models/connection.h"

#include "core/models/json_helpers.h"

Connection Connection::fromJson(const nlohmann::json& json) {
  Connection c;
  c.type_ = enumFrom(member(json, "type"), ConnectionType::unknown);
  c.rttMs_ = asIntOrNull(member(json, "rtt_ms"));
  c.relayRegion_ = asStringOrNull(member(json, "relay_region"));
  c.relayName_ = asStringOrNull(member(json, "relay_name"));
  return c;
}
