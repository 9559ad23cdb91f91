/*
 * Builds device records from JSON and compares them. `Device::fromJson` fills one mutable set of
 * fields, calling the smaller readers for nested objects, then hands it over as const; from then
 * on copies of the device share it. `sameAs` uses that sharing as a shortcut before it compares
 * the fields one by one.
 */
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

// All default devices share one static set of default fields, so `d_` is never null and the
// accessors dereference it without a check.
Device::Device() {
  static const auto empty = std::make_shared<const Fields>();
  d_ = empty;
}

bool Device::sameAs(const Device& other) const {
  // Copies of one record share their fields, so equal pointers settle the answer at once. Two
  // records read separately from equal JSON have different pointers and go through the full
  // comparison.
  if (d_ == other.d_) return true;
  const auto sameUsers = [](const QList<UserSummary>& a, const QList<UserSummary>& b) {
    // Passing both ends makes lists of different length unequal without reading past the shorter
    // one. Order counts too: the same two users swapped compare as different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const UserSummary& x, const UserSummary& y) {
                        return x.id() == y.id() && x.username() == y.username() &&
                               x.displayName() == y.displayName() && x.avatar() == y.avatar();
                      });
  };
  const Fields& a = *d_;
  const Fields& o = *other.d_;
  // A field added to `Fields` must be added here as well, or a change in it would go unnoticed.
  return a.id == o.id && a.name == o.name && a.fqdn == o.fqdn && a.os == o.os &&
         a.osVersion == o.osVersion && a.kind == o.kind && a.meshIp == o.meshIp &&
         a.approved == o.approved && a.online == o.online && a.lastSeenAt == o.lastSeenAt &&
         a.alwaysOn == o.alwaysOn && a.endpoint == o.endpoint && a.keyExpiresAt == o.keyExpiresAt &&
         a.connection == o.connection && a.roles == o.roles && a.capabilities == o.capabilities &&
         a.lanDeviceCount == o.lanDeviceCount && a.trafficToday == o.trafficToday &&
         a.shareSummary == o.shareSummary && sameUsers(a.sharedWith, o.sharedWith);
}

Device Device::fromJson(const nlohmann::json& json) {
  auto d = std::make_shared<Fields>();
  d->id = asString(member(json, "id"));
  d->name = asString(member(json, "name"));
  d->fqdn = asString(member(json, "fqdn"));
  d->os = enumFrom(member(json, "os"), DeviceOs::other);
  d->osVersion = asString(member(json, "os_version"));
  d->kind = enumFrom(member(json, "kind"), DeviceKind::other);
  d->meshIp = asString(member(json, "mesh_ip"));
  d->approved = asBool(member(json, "approved"), true);
  d->online = asBool(member(json, "online"), false);
  d->lastSeenAt = asTime(member(json, "last_seen_at"));
  d->alwaysOn = asBool(member(json, "always_on"), false);
  d->endpoint = asStringOrNull(member(json, "endpoint"));
  d->keyExpiresAt = asTime(member(json, "key_expires_at"));
  const auto& connection = member(json, "connection");
  // Needs `online` to be read already. Without a connection object, an online device gets
  // `unknown` and one that is not online gets `offline`; a connection object is used as sent,
  // whatever `online` says.
  d->connection = connection.is_object()
                      ? Connection::fromJson(connection)
                      : Connection(d->online ? ConnectionType::unknown : ConnectionType::offline);
  d->roles = DeviceRoles::fromJson(asJson(member(json, "roles")));
  d->capabilities = DeviceCapabilities::fromJson(asJson(member(json, "capabilities")));
  d->lanDeviceCount = asInt(member(json, "lan_device_count"));
  d->trafficToday = TrafficCounters::fromJson(asJson(member(json, "traffic_today")));
  d->sharedWith = asList(member(json, "shared_with"), &UserSummary::fromJson);
  d->shareSummary = ShareSummary::fromJson(asJson(member(json, "share_summary")));
  return Device(std::move(d));
}
