#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/connection.h"
#include "core/models/shown_text.h"
#include "core/models/user_summary.h"
#include "core/models/wire_enum.h"

enum class DeviceOs { windows, macos, linux, android, ios, other };

template <>
struct WireEnum<DeviceOs> {
  static constexpr std::string_view type = "DeviceOs";
  static constexpr std::string_view names[] = {"windows", "macos", "linux",
                                               "android", "ios",   "other"};
};

enum class DeviceKind { desktop, laptop, server, phone, tablet, tv, other };

template <>
struct WireEnum<DeviceKind> {
  static constexpr std::string_view type = "DeviceKind";
  static constexpr std::string_view names[] = {"desktop", "laptop", "server", "phone",
                                               "tablet",  "tv",     "other"};
};

// What a device does for the mesh.
class DeviceRoles {
 public:
  DeviceRoles() = default;
  static DeviceRoles fromJson(const nlohmann::json& json);

  bool exitNode() const { return exitNode_; }
  bool subnetRouter() const { return subnetRouter_; }
  // The LAN routes it advertises.
  const QStringList& routes() const { return routes_.shown(); }
  bool gameHost() const { return gameHost_; }
  // Users of its exit may reach its LAN.
  bool exitAllowLan() const { return exitAllowLan_; }

  friend bool operator==(const DeviceRoles&, const DeviceRoles&) = default;

 private:
  bool exitNode_ = false;
  bool subnetRouter_ = false;
  ServerTextList routes_;
  bool gameHost_ = false;
  bool exitAllowLan_ = false;
};

// What a device could do.
class DeviceCapabilities {
 public:
  DeviceCapabilities() = default;
  static DeviceCapabilities fromJson(const nlohmann::json& json);

  bool exitNode() const { return exitNode_; }
  bool subnetRouter() const { return subnetRouter_; }

  friend bool operator==(const DeviceCapabilities&, const DeviceCapabilities&) = default;

 private:
  bool exitNode_ = false;
  bool subnetRouter_ = false;
};

// Bytes received and sent today.
class TrafficCounters {
 public:
  TrafficCounters() = default;
  static TrafficCounters fromJson(const nlohmann::json& json);

  qint64 rxBytes() const { return rxBytes_; }
  qint64 txBytes() const { return txBytes_; }

  friend bool operator==(const TrafficCounters&, const TrafficCounters&) = default;

 private:
  qint64 rxBytes_ = 0;
  qint64 txBytes_ = 0;
};

// How a device is shared.
class ShareSummary {
 public:
  ShareSummary() = default;
  static ShareSummary fromJson(const nlohmann::json& json);

  // The number of friends it is shared with.
  qint64 friends() const { return friends_; }
  // The number of shared ports.
  std::optional<qint64> ports() const { return ports_; }

  friend bool operator==(const ShareSummary&, const ShareSummary&) = default;

 private:
  qint64 friends_ = 0;
  std::optional<qint64> ports_;
};

// One device of the mesh, as seen from the viewing device of the request.
class Device {
 public:
  Device() = default;
  static Device fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const QString& name() const { return name_.shown(); }
  // The full DNS name in the mesh.
  const QString& fqdn() const { return fqdn_.shown(); }
  DeviceOs os() const { return os_; }
  const QString& osVersion() const { return osVersion_.shown(); }
  DeviceKind kind() const { return kind_; }
  const QString& meshIp() const { return meshIp_.shown(); }
  bool approved() const { return approved_; }
  bool online() const { return online_; }
  const std::optional<QDateTime>& lastSeenAt() const { return lastSeenAt_; }
  bool alwaysOn() const { return alwaysOn_; }
  std::optional<QString> endpoint() const { return shown(endpoint_); }
  const std::optional<QDateTime>& keyExpiresAt() const { return keyExpiresAt_; }
  const Connection& connection() const { return connection_; }
  const DeviceRoles& roles() const { return roles_; }
  const DeviceCapabilities& capabilities() const { return capabilities_; }
  qint64 lanDeviceCount() const { return lanDeviceCount_; }
  const TrafficCounters& trafficToday() const { return trafficToday_; }
  const QList<UserSummary>& sharedWith() const { return sharedWith_; }
  const ShareSummary& shareSummary() const { return shareSummary_; }

  // Whether every field is the same, the users it is shared with included
  // field by field (a user compares by id alone). Views that format a
  // thousand devices redo only the ones a refresh changed.
  bool sameAs(const Device& other) const;

 private:
  QString id_;
  ServerText name_;
  ServerText fqdn_;
  DeviceOs os_ = DeviceOs::other;
  ServerText osVersion_;
  DeviceKind kind_ = DeviceKind::other;
  ServerText meshIp_;
  bool approved_ = true;
  bool online_ = false;
  std::optional<QDateTime> lastSeenAt_;
  bool alwaysOn_ = false;
  std::optional<ServerText> endpoint_;
  std::optional<QDateTime> keyExpiresAt_;
  Connection connection_{ConnectionType::offline};
  DeviceRoles roles_;
  DeviceCapabilities capabilities_;
  qint64 lanDeviceCount_ = 0;
  TrafficCounters trafficToday_;
  QList<UserSummary> sharedWith_;
  ShareSummary shareSummary_;
};
