/*
 * Reads one usage record from decoded JSON; missing byte counters become 0, while a missing cap or
 * end stays null, so that "no limit" is never mistaken for a limit of 0.
 */
#include "core/models/exit_usage.h"

#include "core/models/json_helpers.h"

ExitUsage ExitUsage::fromJson(const nlohmann::json& json) {
  ExitUsage u;
  u.shareId_ = asString(member(json, "share_id"));
  u.user_ = UserSummary::fromJson(asJson(member(json, "user")));
  u.device_ = DeviceStub::fromJson(asJson(member(json, "device")));
  u.usedBytes_ = asInt(member(json, "used_bytes"));
  u.usedTodayBytes_ = asInt(member(json, "used_today_bytes"));
  u.dataCapBytes_ = asIntOrNull(member(json, "data_cap_bytes"));
  u.expiresAt_ = asTime(member(json, "expires_at"));
  u.activeNow_ = asBool(member(json, "active_now"), false);
  return u;
}
