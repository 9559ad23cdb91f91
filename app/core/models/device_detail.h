#pragma once

#include <QList>

#include <nlohmann/json_fwd.hpp>

#include "core/models/device.h"
#include "core/models/exit_usage.h"
#include "core/models/lan_device.h"
#include "core/models/share.h"

// One device with its LAN neighbours, shares and exit usage
// (GET and PATCH /devices/{id}). The device keys sit in the same object.
class DeviceDetail {
 public:
  DeviceDetail() = default;
  static DeviceDetail fromJson(const nlohmann::json& json);

  const Device& device() const { return device_; }
  const QList<LanDevice>& lanDevices() const { return lanDevices_; }
  const QList<Share>& shares() const { return shares_; }
  const QList<ExitUsage>& exitUsage() const { return exitUsage_; }

 private:
  Device device_;
  QList<LanDevice> lanDevices_;
  QList<Share> shares_;
  QList<ExitUsage> exitUsage_;
};
