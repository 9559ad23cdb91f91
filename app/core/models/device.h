#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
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
// A record never changes once read, so its copies share one set of fields:
// the store's list, its display order and the views' lists hold the same
// thousand records, not a copy each.
class Device {
 public:
  Device();
  // Copied, never moved: a moved-from record would have no fields to read,
  // and a copy costs only a count of references.
  Device(const Device&) = default;
  Device& operator=(const Device&) = default;
  static Device fromJson(const nlohmann::json& json);

  const QString& id() const { return d_->id; }
  const QString& name() const { return d_->name.shown(); }
  // The full DNS name in the mesh.
  const QString& fqdn() const { return d_->fqdn.shown(); }
  DeviceOs os() const { return d_->os; }
  const QString& osVersion() const { return d_->osVersion.shown(); }
  DeviceKind kind() const { return d_->kind; }
  const QString& meshIp() const { return d_->meshIp.shown(); }
  bool approved() const { return d_->approved; }
  bool online() const { return d_->online; }
  const std::optional<QDateTime>& lastSeenAt() const { return d_->lastSeenAt; }
  bool alwaysOn() const { return d_->alwaysOn; }
  std::optional<QString> endpoint() const { return shown(d_->endpoint); }
  const std::optional<QDateTime>& keyExpiresAt() const { return d_->keyExpiresAt; }
  const Connection& connection() const { return d_->connection; }
  const DeviceRoles& roles() const { return d_->roles; }
  const DeviceCapabilities& capabilities() const { return d_->capabilities; }
  qint64 lanDeviceCount() const { return d_->lanDeviceCount; }
  const TrafficCounters& trafficToday() const { return d_->trafficToday; }
  const QList<UserSummary>& sharedWith() const { return d_->sharedWith; }
  const ShareSummary& shareSummary() const { return d_->shareSummary; }

  // Whether every field is the same, the users it is shared with included
  // field by field (a user compares by id alone). Views that format a
  // thousand devices redo only the ones a refresh changed.
  bool sameAs(const Device& other) const;

 private:
  struct Fields {
    QString id;
    ServerText name;
    ServerText fqdn;
    DeviceOs os = DeviceOs::other;
    ServerText osVersion;
    DeviceKind kind = DeviceKind::other;
    ServerText meshIp;
    bool approved = true;
    bool online = false;
    std::optional<QDateTime> lastSeenAt;
    bool alwaysOn = false;
    std::optional<ServerText> endpoint;
    std::optional<QDateTime> keyExpiresAt;
    Connection connection{ConnectionType::offline};
    DeviceRoles roles;
    DeviceCapabilities capabilities;
    qint64 lanDeviceCount = 0;
    TrafficCounters trafficToday;
    QList<UserSummary> sharedWith;
    ShareSummary shareSummary;
  };
  explicit Device(std::shared_ptr<const Fields> fields) : d_(std::move(fields)) {}

  std::shared_ptr<const Fields> d_;
};
