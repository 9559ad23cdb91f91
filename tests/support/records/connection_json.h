#pragma once

#include "records/record_json.h"

// How the viewing device reaches another: "self", "direct", "relay",
// "offline" or "unknown".
class ConnectionJson : public RecordJson<ConnectionJson> {
 public:
  explicit ConnectionJson(ojson type);

  ConnectionJson& rttMs(ojson v);
  ConnectionJson& relayRegion(ojson v);
  ConnectionJson& relayName(ojson v);
};
