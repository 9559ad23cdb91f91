#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/device_ref.h"
#include "core/models/port_rule.h"
#include "core/models/shown_text.h"
#include "core/models/user_summary.h"
#include "core/models/wire_enum.h"

enum class ShareKind { device, subnet, exitNode };

template <>
struct WireEnum<ShareKind> {
  static constexpr std::string_view type = "ShareKind";
  static constexpr std::string_view names[] = {"device", "subnet", "exitNode"};
};

enum class ShareStatus { pending, active, declined, revoked, expired, capped };

template <>
struct WireEnum<ShareStatus> {
  static constexpr std::string_view type = "ShareStatus";
  static constexpr std::string_view names[] = {"pending", "active",  "declined",
                                               "revoked", "expired", "capped"};
};

// The LAN device of a subnet share.
class ShareLan {
 public:
  ShareLan() = default;
  static ShareLan fromJson(const nlohmann::json& json);

  // Its address on the owner's LAN.
  const QString& ip() const { return ip_.shown(); }
  const QString& name() const { return name_.shown(); }
  // The address under which the recipient reaches it.
  const QString& virtualIp() const { return virtualIp_.shown(); }

 private:
  ServerText ip_;
  ServerText name_;
  ServerText virtualIp_;
};

// The exit part of an exit-node share.
class ShareExit {
 public:
  ShareExit() = default;
  static ShareExit fromJson(const nlohmann::json& json);

  // No cap when null.
  std::optional<qint64> dataCapBytes() const { return dataCapBytes_; }
  qint64 usedBytes() const { return usedBytes_; }

 private:
  std::optional<qint64> dataCapBytes_;
  qint64 usedBytes_ = 0;
};

// One share between an owner and a recipient.
class Share {
 public:
  Share() = default;
  static Share fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  ShareKind kind() const { return kind_; }
  const UserSummary& owner() const { return owner_; }
  const UserSummary& recipient() const { return recipient_; }
  // The shared device.
  const DeviceRef& device() const { return device_; }
  // Null means all ports.
  const std::optional<QList<PortRule>>& ports() const { return ports_; }
  const std::optional<ShareLan>& lan() const { return lan_; }
  const std::optional<ShareExit>& exit() const { return exit_; }
  ShareStatus status() const { return status_; }
  // Null means no end.
  const std::optional<QDateTime>& expiresAt() const { return expiresAt_; }

 private:
  QString id_;
  ShareKind kind_ = ShareKind::device;
  UserSummary owner_;
  UserSummary recipient_;
  DeviceRef device_;
  std::optional<QList<PortRule>> ports_;
  std::optional<ShareLan> lan_;
  std::optional<ShareExit> exit_;
  ShareStatus status_ = ShareStatus::pending;
  std::optional<QDateTime> expiresAt_;
};
