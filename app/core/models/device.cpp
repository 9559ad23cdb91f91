#include "core/models/device.h"

#include <algorithm>

#include "core/models/json_helpers.h"

DeviceRoles DeviceRoles::fromJson(const nlohmann::json& json) {
  DeviceRoles r;
  r.exitNode_ = asBool(member(json, "exit_node"), false);
  r.subnetRouter_ = asBool(member(json, "subnet_router"), false);
  r.routes_ = asStringList(member(json, "routes"));
  r.gameHost_ = asBool(member(json, "game_host"), false);
  r.exitAllowLan_ = asBool(member(json, "exit_allow_lan"), false);
  return r;
}

DeviceCapabilities DeviceCapabilities::fromJson(const nlohmann::json& json) {
  DeviceCapabilities c;
  c.exitNode_ = asBool(member(json, "exit_node"), false);
  c.subnetRouter_ = asBool(member(json, "subnet_router"), false);
  return c;
}

TrafficCounters TrafficCounters::fromJson(const nlohmann::json& json) {
  TrafficCounters t;
  t.rxBytes_ = asInt(member(json, "rx_bytes"));
  t.txBytes_ = asInt(member(json, "tx_bytes"));
  return t;
}

ShareSummary ShareSummary::fromJson(const nlohmann::json& json) {
  ShareSummary s;
  s.friends_ = asInt(member(json, "friends"));
  s.ports_ = asIntOrNull(member(json, "ports"));
  return s;
}

bool Device::sameAs(const Device& o) const {
  const auto sameUsers = [](const QList<UserSummary>& a, const QList<UserSummary>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const UserSummary& x, const UserSummary& y) {
                        return x.id() == y.id() && x.username() == y.username() &&
                               x.displayName() == y.displayName() && x.avatar() == y.avatar();
                      });
  };
  return id_ == o.id_ && name_ == o.name_ && fqdn_ == o.fqdn_ && os_ == o.os_ &&
         osVersion_ == o.osVersion_ && kind_ == o.kind_ && meshIp_ == o.meshIp_ &&
         approved_ == o.approved_ && online_ == o.online_ && lastSeenAt_ == o.lastSeenAt_ &&
         alwaysOn_ == o.alwaysOn_ && endpoint_ == o.endpoint_ && keyExpiresAt_ == o.keyExpiresAt_ &&
         connection_ == o.connection_ && roles_ == o.roles_ && capabilities_ == o.capabilities_ &&
         lanDeviceCount_ == o.lanDeviceCount_ && trafficToday_ == o.trafficToday_ &&
         shareSummary_ == o.shareSummary_ && sameUsers(sharedWith_, o.sharedWith_);
}

Device Device::fromJson(const nlohmann::json& json) {
  Device d;
  d.id_ = asString(member(json, "id"));
  d.name_ = asString(member(json, "name"));
  d.fqdn_ = asString(member(json, "fqdn"));
  d.os_ = enumFrom(member(json, "os"), DeviceOs::other);
  d.osVersion_ = asString(member(json, "os_version"));
  d.kind_ = enumFrom(member(json, "kind"), DeviceKind::other);
  d.meshIp_ = asString(member(json, "mesh_ip"));
  d.approved_ = asBool(member(json, "approved"), true);
  d.online_ = asBool(member(json, "online"), false);
  d.lastSeenAt_ = asTime(member(json, "last_seen_at"));
  d.alwaysOn_ = asBool(member(json, "always_on"), false);
  d.endpoint_ = asStringOrNull(member(json, "endpoint"));
  d.keyExpiresAt_ = asTime(member(json, "key_expires_at"));
  const auto& connection = member(json, "connection");
  d.connection_ = connection.is_object()
                      ? Connection::fromJson(connection)
                      : Connection(d.online_ ? ConnectionType::unknown : ConnectionType::offline);
  d.roles_ = DeviceRoles::fromJson(asJson(member(json, "roles")));
  d.capabilities_ = DeviceCapabilities::fromJson(asJson(member(json, "capabilities")));
  d.lanDeviceCount_ = asInt(member(json, "lan_device_count"));
  d.trafficToday_ = TrafficCounters::fromJson(asJson(member(json, "traffic_today")));
  d.sharedWith_ = asList(member(json, "shared_with"), &UserSummary::fromJson);
  d.shareSummary_ = ShareSummary::fromJson(asJson(member(json, "share_summary")));
  return d;
}
