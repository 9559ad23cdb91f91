/*
 * Converts the DNS settings from JSON and back. Both `toJson` methods and `copyWith` read
 * `whole()`, while the accessors give `shown()`, so what is sent back is not taken from the text
 * for display.
 */
#include "core/models/dns_config.h"

#include "core/models/json_helpers.h"

namespace {

// An empty list gives [], since the result starts as an array rather than null.
nlohmann::ordered_json stringArray(const QStringList& list) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& s : list) out.push_back(s.toStdString());
  return out;
}

}  // namespace

SplitDns SplitDns::fromJson(const nlohmann::json& json) {
  SplitDns s;
  s.domain_ = asString(member(json, "domain"));
  s.nameservers_ = asStringList(member(json, "nameservers"));
  return s;
}

nlohmann::ordered_json SplitDns::toJson() const {
  nlohmann::ordered_json j;
  j["domain"] = domain_.whole().toStdString();
  j["nameservers"] = stringArray(nameservers_.whole());
  return j;
}

DnsConfig DnsConfig::fromJson(const nlohmann::json& json) {
  DnsConfig c;
  c.magicDns_ = asBool(member(json, "magic_dns"), true);
  c.nameservers_ = asStringList(member(json, "nameservers"));
  c.searchDomains_ = asStringList(member(json, "search_domains"));
  c.split_ = asList(member(json, "split"), &SplitDns::fromJson);
  return c;
}

nlohmann::ordered_json DnsConfig::toJson() const {
  nlohmann::ordered_json j;
  j["magic_dns"] = magicDns_;
  j["nameservers"] = stringArray(nameservers_.whole());
  j["search_domains"] = stringArray(searchDomains_.whole());
  nlohmann::ordered_json split = nlohmann::ordered_json::array();
  for (const auto& s : split_) split.push_back(s.toJson());
  j["split"] = std::move(split);
  return j;
}

// An unset argument keeps the current value, but a set empty list replaces it:
// `copyWith(std::nullopt, QStringList{})` clears the name servers and leaves `magicDns`, the
// search domains and `split` as they were.
DnsConfig DnsConfig::copyWith(std::optional<bool> magicDns, std::optional<QStringList> nameservers,
                              std::optional<QStringList> searchDomains) const {
  return DnsConfig(magicDns.value_or(magicDns_), nameservers ? *nameservers : nameservers_.whole(),
                   searchDomains ? *searchDomains : searchDomains_.whole(), split_);
}
