#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/connection.h"
#include "core/models/device_ref.h"
#include "core/models/shown_text.h"
#include "core/models/user_summary.h"

// A device the user can route through: their own, or one a friend shares.
class ExitNode {
 public:
  ExitNode() = default;
  static ExitNode fromJson(const nlohmann::json& json);

  const DeviceRef& device() const { return device_; }
  const UserSummary& owner() const { return owner_; }
  bool mine() const { return mine_; }
  bool online() const { return online_; }
  std::optional<QString> location() const { return shown(location_); }
  // Unknown when the server sends none, whatever "online" says.
  const Connection& connection() const { return connection_; }
  // No end when null.
  const std::optional<QDateTime>& expiresAt() const { return expiresAt_; }
  // No cap when null.
  std::optional<qint64> dataCapBytes() const { return dataCapBytes_; }
  qint64 usedBytes() const { return usedBytes_; }

 private:
  DeviceRef device_;
  UserSummary owner_;
  bool mine_ = false;
  bool online_ = false;
  std::optional<ServerText> location_;
  Connection connection_{ConnectionType::unknown};
  std::optional<QDateTime> expiresAt_;
  std::optional<qint64> dataCapBytes_;
  qint64 usedBytes_ = 0;
};
