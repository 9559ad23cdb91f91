/*
 * Writes a connection's fields into the shared JSON object; the constructor sets the type first,
 * so it leads the output.
 */
#include "records/connection_json.h"

ConnectionJson::ConnectionJson(ojson type) {
  set("type", std::move(type));
}

ConnectionJson& ConnectionJson::rttMs(ojson v) {
  return set("rtt_ms", std::move(v));
}
ConnectionJson& ConnectionJson::relayRegion(ojson v) {
  return set("relay_region", std::move(v));
}
ConnectionJson& ConnectionJson::relayName(ojson v) {
  return set("relay_name", std::move(v));
}
