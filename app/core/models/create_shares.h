#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <variant>

#include "core/models/port_rule.h"

// What one share of a POST /shares request gives; each names the shared
// device by its id.

// The device itself, on the listed ports (none: all ports).
struct DeviceShareItem {
  QString deviceId{};
  std::optional<QList<PortRule>> ports = std::nullopt;
};

// One device of the shared device's LAN, by its LAN address.
struct SubnetShareItem {
  QString deviceId{};
  QString lanIp{};
};

// Use of the device as an exit node, up to a data cap (none: no cap).
struct ExitShareItem {
  QString deviceId{};
  std::optional<qint64> dataCapBytes = std::nullopt;
};

// The three kinds form a closed set.
using ShareItem = std::variant<DeviceShareItem, SubnetShareItem, ExitShareItem>;

const QString& shareItemDeviceId(const ShareItem& item);
nlohmann::ordered_json shareItemToJson(const ShareItem& item);

// The request that creates shares for one friend.
struct CreateShares {
  QString recipientId{};
  // Null for a permanent share.
  std::optional<qint64> durationSeconds = std::nullopt;
  QList<ShareItem> items{};

  nlohmann::ordered_json toJson() const;
};
