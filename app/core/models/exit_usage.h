#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/device_ref.h"
#include "core/models/user_summary.h"

// One friend's use of one of the user's exit nodes through a share.
class ExitUsage {
 public:
  ExitUsage() = default;
  static ExitUsage fromJson(const nlohmann::json& json);

  const QString& shareId() const { return shareId_; }
  const UserSummary& user() const { return user_; }
  // The exit node used.
  const DeviceStub& device() const { return device_; }
  qint64 usedBytes() const { return usedBytes_; }
  qint64 usedTodayBytes() const { return usedTodayBytes_; }
  // No cap when null.
  std::optional<qint64> dataCapBytes() const { return dataCapBytes_; }
  // No end when null.
  const std::optional<QDateTime>& expiresAt() const { return expiresAt_; }
  bool activeNow() const { return activeNow_; }

 private:
  QString shareId_;
  UserSummary user_;
  DeviceStub device_;
  qint64 usedBytes_ = 0;
  qint64 usedTodayBytes_ = 0;
  std::optional<qint64> dataCapBytes_;
  std::optional<QDateTime> expiresAt_;
  bool activeNow_ = false;
};
