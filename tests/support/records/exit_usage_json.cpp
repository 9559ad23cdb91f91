/*
 * Turns chained calls into the keys of one exit-usage object. Values are stored unchecked, so a
 * null cap or a nested record goes in as given, and setting a key again replaces its value without
 * moving it.
 */
#include "records/exit_usage_json.h"

ExitUsageJson& ExitUsageJson::shareId(ojson v) {
  return set("share_id", std::move(v));
}
ExitUsageJson& ExitUsageJson::user(ojson v) {
  return set("user", std::move(v));
}
ExitUsageJson& ExitUsageJson::device(ojson v) {
  return set("device", std::move(v));
}
ExitUsageJson& ExitUsageJson::usedBytes(ojson v) {
  return set("used_bytes", std::move(v));
}
ExitUsageJson& ExitUsageJson::usedTodayBytes(ojson v) {
  return set("used_today_bytes", std::move(v));
}
ExitUsageJson& ExitUsageJson::dataCapBytes(ojson v) {
  return set("data_cap_bytes", std::move(v));
}
ExitUsageJson& ExitUsageJson::expiresAt(ojson v) {
  return set("expires_at", std::move(v));
}
ExitUsageJson& ExitUsageJson::activeNow(ojson v) {
  return set("active_now", std::move(v));
}
