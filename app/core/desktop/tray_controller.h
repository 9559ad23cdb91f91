#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

#include "core/desktop/host_channel.h"
#include "core/local/daemon/daemon_status.h"

class AppController;

// Keeps the tray icon, its tooltip and its menu in step with the node
// daemon, over the channel "marrowin/tray", and carries out the menu's
// commands. Lives as long as the root view, signed in or not:
//
//   tray_ = new TrayController(controller, [hub] { hub->go(Dest::settings); },
//                              HostChannel::named(kTrayChannel), TrayController::kPeriod,
//                              this);
//   tray_->start();
//   ...
//   tray_->dispose();  // with the root, before the chrome goes
// (the whole recipe, main included: desktop/desktop_hosts.h)
//
// Everything runs on the UI thread. Status reads never overlap from the
// timer (a tick while one waits is skipped), and an answer older than the
// last one applied is dropped, so a slow read cannot undo a newer one.
class TrayController : public QObject {
  Q_OBJECT

 public:
  static inline const QString kChannel = kTrayChannel;
  static constexpr std::chrono::milliseconds kPeriod{std::chrono::seconds(5)};

  TrayController(AppController& app, std::function<void()> onSetup, HostChannel& channel,
                 std::chrono::milliseconds period = kPeriod, QObject* parent = nullptr);
  ~TrayController() override;

  // Sets the handler for the host's calls, listens to the app, starts the
  // timer, refreshes once and sends the hide-on-close choice, waiting for
  // none of them.
  void start();
  // Stops the timer and the listening; the host's handler stays.
  void dispose();

  // Reads the daemon's status (a failure counts as no daemon) and pushes it.
  QCoro::Task<> refresh();
  // Sends "update" with the menu of the last status.
  QCoro::Task<> push();
  // Sends "setHideOnClose" with the keep-in-tray setting.
  QCoro::Task<> applyHideOnClose();
  // Carries out one menu command; dropped while another runs.
  QCoro::Task<> run(QString id);

  // What the timer does every period: a refresh, unless one still waits.
  void tick();

  const std::optional<DaemonStatus>& lastStatus() const { return last_; }
  bool busy() const { return busy_; }

  // The "update" argument for a status in a language.
  static QVariantMap updateArgument(const QString& localeCode,
                                    const std::optional<DaemonStatus>& status);

 private:
  QCoro::Task<QVariant> onHostCall(QString method, QVariant argument);
  QCoro::Task<> command(QString id, std::optional<DaemonStatus> status);
  void onAppChanged();
  // Runs a task without a caller; what it lets through is logged.
  void detach(QCoro::Task<> task, const char* what);

  AppController& app_;
  std::function<void()> onSetup_;
  HostChannel& channel_;
  QTimer timer_;
  QMetaObject::Connection appListener_;
  std::optional<DaemonStatus> last_;
  // The last "update" sent, unless it failed.
  std::optional<QVariantMap> pushed_;
  bool busy_ = false;
  // Status reads: started, still waiting, and the newest whose answer was
  // applied.
  quint64 readsStarted_ = 0;
  int readsWaiting_ = 0;
  quint64 readApplied_ = 0;
};
