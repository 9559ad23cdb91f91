/*
 * Stores each value under its JSON key unchecked and returns the same builder, so calls chain.
 */
#include "records/device_ref_json.h"

DeviceRefJson& DeviceRefJson::id(ojson v) {
  return set("id", std::move(v));
}
DeviceRefJson& DeviceRefJson::name(ojson v) {
  return set("name", std::move(v));
}
DeviceRefJson& DeviceRefJson::meshIp(ojson v) {
  return set("mesh_ip", std::move(v));
}
DeviceRefJson& DeviceRefJson::fqdn(ojson v) {
  return set("fqdn", std::move(v));
}
