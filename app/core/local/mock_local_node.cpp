/*
 * Simulates the node in memory, with one NodeState per device id and no network traffic. attach()
 * switches current_ to a device's state at once, while every coroutine first waits for nextTurn(),
 * stops if the node is gone or disposed, and only then uses current_. Changes are announced
 * through notify(); queries compute their answers from their arguments, the current state and
 * fixed values. An operation queued before an attach() therefore works on whichever state is
 * current when it resumes.
 */
#include "core/local/mock_local_node.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <coroutine>

class MockLocalNode::NextTurn {
 public:
  explicit NextTurn(MockLocalNode* node) : node_(node) {}

  // Always suspends, so no operation takes effect inside the call that starts it. Resuming needs
  // an application object that processes events.
  bool await_ready() const noexcept { return false; }
  // Posted to the application object, which outlives every node, so the
  // caller resumes even when the node is gone; all posts share one queue,
  // which keeps call order.
  void await_suspend(std::coroutine_handle<> caller) const {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [caller] { caller.resume(); }, Qt::QueuedConnection);
  }
  // The pointer is tested first because disposed() must not be called on a destroyed node. On
  // false the coroutine has to return without touching any member.
  bool await_resume() const noexcept { return !node_.isNull() && !node_->disposed(); }

 private:
  // Becomes null when the node is destroyed, which a plain pointer held across the suspension
  // would not show.
  QPointer<MockLocalNode> node_;
};

MockLocalNode::NextTurn MockLocalNode::nextTurn() {
  return NextTurn(this);
}

MockLocalNode::MockLocalNode(QObject* parent) : LocalNode(parent) {}

MockLocalNode::~MockLocalNode() = default;

const QList<AppInfo>& MockLocalNode::catalogue() {
  // Static, so the returned reference stays valid after the call; runningApps() keeps this order.
  static const QList<AppInfo> apps{
      {QStringLiteral("firefox"), QStringLiteral("Firefox"), QStringLiteral("firefox.exe"),
       QStringLiteral("Ff"), QStringLiteral("#3A2A1A"), QStringLiteral("#FDBA74")},
      {QStringLiteral("spotify"), QStringLiteral("Spotify"), QStringLiteral("Spotify.exe"),
       QStringLiteral("Sp"), QStringLiteral("#1E3A2A"), QStringLiteral("#86EFAC")},
      {QStringLiteral("vscode"), QStringLiteral("Visual Studio Code"), QStringLiteral("Code.exe"),
       QStringLiteral("VS"), QStringLiteral("#12324A"), QStringLiteral("#7DD3FC")},
      {QStringLiteral("battlenet"), QStringLiteral("Battle.net"), QStringLiteral("Battle.net.exe"),
       QStringLiteral("Bn"), QStringLiteral("#1E3A5F"), QStringLiteral("#DBEAFE")},
      {QStringLiteral("obs"), QStringLiteral("OBS Studio"), QStringLiteral("obs64.exe"),
       QStringLiteral("Ob"), QStringLiteral("#2A1A3A"), QStringLiteral("#E9D5FF")},
  };
  return apps;
}

void MockLocalNode::attach(const std::optional<QString>& deviceId, bool /*mobile*/) {
  if (disposed()) return;
  // The state without a device is stored under "_".
  const QString key = deviceId.value_or(QStringLiteral("_"));
  auto it = states_.find(key);
  // Matching ids alone do not allow the early return: without a stored state, one must still be
  // created and made current.
  if (deviceId == deviceId_ && it != states_.end()) return;
  if (it == states_.end()) it = states_.emplace(key, NodeState{}).first;
  deviceId_ = deviceId;
  // Points into states_, so that container must keep its entries in place when others are added.
  current_ = &it->second;
  notify();
}

QCoro::Task<> MockLocalNode::setConnected(bool on) {
  // Parameters of these coroutines are taken by value because they are used after this suspension,
  // when the caller's own objects may be gone.
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  current_->connected = on;
  notify();
}

QCoro::Task<> MockLocalNode::setExitMode(ExitMode mode) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  current_->exitMode = mode;
  notify();
}

// Turning routing off keeps the chosen node, so switching whole-device mode
// back on reuses it.
QCoro::Task<> MockLocalNode::useExitNode(std::optional<QString> deviceId) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  if (deviceId) {
    // Choosing a node also turns on whole-device mode, so both change under one notification.
    current_->exitNodeId = std::move(deviceId);
    current_->exitMode = ExitMode::wholeDevice;
  } else {
    current_->exitMode = ExitMode::off;
  }
  notify();
}

QCoro::Task<> MockLocalNode::setDefaultRoute(AppRoute route) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  current_->defaultRoute = std::move(route);
  notify();
}

QCoro::Task<> MockLocalNode::addApp(AppInfo app) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  for (const AppRule& rule : current_->rules) {
    // Adding an app twice keeps the existing rule with its settings and notifies nobody. This
    // keeps ids unique, which lets the setters below stop at their first match.
    if (rule.app.id == app.id) co_return;
  }
  current_->rules.append(AppRule{std::move(app), AppRoute::direct(), false, 0, 0});
  notify();
}

QCoro::Task<> MockLocalNode::removeApp(QString appId) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  // An unknown id removes nothing, yet the notification still goes out.
  current_->rules.removeIf([&](const AppRule& rule) { return rule.app.id == appId; });
  notify();
}

QCoro::Task<> MockLocalNode::setAppRoute(QString appId, AppRoute route) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  for (AppRule& rule : current_->rules) {
    if (rule.app.id == appId) {
      // The empty first argument stands where setKillSwitch() passes its switch value, so only the
      // route is given here.
      rule = rule.copyWith(std::nullopt, route);
      break;
    }
  }
  notify();
}

QCoro::Task<> MockLocalNode::setKillSwitch(QString appId, bool on) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  for (AppRule& rule : current_->rules) {
    if (rule.app.id == appId) {
      rule = rule.copyWith(on);
      break;
    }
  }
  notify();
}

QCoro::Task<> MockLocalNode::setAllKillSwitches(bool on) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  for (AppRule& rule : current_->rules) rule = rule.copyWith(on);
  notify();
}

QCoro::Task<QList<AppInfo>> MockLocalNode::runningApps() {
  const bool alive = co_await nextTurn();
  if (!alive) co_return QList<AppInfo>();
  QList<AppInfo> apps;
  for (const AppInfo& app : catalogue()) {
    // An app counts as ruled by its id alone; removing its rule makes it appear here again.
    const bool ruled = std::any_of(current_->rules.cbegin(), current_->rules.cend(),
                                   [&](const AppRule& rule) { return rule.app.id == app.id; });
    if (!ruled) apps.append(app);
  }
  co_return apps;
}

QCoro::Task<PingResult> MockLocalNode::ping(Device device) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return PingResult{};
  const Connection& connection = device.connection();
  // Either end being down gives the default result: this node not connected, the device not
  // online, or its connection of type offline.
  if (!current_->connected || !device.online() || connection.type() == ConnectionType::offline) {
    co_return PingResult{};
  }
  // A connection that carries no round-trip time is answered with a fixed 12.
  co_return PingResult{connection.rttMs().value_or(12), connection.type(),
                       connection.relayRegion()};
}

QCoro::Task<PublicIps> MockLocalNode::checkPublicIps(QList<ExitNode> exitNodes) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return PublicIps();
  static const QHash<QString, QString> known{
      {QStringLiteral("dev_home_server"), QStringLiteral("85.105.x.x")},
      {QStringLiteral("dev_dorvo_vps"), QStringLiteral("49.12.x.x")},
      {QStringLiteral("dev_sefka_pc"), QStringLiteral("94.204.x.x")},
  };
  // The "direct" entry comes first, and the exit nodes follow in the order given.
  PublicIps ips{{QStringLiteral("direct"), PublicIp{QString(), std::nullopt, true}}};
  for (const ExitNode& node : exitNodes) {
    const QString& id = node.device().id();
    QString ip = known.value(id);
    // An id outside the table gets an address derived from the id, so repeated checks agree. A
    // hash of 1234 and a 10-character id give 1234 % 150 + 40 = 74 and 7 * 10 % 250 = 70, hence
    // "74.70.x.x".
    if (ip.isEmpty()) {
      const quint32 a = stableHash(id) % 150 + 40;
      const quint32 b = (7 * static_cast<quint32>(id.size())) % 250;
      ip = QStringLiteral("%1.%2.x.x").arg(a).arg(b);
    }
    PublicIp entry{ip, node.location(), false};
    // A repeated id overwrites its earlier entry in place, so each id occurs once.
    auto it = std::find_if(ips.begin(), ips.end(), [&](const auto& e) { return e.first == id; });
    if (it != ips.end()) {
      it->second = std::move(entry);
    } else {
      ips.append({id, std::move(entry)});
    }
  }
  co_return ips;
}

// Only the direct-paths check is worked out from the room's pings. The others are fixed at ok, and
// the room's game and settings just decide which of them appear.
QCoro::Task<QList<ReadinessCheck>> MockLocalNode::checkReadiness(Room room, QString myUserId) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return QList<ReadinessCheck>();
  QList<ReadinessCheck> checks;
  checks.append({ReadinessKind::natType, CheckState::ok, QStringLiteral("easy"), 0, 0, {}});
  const QList<PortRule>& ports = room.game().ports();
  // A game without ports has nothing to open, so both the firewall and the port check are left
  // out; otherwise the first port stands for all.
  if (!ports.isEmpty()) {
    checks.append({ReadinessKind::firewall, CheckState::ok, std::nullopt, 0, 0, {}});
    checks.append({ReadinessKind::portOpen, CheckState::ok, ports.first().display(), 0, 0, {}});
  }
  if (room.lanEmulation()) {
    checks.append({ReadinessKind::lanBridge, CheckState::ok, std::nullopt, 0, 0, {}});
  }
  int total = 0;
  int direct = 0;
  QList<RelayedPeer> relayed;
  for (const RoomMember& member : room.members()) {
    const UserSummary& user = member.user();
    if (user.id() == myUserId) continue;
    const std::optional<PingCell> cell = room.pingMatrix().cell(myUserId, user.id());
    // Members without a measured path count neither way. With one direct peer, one relayed and one
    // unmeasured, the result is 1 of 2 direct and a warning.
    if (!cell) continue;
    ++total;
    if (cell->path() == PingPath::direct) {
      ++direct;
    } else {
      const QString name =
          user.displayName().trimmed().isEmpty() ? user.username() : user.displayName();
      relayed.append({name, cell->relayRegion().value_or(QString()).toUpper()});
    }
  }
  // With no measured peer the check is dropped instead of showing 0 of 0.
  if (total > 0) {
    const CheckState state = relayed.isEmpty() ? CheckState::ok : CheckState::warn;
    checks.append({ReadinessKind::directPaths, state, std::nullopt, direct, total, relayed});
  }
  co_return checks;
}

// The profile is ignored and no state changes, but listeners are still notified after the turn.
QCoro::Task<> MockLocalNode::applyGameProfile(GameProfile /*profile*/) {
  const bool alive = co_await nextTurn();
  if (!alive) co_return;
  notify();
}

// Answers false in every case, so the caller shows how to join.
QCoro::Task<bool> MockLocalNode::launchGame() {
  const bool alive = co_await nextTurn();
  if (!alive) co_return false;
  co_return false;
}
