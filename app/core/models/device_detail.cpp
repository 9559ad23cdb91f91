/*
 * Passes the whole object to `Device::fromJson`, because the device's keys sit beside the three
 * lists, not under their own key.
 */
#include "core/models/device_detail.h"

#include "core/models/json_helpers.h"

DeviceDetail DeviceDetail::fromJson(const nlohmann::json& json) {
  DeviceDetail d;
  d.device_ = Device::fromJson(json);
  d.lanDevices_ = asList(member(json, "lan_devices"), &LanDevice::fromJson);
  d.shares_ = asList(member(json, "shares"), &Share::fromJson);
  d.exitUsage_ = asList(member(json, "exit_usage"), &ExitUsage::fromJson);
  return d;
}
