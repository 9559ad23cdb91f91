/*
 * Parses a share with its two users, its device and the parts that only some shares have. Those
 * parts stay null unless their JSON has the expected type.
 */
#include "core/models/share.h"

#include "core/models/json_helpers.h"

ShareLan ShareLan::fromJson(const nlohmann::json& json) {
  ShareLan l;
  l.ip_ = asString(member(json, "ip"));
  l.name_ = asString(member(json, "name"));
  l.virtualIp_ = asString(member(json, "virtual_ip"));
  return l;
}

ShareExit ShareExit::fromJson(const nlohmann::json& json) {
  ShareExit e;
  // Kept apart from 0: null is no cap, while 0 is a cap of no bytes.
  e.dataCapBytes_ = asIntOrNull(member(json, "data_cap_bytes"));
  e.usedBytes_ = asInt(member(json, "used_bytes"));
  return e;
}

Share Share::fromJson(const nlohmann::json& json) {
  Share s;
  s.id_ = asString(member(json, "id"));
  s.kind_ = enumFrom(member(json, "kind"), ShareKind::device);
  s.owner_ = UserSummary::fromJson(asJson(member(json, "owner")));
  s.recipient_ = UserSummary::fromJson(asJson(member(json, "recipient")));
  s.device_ = DeviceRef::fromJson(asJson(member(json, "device")));
  const auto& ports = member(json, "ports");
  // An empty array gives a list without rules, which is not the same as null.
  if (ports.is_array()) s.ports_ = asList(ports, &PortRule::fromJson);
  const auto& lan = member(json, "lan");
  // The object's presence decides, not kind_; readers must test lan() and exit() themselves,
  // whatever the kind.
  if (lan.is_object()) s.lan_ = ShareLan::fromJson(lan);
  const auto& exit = member(json, "exit");
  if (exit.is_object()) s.exit_ = ShareExit::fromJson(exit);
  s.status_ = enumFrom(member(json, "status"), ShareStatus::pending);
  s.expiresAt_ = asTime(member(json, "expires_at"));
  return s;
}
