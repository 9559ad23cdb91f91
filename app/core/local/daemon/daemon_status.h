#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The daemon's status as the app reads it; missing or mistyped keys take
// their defaults.
class DaemonStatus {
 public:
  QString state = QStringLiteral("needs_login");
  bool online = false;
  bool unattended = false;
  bool youAreOwner = false;
  bool youAreAdmin = false;
  std::optional<QString> server;
  std::optional<QString> deviceId;
  std::optional<QString> deviceName;
  std::optional<QString> meshIp;
  std::optional<QString> owner;

  static DaemonStatus fromJson(const nlohmann::json& status);

  bool registered() const { return state != QLatin1String("needs_login") && deviceId.has_value(); }
  bool wantsUp() const { return registered() && state != QLatin1String("stopped"); }
  // Whether this user may send commands.
  bool canControl() const { return youAreOwner || youAreAdmin || !owner.has_value(); }
};
