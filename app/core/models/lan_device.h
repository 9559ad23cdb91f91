/*
 * Describes a device found on a local network as values set by fromJson and read through const
 * accessors. Missing details fall back to kind other, no MAC address and no last-seen time.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/shown_text.h"
#include "core/models/wire_enum.h"

enum class LanDeviceKind { nas, printer, camera, tv, console, computer, phone, smartHome, other };

template <>
struct WireEnum<LanDeviceKind> {
  static constexpr std::string_view type = "LanDeviceKind";
  // Follows the enumerator order, so names[7], "smartHome", belongs to LanDeviceKind::smartHome;
  // insert a new kind at the same place in both.
  static constexpr std::string_view names[] = {
      "nas", "printer", "camera", "tv", "console", "computer", "phone", "smartHome", "other"};
};

// A device seen on the LAN of a mesh device.
class LanDevice {
 public:
  LanDevice() = default;
  static LanDevice fromJson(const nlohmann::json& json);

  const QString& ip() const { return ip_.shown(); }
  const QString& name() const { return name_.shown(); }
  LanDeviceKind kind() const { return kind_; }
  std::optional<QString> mac() const { return shown(mac_); }
  bool smartHome() const { return smartHome_; }
  const std::optional<QDateTime>& lastSeenAt() const { return lastSeenAt_; }

 private:
  ServerText ip_;
  ServerText name_;
  LanDeviceKind kind_ = LanDeviceKind::other;
  std::optional<ServerText> mac_;
  bool smartHome_ = false;
  std::optional<QDateTime> lastSeenAt_;
};
