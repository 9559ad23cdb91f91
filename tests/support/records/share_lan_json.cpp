/*
 * Stores the LAN device's fields under their JSON keys, unchecked, in call order.
 */
#include "records/share_lan_json.h"

ShareLanJson& ShareLanJson::ip(ojson v) {
  return set("ip", std::move(v));
}
ShareLanJson& ShareLanJson::name(ojson v) {
  return set("name", std::move(v));
}
ShareLanJson& ShareLanJson::virtualIp(ojson v) {
  return set("virtual_ip", std::move(v));
}
