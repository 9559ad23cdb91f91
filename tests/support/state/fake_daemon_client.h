#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/data/api_exception.h"
#include "core/local/daemon/daemon_client.h"

// A node daemon in memory. `running` false: status() gives none and every
// command fails with "daemon_missing" (installing the service starts one). `calls` logs each call
// with its arguments; `fail` makes one command fail; `onUp` runs inside up(), before it answers.
class FakeDaemonClient : public DaemonClient {
 public:
  bool running = true;
  DaemonStatus current;
  QStringList calls;
  QHash<QString, ApiException> failures;
  std::function<void()> onUp;

  void fail(const QString& name, const QString& code) {
    failures.insert(name, ApiException(code, QStringLiteral("failed: ") + name));
  }

  QCoro::Task<std::optional<DaemonStatus>> status() override {
    calls << QStringLiteral("status");
    if (!running) co_return std::nullopt;
    // Copies throughout: QCoro's co_return moves from a non-const lvalue.
    co_return std::optional<DaemonStatus>(current);
  }
  QCoro::Task<DaemonStatus> up(QString server, std::optional<QString> authKey,
                               std::optional<QString> kind) override {
    calls << QStringLiteral("up %1 %2 %3")
                 .arg(server, authKey.value_or(QStringLiteral("-")),
                      kind.value_or(QStringLiteral("-")));
    check("up");
    current.state = QStringLiteral("running");
    current.server = server;
    current.deviceId = QStringLiteral("pc-1");
    // May register elsewhere and change what is answered.
    if (onUp) onUp();
    co_return DaemonStatus(current);
  }
  QCoro::Task<DaemonStatus> down() override { co_return command("down"); }
  QCoro::Task<DaemonStatus> logout() override {
    DaemonStatus s = command("logout");
    current = DaemonStatus{};
    co_return s;
  }
  QCoro::Task<DaemonStatus> setUnattended(bool on) override {
    DaemonStatus s = command("setUnattended");
    current.unattended = on;
    s.unattended = on;
    co_return s;
  }
  // Installing and removing the service start the daemon's executable, not a
  // command to a running daemon: they work whether one runs or not, and
  // leave one running or none.
  QCoro::Task<void> installService() override {
    service("installService");
    running = true;
    co_return;
  }
  QCoro::Task<void> uninstallService() override {
    service("uninstallService");
    running = false;
    co_return;
  }
  QCoro::Task<bool> launchAtSignIn() override { co_return bool(launch); }
  QCoro::Task<void> setLaunchAtSignIn(bool on) override {
    launch = on;
    co_return;
  }
  bool managedByInstaller() const override { return false; }

  bool launch = false;

 private:
  void check(const QString& name) {
    if (!running) {
      throw ApiException(QStringLiteral("daemon_missing"),
                         QStringLiteral("The Marrowin background service is not running."));
    }
    auto it = failures.find(name);
    if (it != failures.end()) throw *it;
  }
  void service(const QString& name) {
    calls << name;
    auto it = failures.find(name);
    if (it != failures.end()) throw *it;
  }
  DaemonStatus command(const QString& name) {
    calls << name;
    check(name);
    return current;
  }
};
