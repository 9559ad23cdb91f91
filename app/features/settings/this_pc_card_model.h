#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/local/daemon/daemon_status.h"
#include "core/state/app_controller.h"
#include "core/state/liveness.h"
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The settings screen's card of this PC's node daemon: its status, read
// every 3 s, and the actions on it (install, connect, up, down, remove,
// unattended, start at sign-in, uninstall), one at a time under one busy key.
// Status reads never overlap: a tick that finds one under way is skipped,
// and a read asked for meanwhile runs once the current one has ended, so
// the read started last decides what the card shows.
class ThisPcCardModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(AppController* controller READ controller WRITE setController NOTIFY changed FINAL)

  Q_PROPERTY(bool loaded READ loaded NOTIFY changed FINAL)
  Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY changed FINAL)
  Q_PROPERTY(bool online READ online NOTIFY changed FINAL)
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed FINAL)
  // Empty when the card shows no such line.
  Q_PROPERTY(QString ownerLine READ ownerLine NOTIFY changed FINAL)
  Q_PROPERTY(QString otherServerLine READ otherServerLine NOTIFY changed FINAL)
  Q_PROPERTY(bool showOtherServer READ showOtherServer NOTIFY changed FINAL)

  // Exactly one of the three status blocks, once loaded.
  Q_PROPERTY(bool showRepair READ showRepair NOTIFY changed FINAL)
  Q_PROPERTY(bool showInstall READ showInstall NOTIFY changed FINAL)
  Q_PROPERTY(bool showButtons READ showButtons NOTIFY changed FINAL)

  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  Q_PROPERTY(bool idle READ idle NOTIFY changed FINAL)
  // The first button of the status block: "down", "up" or "connect".
  Q_PROPERTY(QString mainKey READ mainKey NOTIFY changed FINAL)
  Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY changed FINAL)
  // Disconnect is the outline kind; Connect and Connect this PC primary.
  Q_PROPERTY(bool mainOutline READ mainOutline NOTIFY changed FINAL)
  Q_PROPERTY(bool mainEnabled READ mainEnabled NOTIFY changed FINAL)
  Q_PROPERTY(bool removeShown READ removeShown NOTIFY changed FINAL)
  Q_PROPERTY(bool removeEnabled READ removeEnabled NOTIFY changed FINAL)
  Q_PROPERTY(bool unattended READ unattended NOTIFY changed FINAL)
  Q_PROPERTY(bool unattendedEnabled READ unattendedEnabled NOTIFY changed FINAL)
  Q_PROPERTY(bool startup READ startup NOTIFY changed FINAL)
  Q_PROPERTY(bool keepInTray READ keepInTray NOTIFY changed FINAL)
  Q_PROPERTY(bool keepInTrayAvailable READ keepInTrayAvailable NOTIFY changed FINAL)
  Q_PROPERTY(QString keepInTraySubtitle READ keepInTraySubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool uninstallShown READ uninstallShown NOTIFY changed FINAL)

 public:
  static constexpr int kPollMs = 3000;

  explicit ThisPcCardModel(QObject* parent = nullptr);
  ~ThisPcCardModel() override;

  AppController* controller() const { return controller_.data(); }
  // The first controller starts the status and start-up reads and the poll.
  void setController(AppController* controller);

  bool loaded() const { return loaded_; }
  bool hasStatus() const { return status_.has_value(); }
  const std::optional<DaemonStatus>& status() const { return status_; }
  bool online() const { return status_ && status_->online; }
  QString statusLine() const;
  QString ownerLine() const;
  bool showOtherServer() const;
  QString otherServerLine() const;
  bool showRepair() const { return loaded_ && !status_ && managedByInstaller(); }
  bool showInstall() const { return loaded_ && !status_ && !managedByInstaller(); }
  bool showButtons() const { return loaded_ && status_.has_value(); }

  const QString& busyKey() const { return busy_.key(); }
  bool busy() const { return busy_.busy(); }
  bool idle() const { return !busy_.busy(); }
  // Whether the action running is `action` ("install", a mainKey, ...). A
  // control asks with `loading: card.busy && card.isBusy("install")`, reading
  // `busy` so that the binding follows changed().
  Q_INVOKABLE bool isBusy(const QString& action) const { return busy_.isBusy(action); }
  QString mainKey() const;
  QString mainLabel() const;
  bool mainOutline() const { return mainKey() == QLatin1String("down"); }
  bool mainEnabled() const;
  bool removeShown() const { return status_ && status_->registered(); }
  bool removeEnabled() const { return idle() && removeShown() && status_->canControl(); }
  bool unattended() const { return status_ && status_->unattended; }
  bool unattendedEnabled() const {
    return idle() && status_ && status_->registered() && status_->canControl();
  }
  bool startup() const { return startup_; }
  // Off and not offered where the desktop has no notification area: the
  // window could not be brought back, so closing it ends the app.
  bool keepInTrayAvailable() const { return controller_ && controller_->trayAvailable(); }
  bool keepInTray() const { return keepInTrayAvailable() && controller_->keepInTray(); }
  // What the switch does, or why it is not offered.
  QString keepInTraySubtitle() const;
  bool uninstallShown() const { return status_.has_value() && !managedByInstaller(); }

  // One poll tick; skipped while a read is under way.
  Q_INVOKABLE void poll();
  // A read now, or right after the one under way.
  Q_INVOKABLE void refresh();

  Q_INVOKABLE void install();
  // The status block's first button (mainKey).
  Q_INVOKABLE void pressMain();
  // Asks first; the card stays busy while the question is open.
  Q_INVOKABLE void remove();
  Q_INVOKABLE void changeUnattended(bool on);
  Q_INVOKABLE void changeStartup(bool on);
  // Not one of the card's actions: flips even while one runs.
  Q_INVOKABLE void changeKeepInTray(bool keep);
  // Asks first, outside any action.
  Q_INVOKABLE void uninstall();

 private:
  bool managedByInstaller() const;
  DaemonClient* daemon() const { return controller_ ? &controller_->daemon() : nullptr; }
  void startRead();
  QCoro::Task<> read();
  QCoro::Task<> loadStartup();
  // The frame of every action: busy under `key`, a red snack on failure,
  // then a fresh status read.
  void run(const QString& key, std::function<QCoro::Task<>()> action);
  QCoro::Task<> runTask(QString key, std::function<QCoro::Task<>()> action);
  QCoro::Task<> askAndUninstall();
  static QCoro::Task<> changeStartupTask(QPointer<ThisPcCardModel> self, bool on);

  QPointer<AppController> controller_;
  QMetaObject::Connection controllerChanged_;
  std::optional<DaemonStatus> status_;
  bool loaded_ = false;
  bool startup_ = false;
  BusyState busy_{[this] { Q_EMIT changed(); }};
  bool started_ = false;
  bool reading_ = false;
  bool readAgain_ = false;
  QTimer timer_;
};
