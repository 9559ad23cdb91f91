/*
 * Stores a port rule's fields unchecked; a range from 90 to 80 goes out as given.
 */
#include "records/port_rule_json.h"

PortRuleJson& PortRuleJson::proto(ojson v) {
  return set("proto", std::move(v));
}
PortRuleJson& PortRuleJson::from(ojson v) {
  return set("from", std::move(v));
}
PortRuleJson& PortRuleJson::to(ojson v) {
  return set("to", std::move(v));
}
PortRuleJson& PortRuleJson::label(ojson v) {
  return set("label", std::move(v));
}
