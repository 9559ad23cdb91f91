#include "core/state/pruvel_store.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/models/me_result.h"
#include "core/state/local_hostname.h"

namespace {

constexpr int kAuthKeyLifetimeSeconds = 3600;
constexpr qint64 kMissingPing = 1048576;

ApiException asApiException(const std::exception& error) {
  return ApiException(QStringLiteral("unknown"), QString::fromUtf8(error.what()));
}

int displayRank(const Device& device, const std::optional<QString>& thisDeviceId) {
  if (thisDeviceId && device.id() == *thisDeviceId) return 0;
  if (!device.approved()) return 5;
  switch (device.connection().type()) {
    case ConnectionType::self:
      return 0;
    case ConnectionType::direct:
      return 1;
    case ConnectionType::relay:
      return 2;
    case ConnectionType::unknown:
      return device.online() ? 3 : 4;
    case ConnectionType::offline:
      break;
  }
  return 4;
}

}  // namespace

void PruvelStore::Run::finish() {
  if (done_) return;
  done_ = true;
  auto waiters = std::exchange(waiters_, {});
  for (auto handle : waiters) handle.resume();
}

PruvelStore::PruvelStore(std::unique_ptr<LocalNode> local, std::chrono::milliseconds pollInterval,
                         std::shared_ptr<PruvelRepository> repository, QString serverKey,
                         SettingsStore settings, HostnameSource hostname, QObject* parent)
    : QObject(parent),
      local_(std::move(local)),
      pollInterval_(pollInterval),
      repository_(std::move(repository)),
      serverKey_(std::move(serverKey)),
      settings_(std::move(settings)),
      hostname_(std::move(hostname)) {
  connect(local_.get(), &LocalNode::changed, this, &PruvelStore::notify);
  chosenThisDeviceId_ = settings_.thisDevice(serverKey_);
}

PruvelStore::~PruvelStore() {
  alive_.reset();
  // Callers waiting on a follow-up that will never start are released.
  if (auto queued = std::exchange(queued_, nullptr)) queued->finish();
}

void PruvelStore::notify() {
  if (!disposed_) Q_EMIT changed();
}

std::optional<Device> PruvelStore::deviceById(const std::optional<QString>& id) const {
  if (!id) return std::nullopt;
  for (const Device& device : devices_)
    if (device.id() == *id) return device;
  return std::nullopt;
}

std::optional<Friend> PruvelStore::friendById(const QString& userId) const {
  for (const Friend& f : friends_)
    if (f.user().id() == userId) return f;
  return std::nullopt;
}

std::optional<DeviceDetail> PruvelStore::detail(const QString& id) const {
  auto it = details_.constFind(id);
  if (it == details_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<QList<GameProfile>> PruvelStore::commonGamesCached(const QString& userId) const {
  auto it = commonGames_.constFind(userId);
  if (it == commonGames_.constEnd()) return std::nullopt;
  return *it;
}

QList<Device> PruvelStore::sortedDevices() const {
  struct Keyed {
    int rank;
    qint64 ping;
    const Device* device;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(devices_.size());
  for (const Device& device : devices_)
    keyed.push_back({displayRank(device, thisDeviceId_),
                     device.connection().rttMs().value_or(kMissingPing), &device});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.rank, a.ping, a.device->name()) < std::tie(b.rank, b.ping, b.device->name());
  });
  QList<Device> sorted;
  sorted.reserve(devices_.size());
  for (const Keyed& k : keyed) sorted.append(*k.device);
  return sorted;
}

int PruvelStore::onlineDeviceCount() const {
  return static_cast<int>(
      std::count_if(devices_.begin(), devices_.end(), [](const Device& d) { return d.online(); }));
}

int PruvelStore::relayDeviceCount() const {
  return static_cast<int>(std::count_if(devices_.begin(), devices_.end(), [](const Device& d) {
    return d.online() && d.connection().type() == ConnectionType::relay;
  }));
}

int PruvelStore::friendsOnline() const {
  return static_cast<int>(
      std::count_if(friends_.begin(), friends_.end(), [](const Friend& f) { return f.online(); }));
}

std::optional<Room> PruvelStore::activeRoom() const {
  if (rooms_.mine().isEmpty()) return std::nullopt;
  return rooms_.mine().first();
}

std::optional<QString> PruvelStore::hostname() const {
  if (!hostname_) return localHostname();
  auto raw = hostname_();
  if (!raw) return std::nullopt;
  return normalizedHostname(*raw);
}

void PruvelStore::storeDetail(const QString& id, DeviceDetail detail) {
  if (!details_.contains(id)) detailOrder_.append(id);
  details_.insert(id, std::move(detail));
}

void PruvelStore::dropDetail(const QString& id) {
  if (details_.remove(id) > 0) detailOrder_.removeOne(id);
}

QCoro::Task<DeviceDetail> PruvelStore::loadDetail(QString id) {
  Alive alive = alive_;
  auto viewFrom = thisDeviceId_;
  DeviceDetail result = co_await repository_->device(id, viewFrom);
  if (!alive.expired() && !disposed_) {
    storeDetail(id, result);
    notify();
  }
  co_return result;
}

QCoro::Task<QList<GameProfile>> PruvelStore::commonGames(QString userId) {
  Alive alive = alive_;
  QList<GameProfile> result = co_await repository_->commonGames(userId);
  if (!alive.expired() && !disposed_) {
    commonGames_.insert(userId, result);
    notify();
  }
  co_return result;
}

void PruvelStore::setDesktopLayout(bool desktop) {
  if (!started_) {
    desktopLayout_ = desktop;
    started_ = true;
    start();
    return;
  }
  if (desktop == desktopLayout_ && resolved_) return;
  desktopLayout_ = desktop;
  if (!resolved_) return;
  auto id = resolve();
  if (id == thisDeviceId_) return;
  thisDeviceId_ = std::move(id);
  attachLocal();
  refresh();
}

QCoro::Task<> PruvelStore::start() {
  started_ = true;
  Alive alive = alive_;
  co_await refresh();
  if (alive.expired() || disposed_ || timer_ || pollInterval_.count() <= 0) co_return;
  timer_ = new QTimer(this);
  timer_->setInterval(pollInterval_);
  connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
  timer_->start();
}

QCoro::Task<> PruvelStore::refresh() {
  if (disposed_) co_return;
  std::shared_ptr<Run> run;
  if (!running_) {
    run = std::make_shared<Run>();
    startRun(run);
  } else {
    if (!queued_) queued_ = std::make_shared<Run>();
    run = queued_;
  }
  co_await run->wait();
}

void PruvelStore::startRun(std::shared_ptr<Run> run) {
  running_ = run;
  runRefresh(std::move(run));
}

QCoro::Task<> PruvelStore::runRefresh(std::shared_ptr<Run> run) {
  Alive alive = alive_;
  co_await refreshOnce();
  if (!alive.expired()) {
    running_.reset();
    if (auto next = std::exchange(queued_, nullptr)) {
      if (disposed_)
        next->finish();
      else
        startRun(std::move(next));
    }
  }
  run->finish();
}

void PruvelStore::fail(const ApiException& error) {
  lastError_ = error;
}

template <typename T, typename Apply>
QCoro::Task<bool> PruvelStore::load(QCoro::Task<T> request, Apply apply) {
  Alive alive = alive_;
  std::optional<ApiException> error;
  try {
    T value = co_await request;
    if (alive.expired()) co_return false;
    if (!disposed_) apply(std::move(value));
  } catch (const ApiException& e) {
    error = e;
  } catch (const std::exception& e) {
    error = asApiException(e);
  }
  if (!error) co_return true;
  if (!alive.expired()) fail(*error);
  co_return false;
}

QCoro::Task<> PruvelStore::loadCachedDetail(QString id, std::optional<QString> viewFrom) {
  Alive alive = alive_;
  std::optional<ApiException> error;
  try {
    DeviceDetail value = co_await repository_->device(id, viewFrom);
    if (alive.expired()) co_return;
    // A detail removed through the store meanwhile stays removed.
    if (!disposed_ && details_.contains(id)) storeDetail(id, std::move(value));
  } catch (const ApiException& e) {
    error = e;
  } catch (const std::exception& e) {
    error = asApiException(e);
  }
  if (!error || alive.expired()) co_return;
  // The device is gone: keeping it would fail every later refresh as well.
  if (error->code() == QLatin1String("not_found")) dropDetail(id);
  fail(*error);
}

QCoro::Task<> PruvelStore::refreshOnce() {
  Alive alive = alive_;
  refreshing_ = true;
  lastError_.reset();
  notify();

  if (!resolved_) {
    co_await resolveThisDevice();
    if (alive.expired()) co_return;
  }

  const std::optional<QString> viewFrom = thisDeviceId_;
  PruvelRepository& repo = *repository_;
  std::vector<QCoro::Task<bool>> loads;
  loads.reserve(14 + detailOrder_.size());
  loads.push_back(load(repo.me(), [this](MeResult r) { me_ = r.user(); }));
  loads.push_back(
      load(repo.devices(viewFrom), [this](QList<Device> r) { devices_ = std::move(r); }));
  loads.push_back(load(repo.friends(), [this](QList<Friend> r) { friends_ = std::move(r); }));
  loads.push_back(
      load(repo.friendRequests(), [this](FriendRequests r) { friendRequests_ = std::move(r); }));
  loads.push_back(load(repo.shares(QStringLiteral("outgoing")),
                       [this](QList<Share> r) { outgoingShares_ = std::move(r); }));
  loads.push_back(load(repo.shares(QStringLiteral("incoming")),
                       [this](QList<Share> r) { incomingShares_ = std::move(r); }));
  loads.push_back(
      load(repo.bundles(), [this](QList<ShareBundle> r) { pendingBundles_ = std::move(r); }));
  loads.push_back(
      load(repo.exitNodes(viewFrom), [this](ExitNodes r) { exitNodes_ = std::move(r); }));
  loads.push_back(load(repo.games(), [this](QList<GameProfile> r) { games_ = std::move(r); }));
  loads.push_back(load(repo.myGames(), [](QStringList) {}));
  loads.push_back(load(repo.rooms(viewFrom), [this](Rooms r) { rooms_ = std::move(r); }));
  loads.push_back(load(repo.dns(), [this](DnsState r) { dns_ = std::move(r); }));
  loads.push_back(load(repo.dnsSuggestions(),
                       [this](QList<DnsSuggestion> r) { dnsSuggestions_ = std::move(r); }));
  loads.push_back(
      load(repo.notifications(), [this](NotificationsResult r) { notifications_ = std::move(r); }));
  std::vector<QCoro::Task<>> detailLoads;
  detailLoads.reserve(detailOrder_.size());
  for (const QString& id : std::as_const(detailOrder_))
    detailLoads.push_back(loadCachedDetail(id, viewFrom));

  for (auto& task : loads) co_await task;
  for (auto& task : detailLoads) co_await task;
  if (alive.expired()) co_return;

  attachLocal();
  loaded_ = true;
  refreshing_ = false;
  notify();
}

QCoro::Task<> PruvelStore::resolveThisDevice() {
  Alive alive = alive_;
  bool listLoaded = true;
  if (!chosenThisDeviceId_ && devices_.isEmpty()) {
    listLoaded = co_await load(repository_->devices(std::nullopt),
                               [this](QList<Device> r) { devices_ = std::move(r); });
    if (alive.expired()) co_return;
  }
  thisDeviceId_ = resolve();
  // Without a device list the host-name match had nothing to look at; the
  // next refresh tries again rather than running the session without it.
  resolved_ = listLoaded;
  attachLocal();
}

std::optional<QString> PruvelStore::resolve() const {
  if (chosenThisDeviceId_ && (devices_.isEmpty() || deviceById(chosenThisDeviceId_)))
    return chosenThisDeviceId_;
  auto host = hostname();
  if (!host) return std::nullopt;
  const QString lower = host->toLower();
  const QString prefix = lower + QLatin1Char('.');
  for (const Device& device : devices_) {
    if (device.name().toLower() == lower || device.fqdn().toLower().startsWith(prefix))
      return device.id();
  }
  return std::nullopt;
}

void PruvelStore::attachLocal() {
  auto device = thisDevice();
  bool handheld =
      device ? (device->kind() == DeviceKind::phone || device->kind() == DeviceKind::tablet)
             : !desktopLayout_;
  local_->attach(thisDeviceId_, handheld);
}

void PruvelStore::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (timer_) {
    timer_->stop();
    delete timer_;
    timer_ = nullptr;
  }
  // The store is disposed when a sign-out's linger ends, so views have read
  // the node until now; the node object itself lives as long as the store.
  disconnect(local_.get(), nullptr, this, nullptr);
  local_->dispose();
}

QCoro::Task<> PruvelStore::refreshAfter(Alive alive, PruvelStore* self) {
  if (alive.expired()) co_return;
  co_await self->refresh();
}

QCoro::Task<> PruvelStore::updateDevice(QString id, DevicePatch patch) {
  Alive alive = alive_;
  DeviceDetail result = co_await repository_->updateDevice(id, std::move(patch), thisDeviceId_);
  if (alive.expired()) co_return;
  storeDetail(id, std::move(result));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::removeDevice(QString id) {
  Alive alive = alive_;
  co_await repository_->deleteDevice(id);
  if (alive.expired()) co_return;
  dropDetail(id);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::updateDisplayName(QString displayName) {
  Alive alive = alive_;
  User user = co_await repository_->updateMe(std::move(displayName), std::nullopt);
  if (alive.expired()) co_return;
  me_ = std::move(user);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::setMe(User user) {
  me_ = std::move(user);
  co_await refresh();
}

QCoro::Task<> PruvelStore::disconnectGoogle() {
  Alive alive = alive_;
  User user = co_await repository_->disconnectGoogle();
  if (alive.expired()) co_return;
  me_ = std::move(user);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::revokeShares(QStringList ids) {
  Alive alive = alive_;
  for (const QString& id : std::as_const(ids)) {
    co_await repository_->revokeShare(id);
    if (alive.expired()) co_return;
  }
  co_await refreshAfter(alive, this);
}

QCoro::Task<ShareBundle> PruvelStore::sendShares(CreateShares request) {
  Alive alive = alive_;
  ShareBundle bundle = co_await repository_->createShares(std::move(request));
  co_await refreshAfter(alive, this);
  co_return bundle;
}

QCoro::Task<> PruvelStore::acceptBundle(QString id) {
  Alive alive = alive_;
  co_await repository_->acceptBundle(std::move(id));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::declineBundle(QString id) {
  Alive alive = alive_;
  co_await repository_->declineBundle(std::move(id));
  co_await refreshAfter(alive, this);
}

QCoro::Task<FriendRequest> PruvelStore::sendFriendRequest(QString usernameOrEmail) {
  Alive alive = alive_;
  FriendRequest request = co_await repository_->sendFriendRequest(std::move(usernameOrEmail));
  co_await refreshAfter(alive, this);
  co_return request;
}

QCoro::Task<> PruvelStore::acceptFriendRequest(QString id) {
  Alive alive = alive_;
  co_await repository_->acceptFriendRequest(std::move(id));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::declineFriendRequest(QString id) {
  Alive alive = alive_;
  co_await repository_->declineFriendRequest(std::move(id));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::removeFriend(QString userId) {
  Alive alive = alive_;
  co_await repository_->removeFriend(std::move(userId));
  co_await refreshAfter(alive, this);
}

QCoro::Task<Room> PruvelStore::createRoom(QString name, QString gameId, QString hostDeviceId,
                                          std::optional<QString> customGame,
                                          std::optional<QList<PortRule>> customPorts,
                                          bool lanEmulation, QStringList inviteUserIds) {
  Alive alive = alive_;
  Room room = co_await repository_->createRoom(
      std::move(name), std::move(gameId), std::move(hostDeviceId), std::move(customGame),
      std::move(customPorts), lanEmulation, std::move(inviteUserIds));
  co_await refreshAfter(alive, this);
  co_return room;
}

QCoro::Task<> PruvelStore::inviteToRoom(QString roomId, QStringList userIds) {
  Alive alive = alive_;
  co_await repository_->inviteToRoom(std::move(roomId), std::move(userIds));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::joinRoom(QString roomId) {
  if (!thisDeviceId_) throw ApiException(QStringLiteral("this_device_unknown"), QString());
  Alive alive = alive_;
  co_await repository_->joinRoom(std::move(roomId), *thisDeviceId_);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::leaveRoom(QString roomId) {
  Alive alive = alive_;
  co_await repository_->leaveRoom(std::move(roomId));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::closeRoom(QString roomId) {
  Alive alive = alive_;
  co_await repository_->closeRoom(std::move(roomId));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::setRoomHost(QString roomId, QString deviceId) {
  Alive alive = alive_;
  co_await repository_->setRoomHost(std::move(roomId), std::move(deviceId));
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::setReady(QString roomId, bool ready) {
  Alive alive = alive_;
  co_await repository_->setReady(std::move(roomId), ready);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::setDns(DnsConfig config) {
  Alive alive = alive_;
  DnsState state = co_await repository_->setDns(std::move(config));
  if (alive.expired()) co_return;
  dns_ = std::move(state);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::restoreDns() {
  Alive alive = alive_;
  DnsState state = co_await repository_->restoreDns();
  if (alive.expired()) co_return;
  dns_ = std::move(state);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::applyDnsSuggestion(QString id) {
  Alive alive = alive_;
  DnsState state = co_await repository_->applyDnsSuggestion(std::move(id));
  if (alive.expired()) co_return;
  dns_ = std::move(state);
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::dismissDnsSuggestion(QString id) {
  Alive alive = alive_;
  co_await repository_->dismissDnsSuggestion(std::move(id));
  co_await refreshAfter(alive, this);
}

QCoro::Task<DnsSuggestion> PruvelStore::shareDns(QString recipientId) {
  co_return co_await repository_->shareDns(std::move(recipientId));
}

QCoro::Task<AuthKey> PruvelStore::createAuthKey() {
  co_return co_await repository_->createAuthKey(kAuthKeyLifetimeSeconds);
}

QCoro::Task<> PruvelStore::markRead(QString id) {
  QList<AppNotification> list;
  list.reserve(notifications_.notifications().size());
  qint64 unread = 0;
  for (const AppNotification& n : notifications_.notifications()) {
    const bool match = n.id() == id;
    list.append(match ? n.withRead(true) : n);
    if (!n.read() && !match) ++unread;
  }
  notifications_ = NotificationsResult(std::move(list), unread);
  notify();
  co_await repository_->markNotificationRead(std::move(id));
}

QCoro::Task<> PruvelStore::markAllRead() {
  QList<AppNotification> list;
  list.reserve(notifications_.notifications().size());
  for (const AppNotification& n : notifications_.notifications()) list.append(n.withRead(true));
  notifications_ = NotificationsResult(std::move(list), 0);
  notify();
  Alive alive = alive_;
  co_await repository_->markAllNotificationsRead();
  co_await refreshAfter(alive, this);
}

QCoro::Task<> PruvelStore::chooseThisDevice(std::optional<QString> deviceId) {
  settings_.setThisDevice(serverKey_, deviceId);
  chosenThisDeviceId_ = std::move(deviceId);
  thisDeviceId_ = resolve();
  attachLocal();
  notify();
  co_await refresh();
}
