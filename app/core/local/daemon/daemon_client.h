#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

#include "core/local/daemon/daemon_status.h"

// The app's way to the node daemon on this PC. Failures are ApiException.
class DaemonClient {
 public:
  virtual ~DaemonClient() = default;

  // None when no daemon answers; never fails.
  virtual QCoro::Task<std::optional<DaemonStatus>> status() = 0;
  virtual QCoro::Task<DaemonStatus> up(QString server,
                                       std::optional<QString> authKey = std::nullopt,
                                       std::optional<QString> kind = std::nullopt) = 0;
  virtual QCoro::Task<DaemonStatus> down() = 0;
  virtual QCoro::Task<DaemonStatus> logout() = 0;
  virtual QCoro::Task<DaemonStatus> setUnattended(bool on) = 0;

  virtual QCoro::Task<void> installService() = 0;
  virtual QCoro::Task<void> uninstallService() = 0;

  virtual QCoro::Task<bool> launchAtSignIn() = 0;
  virtual QCoro::Task<void> setLaunchAtSignIn(bool on) = 0;

  // The app runs from the installer's folder.
  virtual bool managedByInstaller() const = 0;
};
