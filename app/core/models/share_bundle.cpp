/*
 * Builds a bundle from JSON; each entry of "shares" goes through Share::fromJson and so carries
 * its own status and end.
 */
#include "core/models/share_bundle.h"

#include "core/models/json_helpers.h"

ShareBundle ShareBundle::fromJson(const nlohmann::json& json) {
  ShareBundle b;
  b.id_ = asString(member(json, "id"));
  b.owner_ = UserSummary::fromJson(asJson(member(json, "owner")));
  b.shares_ = asList(member(json, "shares"), &Share::fromJson);
  b.createdAt_ = asTime(member(json, "created_at"));
  b.expiresAt_ = asTime(member(json, "expires_at"));
  return b;
}
