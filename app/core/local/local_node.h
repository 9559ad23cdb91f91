#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "core/local/app_info.h"
#include "core/local/app_route.h"
#include "core/local/app_rule.h"
#include "core/local/exit_mode.h"
#include "core/local/ping_result.h"
#include "core/local/public_ip.h"
#include "core/local/readiness_check.h"
#include "core/models/device.h"
#include "core/models/exit_node.h"
#include "core/models/game_profile.h"
#include "core/models/room.h"

// This PC's own mesh node as the screens use it. The state getters read the
// state of the attached device; `changed` follows every change.
class LocalNode : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)

 public:
  using QObject::QObject;
  ~LocalNode() override = default;

  // Ends the node with its session: its state stays readable, but later
  // operations change nothing and nothing notifies.
  void dispose() { disposed_ = true; }
  bool disposed() const { return disposed_; }

  // Switches to the state of that device (none: the unattached state).
  virtual void attach(const std::optional<QString>& deviceId, bool mobile) = 0;

  virtual bool connected() const = 0;
  virtual ExitMode exitMode() const = 0;
  virtual std::optional<QString> exitNodeId() const = 0;
  virtual AppRoute defaultRoute() const = 0;
  virtual QList<AppRule> appRules() const = 0;

  virtual QCoro::Task<> setConnected(bool on) = 0;
  virtual QCoro::Task<> setExitMode(ExitMode mode) = 0;
  // An id routes the whole device through it; none turns exit routing off.
  virtual QCoro::Task<> useExitNode(std::optional<QString> deviceId) = 0;
  virtual QCoro::Task<> setDefaultRoute(AppRoute route) = 0;
  virtual QCoro::Task<> addApp(AppInfo app) = 0;
  virtual QCoro::Task<> removeApp(QString appId) = 0;
  virtual QCoro::Task<> setAppRoute(QString appId, AppRoute route) = 0;
  virtual QCoro::Task<> setKillSwitch(QString appId, bool on) = 0;
  virtual QCoro::Task<> setAllKillSwitches(bool on) = 0;

  // Apps that can get a rule: those without one.
  virtual QCoro::Task<QList<AppInfo>> runningApps() = 0;
  virtual QCoro::Task<PingResult> ping(Device device) = 0;
  virtual QCoro::Task<PublicIps> checkPublicIps(QList<ExitNode> exitNodes) = 0;
  virtual QCoro::Task<QList<ReadinessCheck>> checkReadiness(Room room, QString myUserId) = 0;
  virtual QCoro::Task<> applyGameProfile(GameProfile profile) = 0;
  // Whether the game started; false lets the caller show how to join.
  virtual QCoro::Task<bool> launchGame() = 0;

 Q_SIGNALS:
  void changed();

 protected:
  void notify() {
    if (!disposed_) Q_EMIT changed();
  }

 private:
  bool disposed_ = false;
};
