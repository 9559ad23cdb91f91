/*
 * Builds a device record by chained setters and reads parts of it back. Flat fields go through
 * set(), while roles, capabilities, traffic and the share summary go through setIn(), which makes
 * the inner object on first use and keeps the keys already in it. The readers go through get() and
 * getIn(), so a missing key yields null, or an empty plain value, and does not throw.
 */
#include "records/device_json.h"

namespace {

using ojson = nlohmann::ordered_json;

// The type is tested first because get<std::string>() throws on a null or a number; both read as
// "" here.
std::string text(const ojson& v) {
  return v.is_string() ? v.get<std::string>() : std::string();
}
// Only a JSON true counts: 1 and "true" read as false, where get<bool>() alone would throw.
bool flag(const ojson& v) {
  return v.is_boolean() && v.get<bool>();
}

}  // namespace

// The order of the calls is the order of the keys in the output, since a key keeps the place where
// it was first set. Flags are passed false explicitly because their setters default to true.
// shareSummary(0) leaves ports null, and shareKinds then adds to the same object. The owner, node
// key, location and the three detail lists are not set.
DeviceJson DeviceJson::withEveryKey() {
  return DeviceJson{}
      .id("")
      .name("")
      .fqdn("")
      .os("other")
      .osVersion("")
      .kind("other")
      .meshIp("")
      .approved(true)
      .online(false)
      .lastSeenAt(nullptr)
      .alwaysOn(false)
      .endpoint(nullptr)
      .keyExpiresAt(nullptr)
      .connection(ConnectionJson("offline"))
      .exitNode(false)
      .subnetRouter(false)
      .routes(ojson::array())
      .gameHost(false)
      .exitAllowLan(false)
      .exitNodeCapable(false)
      .subnetRouterCapable(false)
      .lanDeviceCount(0)
      .trafficToday(0, 0)
      .sharedWith(ojson::array())
      .shareSummary(0)
      .shareKinds(ojson::array());
}

DeviceJson& DeviceJson::id(ojson v) {
  return set("id", std::move(v));
}
DeviceJson& DeviceJson::name(ojson v) {
  return set("name", std::move(v));
}
DeviceJson& DeviceJson::fqdn(ojson v) {
  return set("fqdn", std::move(v));
}
DeviceJson& DeviceJson::os(ojson v) {
  return set("os", std::move(v));
}
DeviceJson& DeviceJson::osVersion(ojson v) {
  return set("os_version", std::move(v));
}
DeviceJson& DeviceJson::kind(ojson v) {
  return set("kind", std::move(v));
}
DeviceJson& DeviceJson::meshIp(ojson v) {
  return set("mesh_ip", std::move(v));
}
DeviceJson& DeviceJson::approved(ojson v) {
  return set("approved", std::move(v));
}
DeviceJson& DeviceJson::online(ojson v) {
  return set("online", std::move(v));
}
DeviceJson& DeviceJson::lastSeenAt(ojson v) {
  return set("last_seen_at", std::move(v));
}
DeviceJson& DeviceJson::alwaysOn(ojson v) {
  return set("always_on", std::move(v));
}
DeviceJson& DeviceJson::endpoint(ojson v) {
  return set("endpoint", std::move(v));
}
DeviceJson& DeviceJson::keyExpiresAt(ojson v) {
  return set("key_expires_at", std::move(v));
}
DeviceJson& DeviceJson::connection(ojson v) {
  return set("connection", std::move(v));
}

// Replaces the whole roles object, so call it before the single role setters: roles(x) after
// exitNode() drops exit_node. If x is not an object, the next role setter replaces it with a new
// one.
DeviceJson& DeviceJson::roles(ojson v) {
  return set("roles", std::move(v));
}
DeviceJson& DeviceJson::exitNode(ojson v) {
  return setIn("roles", "exit_node", std::move(v));
}
DeviceJson& DeviceJson::subnetRouter(ojson v) {
  return setIn("roles", "subnet_router", std::move(v));
}
DeviceJson& DeviceJson::routes(ojson v) {
  return setIn("roles", "routes", std::move(v));
}
DeviceJson& DeviceJson::gameHost(ojson v) {
  return setIn("roles", "game_host", std::move(v));
}
DeviceJson& DeviceJson::exitAllowLan(ojson v) {
  return setIn("roles", "exit_allow_lan", std::move(v));
}
// Written under capabilities, not roles, though the inner key is exit_node in both; setting one
// leaves the other alone.
DeviceJson& DeviceJson::exitNodeCapable(ojson v) {
  return setIn("capabilities", "exit_node", std::move(v));
}
DeviceJson& DeviceJson::subnetRouterCapable(ojson v) {
  return setIn("capabilities", "subnet_router", std::move(v));
}

DeviceJson& DeviceJson::lanDeviceCount(ojson v) {
  return set("lan_device_count", std::move(v));
}
// Both counts land in one traffic_today object; calling again overwrites them in place.
DeviceJson& DeviceJson::trafficToday(ojson rxBytes, ojson txBytes) {
  setIn("traffic_today", "rx_bytes", std::move(rxBytes));
  return setIn("traffic_today", "tx_bytes", std::move(txBytes));
}
DeviceJson& DeviceJson::sharedWith(ojson v) {
  return set("shared_with", std::move(v));
}
// Sets two keys and leaves kinds as it was, so it can come before or after shareKinds().
DeviceJson& DeviceJson::shareSummary(ojson friends, ojson ports) {
  setIn("share_summary", "friends", std::move(friends));
  return setIn("share_summary", "ports", std::move(ports));
}
DeviceJson& DeviceJson::shareKinds(ojson v) {
  return setIn("share_summary", "kinds", std::move(v));
}

DeviceJson& DeviceJson::owner(ojson v) {
  return set("owner", std::move(v));
}
DeviceJson& DeviceJson::nodeKey(ojson v) {
  return set("node_key", std::move(v));
}
DeviceJson& DeviceJson::location(ojson v) {
  return set("location", std::move(v));
}

DeviceJson& DeviceJson::lanDevices(ojson v) {
  return set("lan_devices", std::move(v));
}
DeviceJson& DeviceJson::shares(ojson v) {
  return set("shares", std::move(v));
}
DeviceJson& DeviceJson::exitUsage(ojson v) {
  return set("exit_usage", std::move(v));
}

std::string DeviceJson::id() const {
  return text(get("id"));
}
std::string DeviceJson::name() const {
  return text(get("name"));
}
std::string DeviceJson::fqdn() const {
  return text(get("fqdn"));
}
std::string DeviceJson::meshIp() const {
  return text(get("mesh_ip"));
}
std::string DeviceJson::kind() const {
  return text(get("kind"));
}
// Returned as stored, whatever its type. The reference points into this record, or to a shared
// null when the key is missing, so do not hold it across a setter: adding a key can move the
// stored values.
const ojson& DeviceJson::lastSeenAt() const {
  return get("last_seen_at");
}
std::string DeviceJson::connectionType() const {
  return text(getIn("connection", "type"));
}
const ojson& DeviceJson::sharedWith() const {
  return get("shared_with");
}
// Counts only whole numbers: 3 gives 3, while 2.5, "3" or a missing summary gives 0.
long long DeviceJson::shareFriends() const {
  const ojson& friends = getIn("share_summary", "friends");
  return friends.is_number_integer() ? friends.get<long long>() : 0;
}
const ojson& DeviceJson::lanDevices() const {
  return get("lan_devices");
}
bool DeviceJson::isOnline() const {
  return flag(get("online"));
}
const ojson& DeviceJson::connection() const {
  return get("connection");
}
const ojson& DeviceJson::location() const {
  return get("location");
}
// Reads false when roles itself is missing or is not an object, since getIn() then yields null.
bool DeviceJson::isExitNode() const {
  return flag(getIn("roles", "exit_node"));
}
bool DeviceJson::canBeExitNode() const {
  return flag(getIn("capabilities", "exit_node"));
}
bool DeviceJson::canBeSubnetRouter() const {
  return flag(getIn("capabilities", "subnet_router"));
}
