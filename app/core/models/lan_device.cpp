/*
 * Reads one LAN device from decoded JSON, leaving the MAC address and last-seen time null when
 * they are missing.
 */
#include "core/models/lan_device.h"

#include "core/models/json_helpers.h"

LanDevice LanDevice::fromJson(const nlohmann::json& json) {
  LanDevice d;
  d.ip_ = asString(member(json, "ip"));
  d.name_ = asString(member(json, "name"));
  d.kind_ = enumFrom(member(json, "kind"), LanDeviceKind::other);
  d.mac_ = asStringOrNull(member(json, "mac"));
  // Read independently of kind, so neither value implies the other.
  d.smartHome_ = asBool(member(json, "smart_home"), false);
  d.lastSeenAt_ = asTime(member(json, "last_seen_at"));
  return d;
}
