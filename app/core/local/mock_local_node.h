#pragma once

#include <map>

#include "core/local/local_node.h"

// The in-memory simulator of the local node. Every operation that waits
// takes effect one event-loop turn after the call, in call order; each
// device keeps its own state for the node's lifetime. A node destroyed
// while an operation waits ends that operation without effect.
class MockLocalNode : public LocalNode {
  Q_OBJECT

 public:
  explicit MockLocalNode(QObject* parent = nullptr);
  ~MockLocalNode() override;

  // The apps `runningApps` offers, in order.
  static const QList<AppInfo>& catalogue();

  void attach(const std::optional<QString>& deviceId, bool mobile) override;
  std::optional<QString> deviceId() const { return deviceId_; }

  bool connected() const override { return current_->connected; }
  ExitMode exitMode() const override { return current_->exitMode; }
  std::optional<QString> exitNodeId() const override { return current_->exitNodeId; }
  AppRoute defaultRoute() const override { return current_->defaultRoute; }
  QList<AppRule> appRules() const override { return current_->rules; }

  QCoro::Task<> setConnected(bool on) override;
  QCoro::Task<> setExitMode(ExitMode mode) override;
  QCoro::Task<> useExitNode(std::optional<QString> deviceId) override;
  QCoro::Task<> setDefaultRoute(AppRoute route) override;
  QCoro::Task<> addApp(AppInfo app) override;
  QCoro::Task<> removeApp(QString appId) override;
  QCoro::Task<> setAppRoute(QString appId, AppRoute route) override;
  QCoro::Task<> setKillSwitch(QString appId, bool on) override;
  QCoro::Task<> setAllKillSwitches(bool on) override;

  QCoro::Task<QList<AppInfo>> runningApps() override;
  QCoro::Task<PingResult> ping(Device device) override;
  QCoro::Task<PublicIps> checkPublicIps(QList<ExitNode> exitNodes) override;
  QCoro::Task<QList<ReadinessCheck>> checkReadiness(Room room, QString myUserId) override;
  QCoro::Task<> applyGameProfile(GameProfile profile) override;
  QCoro::Task<bool> launchGame() override;

 private:
  struct NodeState {
    bool connected = true;
    ExitMode exitMode = ExitMode::off;
    std::optional<QString> exitNodeId;
    QList<AppRule> rules;
    AppRoute defaultRoute = AppRoute::direct();
  };

  // Resumes the caller one event-loop turn later; false when this node was
  // destroyed or disposed meanwhile. Await it into a local: g++ 12 miscompiles a
  // co_await inside an if condition.
  class NextTurn;
  NextTurn nextTurn();

  // Keyed by device id, "_" for none; std::map keeps `current_` valid.
  std::map<QString, NodeState> states_;
  NodeState unattached_;  // before the first attach: in no map
  NodeState* current_ = &unattached_;
  std::optional<QString> deviceId_;
};
