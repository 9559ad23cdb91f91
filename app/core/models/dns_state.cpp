/*
 * Builds a DnsState from decoded JSON, with backup_available counting as false unless it is a
 * boolean.
 */
#include "core/models/dns_state.h"

#include "core/models/json_helpers.h"

DnsState DnsState::fromJson(const nlohmann::json& json) {
  DnsState s;
  s.config_ = DnsConfig::fromJson(asJson(member(json, "config")));
  s.backupAvailable_ = asBool(member(json, "backup_available"), false);
  return s;
}
