/*
 * Builds user summaries from parts or from JSON and picks the name to show. Both ways reduce the
 * avatar number with the same mask.
 */
#include "core/models/user_summary.h"

#include "core/models/json_helpers.h"
#include "core/models/user_fields.h"

UserSummary::UserSummary(QString id, QString username, QString displayName, qint64 avatar)
    : id_(std::move(id)),
      username_(std::move(username)),
      displayName_(std::move(displayName)),
      avatar_(avatarFromNumber(avatar)) {}

UserSummary UserSummary::fromJson(const nlohmann::json& json) {
  UserSummary u;
  u.id_ = asString(member(json, "id"));
  u.username_ = asString(member(json, "username"));
  // username_ must be set before this line, as it is the fallback.
  u.displayName_ = asString(member(json, "display_name"), u.username_.whole());
  u.avatar_ = avatarFromJson(member(json, "avatar"));
  return u;
}

const QString& UserSummary::name() const {
  // A display name of blanks alone counts as missing; any other is returned untrimmed. The
  // reference points into this summary and lives no longer than it.
  return displayName_.shown().trimmed().isEmpty() ? username_.shown() : displayName_.shown();
}
