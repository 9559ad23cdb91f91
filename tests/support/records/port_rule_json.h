#pragma once

#include "records/record_json.h"

// One rule of ports: "tcp", "udp" or "any" from a port to a port.
class PortRuleJson : public RecordJson<PortRuleJson> {
 public:
  PortRuleJson& proto(ojson v);
  PortRuleJson& from(ojson v);
  PortRuleJson& to(ojson v);
  PortRuleJson& label(ojson v);
};
