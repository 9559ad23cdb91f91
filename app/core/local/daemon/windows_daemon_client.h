#pragma once

#include <QFuture>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

#include "core/local/daemon/daemon_client.h"

#ifdef Q_OS_WIN
inline constexpr bool kWindowsSide = true;
#else
inline constexpr bool kWindowsSide = false;
#endif

// The client of the daemon's local API pipe (a Unix socket on POSIX), and
// the elevated start of the daemon executable for install and removal.
class WindowsDaemonClient : public DaemonClient {
 public:
  // The exit code of a program run to its end (-1 for a crash); throws
  // ApiException "internal" when the program cannot be started.
  using ProcessRunner = std::function<QCoro::Task<int>(QString program, QStringList arguments)>;

  struct Settings {
    // The app's own resolved executable; the daemon lies beside it.
    QString appExecutable;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The Windows side (the Run key through reg.exe, elevation through
    // PowerShell) or the POSIX stand-in (the XDG autostart file, pkexec).
    // Both are built everywhere; tests pick either.
    bool windowsSide = kWindowsSide;
    // Windows side: the system folder, which holds reg.exe and PowerShell.
    QString systemFolder;
    // POSIX side: the elevation step, by absolute path.
    QString elevateProgram = QStringLiteral("/usr/bin/pkexec");
    // Runs reg.exe, PowerShell and pkexec; empty: QProcess with `environment`.
    ProcessRunner runProcess;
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
  QCoro::Task<int> run(QString program, QStringList arguments);
  // The app's executable as the platform writes it (Windows: backslashes).
  QString executable() const;
  char separator() const { return settings_.windowsSide ? '\\' : '/'; }
  QString systemFolder() const;
  QCoro::Task<bool> runKeyPresent();
  QCoro::Task<void> setRunKey(bool on);
  QCoro::Task<bool> autostartPresent();
  QCoro::Task<void> setAutostart(bool on);

  QStringList pipeNames_;
  Settings settings_;
  // The one status read in flight, shared by every caller meanwhile, and
  // how many commands had ended when it began.
  std::optional<QFuture<std::optional<QString>>> statusRead_;
  quint64 statusReadAfter_ = 0;
  quint64 commandsEnded_ = 0;
};

// The pipe the app talks to: the service pipe, or the one named by
// MARROWIN_DAEMON_PIPE (a development daemon's, as ./dev run sets it).
QStringList daemonPipeNames(const QProcessEnvironment& environment);

// The app's one instance, on the pipe of daemonPipeNames.
std::unique_ptr<DaemonClient> createDaemonClient();
