#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

#include "core/models/shown_text.h"

// The daemon's status as the app reads it; missing or mistyped keys take
// their defaults. Its texts stay whole, as they are compared and sent back;
// views lay out the shown form (shownText) of each.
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

  bool operator==(const DaemonStatus&) const = default;

  QString shownDeviceName() const { return shownText(deviceName.value_or(QString())); }
  QString shownMeshIp() const { return shownText(meshIp.value_or(QString())); }
  QString shownServer() const { return shownText(server.value_or(QString())); }
  QString shownOwner() const { return shownText(owner.value_or(QString())); }

  bool registered() const { return state != QLatin1String("needs_login") && deviceId.has_value(); }
  bool wantsUp() const { return registered() && state != QLatin1String("stopped"); }
  // Whether this user may send commands.
  bool canControl() const { return youAreOwner || youAreAdmin || !owner.has_value(); }
};
