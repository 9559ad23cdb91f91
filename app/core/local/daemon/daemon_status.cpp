/*
 * Maps the daemon's JSON onto a DaemonStatus key by key, so that a partial reply still gives a
 * complete object.
 */
#include "core/local/daemon/daemon_status.h"

#include "core/models/json_helpers.h"

DaemonStatus DaemonStatus::fromJson(const nlohmann::json& status) {
  DaemonStatus s;
  // The fallback is the member's own initial value, "needs_login".
  s.state = asString(member(status, "state"), s.state);
  s.online = asBool(member(status, "online"), false);
  s.unattended = asBool(member(status, "unattended"), false);
  s.youAreOwner = asBool(member(status, "you_are_owner"), false);
  s.youAreAdmin = asBool(member(status, "you_are_admin"), false);
  s.server = asStringOrNull(member(status, "server"));
  s.owner = asStringOrNull(member(status, "owner"));
  const nlohmann::json& device = member(status, "device");
  // Without a device object the id stays unset, and registered() is then false whatever the state.
  if (device.is_object()) {
    s.deviceId = asStringOrNull(member(device, "id"));
    s.deviceName = asStringOrNull(member(device, "name"));
    s.meshIp = asStringOrNull(member(device, "mesh_ip"));
  }
  return s;
}
