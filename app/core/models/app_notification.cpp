/*
 * Builds notification records from JSON and derives changed copies of them. The `data` tree is
 * held through a shared pointer to const, so `withRead` copies a pointer and never the tree.
 */
#include "core/models/app_notification.h"

#include "core/models/json_helpers.h"

AppNotification AppNotification::fromJson(const nlohmann::json& json) {
  AppNotification n;
  n.id_ = asString(member(json, "id"));
  n.kind_ = enumFrom(member(json, "kind"), NotificationKind::other);
  n.title_ = asString(member(json, "title"));
  n.body_ = asString(member(json, "body"));
  const auto& data = member(json, "data");
  // When "data" is no object, the default from `emptyData` stays in place, so `data_` is never
  // null and the lookup of "from" below can dereference it.
  if (data.is_object()) n.data_ = std::make_shared<const nlohmann::json>(deepCopy(data));
  n.read_ = asBool(member(json, "read"), false);
  n.createdAt_ = asTime(member(json, "created_at"));
  const auto& from = member(*n.data_, "from");
  if (from.is_object()) n.from_ = UserSummary::fromJson(from);
  return n;
}

std::shared_ptr<const nlohmann::json> AppNotification::emptyData() {
  static const auto empty = std::make_shared<const nlohmann::json>(nlohmann::json::object());
  return empty;
}

AppNotification AppNotification::withRead(bool read) const {
  AppNotification copy = *this;
  copy.read_ = read;
  return copy;
}

NotificationsResult NotificationsResult::fromJson(const nlohmann::json& json) {
  NotificationsResult r;
  r.notifications_ = asList(member(json, "notifications"), &AppNotification::fromJson);
  r.unread_ = asInt(member(json, "unread"));
  return r;
}
