/*
 * Reads a proposed DNS change from decoded JSON, passing each object in the diff array to the
 * reader for a single field.
 */
#include "core/models/dns_suggestion.h"

#include "core/models/json_helpers.h"

DnsDiff DnsDiff::fromJson(const nlohmann::json& json) {
  DnsDiff d;
  d.field_ = enumFrom(member(json, "field"), DnsField::nameservers);
  d.before_ = asStringList(member(json, "before"));
  d.after_ = asStringList(member(json, "after"));
  return d;
}

DnsSuggestion DnsSuggestion::fromJson(const nlohmann::json& json) {
  DnsSuggestion s;
  s.id_ = asString(member(json, "id"));
  s.from_ = UserSummary::fromJson(asJson(member(json, "from")));
  s.createdAt_ = asTime(member(json, "created_at"));
  // Elements that are not objects are skipped, so the list can be shorter than the array.
  s.diff_ = asList(member(json, "diff"), &DnsDiff::fromJson);
  return s;
}
