#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

#include "core/models/wire_enum.h"

enum class LanDeviceKind { nas, printer, camera, tv, console, computer, phone, smartHome, other };

template <>
struct WireEnum<LanDeviceKind> {
  static constexpr std::string_view type = "LanDeviceKind";
  static constexpr std::string_view names[] = {
      "nas", "printer", "camera", "tv", "console", "computer", "phone", "smartHome", "other"};
};

// A device seen on the LAN of a mesh device.
class LanDevice {
 public:
  LanDevice() = default;
  static LanDevice fromJson(const nlohmann::json& json);

  const QString& ip() const { return ip_; }
  const QString& name() const { return name_; }
  LanDeviceKind kind() const { return kind_; }
  const std::optional<QString>& mac() const { return mac_; }
  bool smartHome() const { return smartHome_; }
  const std::optional<QDateTime>& lastSeenAt() const { return lastSeenAt_; }

 private:
  QString ip_;
  QString name_;
  LanDeviceKind kind_ = LanDeviceKind::other;
  std::optional<QString> mac_;
  bool smartHome_ = false;
  std::optional<QDateTime> lastSeenAt_;
};
