/*
 * Describes the path to a device: its type, plus an optional ping time and relay. Relay texts are
 * stored as `ServerText` and leave through `shown`, by value, so callers own what they get.
 */
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/shown_text.h"
#include "core/models/wire_enum.h"

enum class ConnectionType { self, direct, relay, offline, unknown };

template <>
struct WireEnum<ConnectionType> {
  static constexpr std::string_view type = "ConnectionType";
  // The names stand in the order of the enumerators above; keep both lists in step when adding a
  // type.
  static constexpr std::string_view names[] = {"self", "direct", "relay", "offline", "unknown"};
};

// How this device reaches another. Readers of the records that embed one
// decide what a missing "connection" means.
class Connection {
 public:
  Connection() = default;
  explicit Connection(ConnectionType type) : type_(type) {}
  static Connection fromJson(const nlohmann::json& json);

  ConnectionType type() const { return type_; }
  // Ping time in milliseconds.
  std::optional<qint64> rttMs() const { return rttMs_; }
  std::optional<QString> relayRegion() const { return shown(relayRegion_); }
  std::optional<QString> relayName() const { return shown(relayName_); }

  friend bool operator==(const Connection&, const Connection&) = default;

 private:
  // A default record is `unknown`, not `offline`.
  ConnectionType type_ = ConnectionType::unknown;
  std::optional<qint64> rttMs_;
  std::optional<ServerText> relayRegion_;
  std::optional<ServerText> relayName_;
};
