#pragma once

#include <QFuture>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <memory>

#include "core/local/daemon/daemon_client.h"

// The client of the daemon's local API pipe (a Unix socket on POSIX), and
// the elevated start of the daemon executable for install and removal.
class WindowsDaemonClient : public DaemonClient {
 public:
  struct Settings {
    // The app's own resolved executable; the daemon lies beside it.
    QString appExecutable;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The elevation step, by absolute path (POSIX: pkexec).
    QString elevateProgram = QStringLiteral("/usr/bin/pkexec");
    // A status read, and any command but "up".
    std::chrono::milliseconds exchangeDeadline{std::chrono::seconds(15)};
    // "up" waits for the registration: the daemon's 10 s connect and 45 s
    // request limits and a margin.
    std::chrono::milliseconds upDeadline{std::chrono::seconds(70)};
    std::chrono::milliseconds busyWait{2000};
  };

  explicit WindowsDaemonClient(QStringList pipeNames, Settings settings = defaultSettings());
  ~WindowsDaemonClient() override;

  static Settings defaultSettings();

  const QStringList& pipeNames() const { return pipeNames_; }

  QCoro::Task<std::optional<DaemonStatus>> status() override;
  QCoro::Task<DaemonStatus> up(QString server, std::optional<QString> authKey = std::nullopt,
                               std::optional<QString> kind = std::nullopt) override;
  QCoro::Task<DaemonStatus> down() override;
  QCoro::Task<DaemonStatus> logout() override;
  QCoro::Task<DaemonStatus> setUnattended(bool on) override;
  QCoro::Task<void> installService() override;
  QCoro::Task<void> uninstallService() override;
  QCoro::Task<bool> launchAtSignIn() override;
  QCoro::Task<void> setLaunchAtSignIn(bool on) override;
  bool managedByInstaller() const override;

  // The sign-in start entry (POSIX: the XDG autostart file).
  QString autostartFile() const;

 private:
  QCoro::Task<std::optional<nlohmann::json>> request(std::string line,
                                                     std::chrono::milliseconds deadline);
  QCoro::Task<DaemonStatus> command(std::string line, std::chrono::milliseconds deadline);
  QCoro::Task<void> runElevated(QString argument);

  QStringList pipeNames_;
  Settings settings_;
  // The one status read in flight, shared by every caller meanwhile.
  std::optional<QFuture<std::optional<QString>>> statusRead_;
};

// The pipe the app talks to: the service pipe, or the one named by
// MARROWIN_DAEMON_PIPE (a development daemon's, as ./dev run sets it).
QStringList daemonPipeNames(const QProcessEnvironment& environment);

// The app's one instance, on the pipe of daemonPipeNames.
std::unique_ptr<DaemonClient> createDaemonClient();
