#pragma once

#include <string>

#include "records/connection_json.h"
#include "records/record_json.h"

// One device of the mesh as the control server sends it (a list entry of
// GET /devices, or a device detail, whose extra lists sit in the same
// object). A new builder writes only the keys set, so every other field
// takes its reader's default; withEveryKey() writes them all, as a real
// server does. Setters without a value set the flag.
class DeviceJson : public RecordJson<DeviceJson> {
 public:
  // Every key at a plain value: named nothing, approved, offline, no roles.
  static DeviceJson withEveryKey();

  DeviceJson& id(ojson v);
  DeviceJson& name(ojson v);
  DeviceJson& fqdn(ojson v);
  DeviceJson& os(ojson v);
  DeviceJson& osVersion(ojson v);
  DeviceJson& kind(ojson v);
  DeviceJson& meshIp(ojson v);
  DeviceJson& approved(ojson v = true);
  DeviceJson& online(ojson v = true);
  DeviceJson& lastSeenAt(ojson v);
  DeviceJson& alwaysOn(ojson v = true);
  DeviceJson& endpoint(ojson v);
  DeviceJson& keyExpiresAt(ojson v);
  DeviceJson& connection(ojson v);

  // Its roles.
  DeviceJson& roles(ojson v);
  DeviceJson& exitNode(ojson v = true);
  DeviceJson& subnetRouter(ojson v = true);
  DeviceJson& routes(ojson v);
  DeviceJson& gameHost(ojson v = true);
  DeviceJson& exitAllowLan(ojson v = true);
  // Its capabilities.
  DeviceJson& exitNodeCapable(ojson v = true);
  DeviceJson& subnetRouterCapable(ojson v = true);

  DeviceJson& lanDeviceCount(ojson v);
  DeviceJson& trafficToday(ojson rxBytes, ojson txBytes);
  // A list of users.
  DeviceJson& sharedWith(ojson v);
  // The share summary: friends and ports; kinds, which the app does not keep.
  DeviceJson& shareSummary(ojson friends, ojson ports = nullptr);
  DeviceJson& shareKinds(ojson v);

  // Keys a server sends that the app does not keep.
  DeviceJson& owner(ojson v);
  DeviceJson& nodeKey(ojson v);
  DeviceJson& location(ojson v);

  // A device detail's lists.
  DeviceJson& lanDevices(ojson v);
  DeviceJson& shares(ojson v);
  DeviceJson& exitUsage(ojson v);

  // What a server keeping devices in this form reads back: "" or false when
  // the key is missing or not of its type. (A flag's reader is not named
  // like its setter, which takes a default.)
  std::string id() const;
  std::string name() const;
  std::string fqdn() const;
  std::string meshIp() const;
  std::string kind() const;
  // null when missing.
  const ojson& lastSeenAt() const;
  std::string connectionType() const;
  // The users it is shared with and the friends its share summary counts.
  const ojson& sharedWith() const;
  long long shareFriends() const;
  const ojson& lanDevices() const;
  bool isOnline() const;
  // null when missing.
  const ojson& connection() const;
  const ojson& location() const;
  bool isExitNode() const;
  bool canBeExitNode() const;
  bool canBeSubnetRouter() const;
};
