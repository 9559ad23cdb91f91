/*
 * Writes the fields of a LAN device into the shared JSON object and reads its address and name
 * back as strings.
 */
#include "records/lan_device_json.h"

LanDeviceJson& LanDeviceJson::ip(ojson v) {
  return set("ip", std::move(v));
}
LanDeviceJson& LanDeviceJson::name(ojson v) {
  return set("name", std::move(v));
}
LanDeviceJson& LanDeviceJson::kind(ojson v) {
  return set("kind", std::move(v));
}
LanDeviceJson& LanDeviceJson::mac(ojson v) {
  return set("mac", std::move(v));
}
LanDeviceJson& LanDeviceJson::smartHome(ojson v) {
  return set("smart_home", std::move(v));
}
LanDeviceJson& LanDeviceJson::lastSeenAt(ojson v) {
  return set("last_seen_at", std::move(v));
}

// A missing key comes back from get() as null, which fails the string test and so gives "".
std::string LanDeviceJson::ip() const {
  return get("ip").is_string() ? get("ip").get<std::string>() : std::string();
}
std::string LanDeviceJson::name() const {
  return get("name").is_string() ? get("name").get<std::string>() : std::string();
}
