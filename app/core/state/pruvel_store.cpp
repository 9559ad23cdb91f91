/*
 * Keeps one session's server data in memory and renews it in refresh runs, one at a time. A run
 * settles which listed device is this PC, sends its requests side by side, stores each answer as
 * it arrives and notifies at its start and end. User actions await their own request, put a useful
 * result into the same fields and then, mostly, await a refresh. Code resumed after an await tells
 * a destroyed store by its liveness token and an ended one by disposed_. Failures inside a run
 * collect in lastError_ and are published as failure_ when it ends.
 */
#include "core/state/pruvel_store.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotimer.h>

#include "core/data/freed_memory.h"
#include "core/models/me_result.h"
#include "core/state/local_hostname.h"

namespace {

constexpr int kAuthKeyLifetimeSeconds = 3600;
// A device with no measured round trip sorts behind those of its rank with a smaller one; a zero
// would put it in front.
constexpr qint64 kMissingPing = 1048576;

// Brings other exceptions to the one error type the store keeps, so that fail() and the test for
// not_found work on a single form.
ApiException asApiException(const std::exception& error) {
  return ApiException(QStringLiteral("unknown"), QString::fromUtf8(error.what()));
}

qint64 pingOf(const Device& d) {
  return d.connection().rttMs().value_or(kMissingPing);
}

// A lower rank is shown first. The id is tested before approval, so this device leads even while
// unapproved; any other unapproved device gets 5 and goes below the offline ones at 4, whatever
// its connection. An unknown connection gives 3 when the device is online and 4 when it is not.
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

// Wakes the coroutines waiting for this run. A second call does nothing.
void PruvelStore::Run::finish() {
  if (done_) return;
  done_ = true;
  // Taken out before the loop: a resumed coroutine runs at once and may add waiters or drop the
  // last reference to this run, and the loop then touches only its local list.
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
  // Reads the members, since the parameters of the same purpose have been moved from by now. The
  // saved choice must be known before the first run, which skips the early device list when there
  // is one.
  chosenThisDeviceId_ = settings_.thisDevice(serverKey_);
}

PruvelStore::~PruvelStore() {
  // Comes before the waiters are resumed, so that one checking its token finds it dead and leaves
  // the store's members alone.
  liveness_.end();
  // Callers waiting on a follow-up that will never start are released.
  if (auto queued = std::exchange(queued_, nullptr)) queued->finish();
}

// The store's signal goes out through here, which keeps a disposed store silent even when a late
// answer or action still ends in a notification.
void PruvelStore::notify() {
  if (disposed_) return;
  Q_EMIT changed();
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

// Looks only in the cache; loadDetail() is what asks the server and fills it.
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

namespace {

// The places of `devices` in display order.
std::vector<qsizetype> displayOrder(const QList<Device>& devices,
                                    const std::optional<QString>& thisDeviceId) {
  // The sort moves these small records instead of whole devices, and works out rank and ping once
  // per device rather than at each comparison. The name pointers reach into the caller's list,
  // which has to stay unchanged until the sort is done.
  struct Keyed {
    int rank;
    qint64 ping;
    const QString* name;
    qsizetype at;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<std::size_t>(devices.size()));
  for (qsizetype i = 0; i < devices.size(); ++i) {
    const Device& device = devices.at(i);
    keyed.push_back({displayRank(device, thisDeviceId), pingOf(device), &device.name(), i});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // Rank decides first, then the shorter ping, then the name. With equal ranks, pings of 12 and
    // 40 put the 12 first whatever the names are; names count only between equal pings.
    return std::tie(a.rank, a.ping, *a.name) < std::tie(b.rank, b.ping, *b.name);
  });
  std::vector<qsizetype> order;
  order.reserve(keyed.size());
  for (const Keyed& k : keyed) order.push_back(k.at);
  return order;
}

}  // namespace

QList<Device> PruvelStore::inDisplayOrder(const QList<Device>& devices,
                                          const std::optional<QString>& thisDeviceId) {
  QList<Device> sorted;
  sorted.reserve(devices.size());
  for (const qsizetype at : displayOrder(devices, thisDeviceId)) sorted.append(devices.at(at));
  return sorted;
}

QList<Device> PruvelStore::sortedDevices() const {
  // The store replaces its list rather than edit it: one still shared with
  // the copy kept here holds the same records.
  if (sorted_.from.isSharedWith(devices_) && sorted_.thisId == thisDeviceId_) return sorted_.sorted;
  // A refresh mostly brings the same devices in the same places, sorting as
  // they did: the order found last time holds again, and no sort is needed.
  const QList<Device>& before = sorted_.from;
  // The sizes are checked first because the loop below reads both lists at the same index, and the
  // saved order must have one place for each device.
  bool sameOrder = sorted_.thisId == thisDeviceId_ && before.size() == devices_.size() &&
                   sorted_.order.size() == static_cast<std::size_t>(devices_.size());
  for (qsizetype i = 0; sameOrder && i < devices_.size(); ++i) {
    const Device& a = devices_.at(i);
    const Device& b = before.at(i);
    // These are the inputs of the sort. If each is equal place by place, the saved order still
    // fits, though other fields may differ; that is why the result is built from the new records
    // and not taken from the cache.
    sameOrder = a.id() == b.id() && a.name() == b.name() && pingOf(a) == pingOf(b) &&
                displayRank(a, thisDeviceId_) == displayRank(b, thisDeviceId_);
  }
  std::vector<qsizetype> order = sameOrder ? sorted_.order : displayOrder(devices_, thisDeviceId_);
  QList<Device> sorted;
  sorted.reserve(devices_.size());
  for (qsizetype at : order) sorted.append(devices_.at(at));
  // The new cache shares its lists with devices_ and the returned value. The previous one is
  // swapped out whole and handed over to be freed.
  freeOffThread(
      std::exchange(sorted_, SortedDevices{devices_, thisDeviceId_, sorted, std::move(order)}));
  return sorted;
}

int PruvelStore::onlineDeviceCount() const {
  // Pages ask on every change of the store and every keystroke; the count
  // changes only with the list.
  if (!onlineCount_.from.isSharedWith(devices_)) {
    const auto online = static_cast<int>(std::count_if(devices_.begin(), devices_.end(),
                                                       [](const Device& d) { return d.online(); }));
    // Holding the counted list beside the number keeps the sharing test above valid, as in
    // sortedDevices().
    freeOffThread(std::exchange(onlineCount_, OnlineCount{devices_, online}));
  }
  return onlineCount_.online;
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

// An injected source replaces the system lookup completely: when it gives none, the answer is
// none, with no fallback to localHostname(). Its text is still trimmed, and blank text counts as
// none.
std::optional<QString> PruvelStore::hostname() const {
  if (!hostname_) return localHostname();
  auto raw = hostname_();
  if (!raw) return std::nullopt;
  return normalizedHostname(*raw);
}

// Keeps details_ and detailOrder_ holding the same ids, each once. A new id goes to the end of the
// order, while a replaced detail keeps its place. Being cached also means that each later refresh
// asks for the device again.
void PruvelStore::storeDetail(const QString& id, DeviceDetail detail) {
  const auto it = details_.find(id);
  if (it == details_.end()) {
    detailOrder_.append(id);
    details_.insert(id, std::move(detail));
    return;
  }
  // A refresh replaces every cached detail; the old ones are freed elsewhere.
  freeOffThread(std::exchange(*it, std::move(detail)));
}

void PruvelStore::dropDetail(const QString& id) {
  if (details_.remove(id) > 0) detailOrder_.removeOne(id);
}

// Asks the server even when the detail is cached. A failure is thrown to the caller and does not
// touch lastError_. The result is returned even if the store has ended meanwhile; only the caching
// and the notification are left out.
QCoro::Task<DeviceDetail> PruvelStore::loadDetail(QString id) {
  Liveness::Token alive = liveness_.token();
  auto viewFrom = thisDeviceId_;
  DeviceDetail result = co_await repository_->device(id, viewFrom);
  if (alive && !disposed_) {
    storeDetail(id, result);
    notify();
  }
  co_return result;
}

// Like loadDetail(), this asks on each call and then caches. A refresh does not renew these lists,
// so a cached one stands until the next call for the same user.
QCoro::Task<QList<GameProfile>> PruvelStore::commonGames(QString userId) {
  Liveness::Token alive = liveness_.token();
  QList<GameProfile> result = co_await repository_->commonGames(userId);
  if (alive && !disposed_) {
    commonGames_.insert(userId, result);
    notify();
  }
  co_return result;
}

void PruvelStore::setDesktopLayout(bool desktop) {
  // The first call starts the session, because the layout has to be known before the local node is
  // first attached.
  if (!started_) {
    desktopLayout_ = desktop;
    started_ = true;
    start();
    return;
  }
  if (desktop == desktopLayout_ && resolved_) return;
  desktopLayout_ = desktop;
  // Before this device is settled it is enough to store the layout: resolveThisDevice() attaches
  // the node with the value it finds then.
  if (!resolved_) return;
  auto id = resolve();
  if (id == thisDeviceId_) return;
  thisDeviceId_ = std::move(id);
  attachLocal();
  refresh();
}

QCoro::Task<> PruvelStore::start() {
  started_ = true;
  Liveness::Token alive = liveness_.token();
  co_await refresh();
  // Tested again after the wait: the store may have been destroyed or disposed during the first
  // refresh, and a timer may already exist. An interval of zero or less turns polling off.
  if (!alive || disposed_ || timer_ || pollInterval_.count() <= 0) co_return;
  timer_ = new QTimer(this);
  timer_->setInterval(pollInterval_);
  connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
  timer_->start();
}

// A call made during a run does not join it, since that run may have read the server before the
// caller's change. It waits for one follow-up instead: three calls during a run share a single
// queued run. The wait ends normally even when requests failed; failure_ tells of that.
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
  // Set before the coroutine is called, because it runs at once up to its first suspension and
  // notifies on the way. A listener that calls refresh() from there must find a run in progress
  // and queue.
  running_ = run;
  runRefresh(std::move(run));
}

QCoro::Task<> PruvelStore::runRefresh(std::shared_ptr<Run> run) {
  Liveness::Token alive = liveness_.token();
  co_await refreshOnce();
  // The follow-up starts before this run's waiters are released. A waiter that calls refresh() on
  // waking then finds running_ set and queues, instead of starting a second run alongside.
  if (alive) {
    running_.reset();
    if (auto next = std::exchange(queued_, nullptr)) {
      if (disposed_)
        next->finish();
      else
        startRun(std::move(next));
    }
  }
  // Last, and on the coroutine's own pointer: this works when the store is gone, and a waiter
  // resumed here may destroy the store.
  run->finish();
}

// A later failure overwrites an earlier one, so a run reports the one that came in last.
void PruvelStore::fail(const ApiException& error) {
  lastError_ = error;
}

// Turns one request into a task that yields true or false instead of throwing, so a failed answer
// leaves its field as it was and the other loads go on. On a disposed store the value is dropped,
// yet the result is true, as the request itself succeeded.
template <typename T, typename Apply>
QCoro::Task<bool> PruvelStore::load(QCoro::Task<T> request, Apply apply) {
  Liveness::Token alive = liveness_.token();
  std::optional<ApiException> error;
  try {
    T value = co_await request;
    // Tested before apply is called, because the callbacks capture the store by a plain pointer.
    if (!alive) co_return false;
    if (!disposed_) apply(std::move(value));
  } catch (const ApiException& e) {
    error = e;
  } catch (const std::exception& e) {
    error = asApiException(e);
  }
  if (!error) co_return true;
  if (alive) fail(*error);
  co_return false;
}

// Renews one cached detail during a run. It differs from load() in storing only what is still
// cached and in dropping a device the server no longer knows.
QCoro::Task<> PruvelStore::loadCachedDetail(QString id, std::optional<QString> viewFrom) {
  Liveness::Token alive = liveness_.token();
  std::optional<ApiException> error;
  try {
    DeviceDetail value = co_await repository_->device(id, viewFrom);
    if (!alive) co_return;
    // A detail removed through the store meanwhile stays removed.
    if (!disposed_ && details_.contains(id)) storeDetail(id, std::move(value));
  } catch (const ApiException& e) {
    error = e;
  } catch (const std::exception& e) {
    error = asApiException(e);
  }
  if (!error || !alive) co_return;
  // The device is gone: keeping it would fail every later refresh as well.
  if (error->code() == QLatin1String("not_found")) dropDetail(id);
  fail(*error);
}

QCoro::Task<> PruvelStore::refreshOnce() {
  Liveness::Token alive = liveness_.token();
  refreshing_ = true;
  // Only the collecting field is cleared; failure_ keeps the previous run's outcome until this one
  // has finished.
  lastError_.reset();
  notify();

  // Comes before the other requests because several of them are asked from this device's point of
  // view.
  if (!resolved_) {
    co_await resolveThisDevice();
    if (!alive) co_return;
  }

  // A copy, so that all requests of this run name the same device even if the user picks another
  // while the run is suspended.
  const std::optional<QString> viewFrom = thisDeviceId_;
  PruvelRepository& repo = *repository_;
  std::vector<QCoro::Task<bool>> loads;
  loads.reserve(14 + detailOrder_.size());
  // A QCoro task starts when it is created, so the requests overlap, and filling the list does not
  // wait for any of them. Each field is replaced as its own answer arrives, in no fixed order.
  loads.push_back(load(repo.me(), [this](MeResult r) { me_ = r.user(); }));
  loads.push_back(
      load(repo.devices(viewFrom), [this](QList<Device> r) { storeDevices(std::move(r)); }));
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
  // The answer is not kept; the request matters to the run only through a failure, which load()
  // records.
  loads.push_back(load(repo.myGames(), [](QStringList) {}));
  loads.push_back(load(repo.rooms(viewFrom), [this](Rooms r) { rooms_ = std::move(r); }));
  loads.push_back(load(repo.dns(), [this](DnsState r) { dns_ = std::move(r); }));
  loads.push_back(load(repo.dnsSuggestions(),
                       [this](QList<DnsSuggestion> r) { dnsSuggestions_ = std::move(r); }));
  loads.push_back(
      load(repo.notifications(), [this](NotificationsResult r) { notifications_ = std::move(r); }));
  // Sending a request costs the UI thread a fraction of a millisecond; the
  // cached details go out a few at a time, with the event loop turning in
  // between, so a large cache is not one long burst.
  constexpr qsizetype kDetailsPerTurn = 8;
  // A copy, because details can be added or dropped while the loop is suspended between turns.
  const QStringList detailIds = detailOrder_;
  std::vector<QCoro::Task<>> detailLoads;
  detailLoads.reserve(detailIds.size());
  for (qsizetype i = 0; i < detailIds.size(); ++i) {
    // With 20 cached details the loop yields before numbers 0, 8 and 16; with 8 or fewer it does
    // not yield at all.
    if (i % kDetailsPerTurn == 0 && detailIds.size() > kDetailsPerTurn) {
      auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
      co_await turn;
      if (!alive) co_return;
    }
    detailLoads.push_back(loadCachedDetail(detailIds[i], viewFrom));
  }

  // Waits for all answers, failed ones included, before the state is judged. The tasks handle
  // their own errors, so one failure does not cut the wait short.
  for (auto& task : loads) co_await task;
  for (auto& task : detailLoads) co_await task;
  if (!alive) co_return;

  // Needs the device list of this run, so it follows the waits. The node is attached next, and
  // only then are the flags set and views told, so that they see one consistent state.
  const bool moved = resolveAgain();
  attachLocal();
  loaded_ = true;
  refreshing_ = false;
  failure_ = lastError_;
  notify();
  // What was asked "as seen from" the old device is asked again.
  if (moved) refresh();
  // The answers' text is gone now; what the store and views keep is not.
  // Answers found unchanged were not decoded and left nothing to hand back,
  // so the heap is walked only once something was decoded since last time.
  const std::optional<quint64> decoded = repository_->freshAnswers();
  if (!decoded || decoded != decodedAtRelease_) {
    decodedAtRelease_ = decoded;
    releaseFreedMemorySoon();
  }
}

// Settles this device ahead of a run's other requests. A saved choice needs no list, and a list
// left by an earlier run is used as it is; otherwise one is fetched with no viewpoint, since none
// is known yet. The run asks for the devices again later, from the viewpoint found here.
QCoro::Task<> PruvelStore::resolveThisDevice() {
  Liveness::Token alive = liveness_.token();
  bool listLoaded = true;
  if (!chosenThisDeviceId_ && devices_.isEmpty()) {
    listLoaded = co_await load(repository_->devices(std::nullopt),
                               [this](QList<Device> r) { storeDevices(std::move(r)); });
    if (!alive) co_return;
  }
  thisDeviceId_ = resolve();
  // Without a device list the host-name match had nothing to look at; the
  // next refresh tries again rather than running the session without it.
  resolved_ = listLoaded;
  attachLocal();
}

void PruvelStore::storeDevices(QList<Device> devices) {
  devices_ = std::move(devices);
  devicesLoaded_ = true;
}

// Tries the user's choice, then the device the daemon registered, then the host name. The choice
// is taken on trust while the list is empty; once there is a list it has to be in it, or the next
// source decides.
std::optional<QString> PruvelStore::resolve() const {
  if (chosenThisDeviceId_ && (devices_.isEmpty() || deviceById(chosenThisDeviceId_)))
    return chosenThisDeviceId_;
  // The daemon knows which device it registered; the host name only guesses.
  if (auto registered = registeredDevice()) return registered;
  auto host = hostname();
  if (!host) return std::nullopt;
  const QString lower = host->toLower();
  // The dot keeps the match to a whole first label: host "desk" matches a domain name starting
  // with "desk." but not one starting with "desk2.". Both sides are lowercased, and the first
  // match in list order wins.
  const QString prefix = lower + QLatin1Char('.');
  for (const Device& device : devices_) {
    if (device.name().toLower() == lower || device.fqdn().toLower().startsWith(prefix))
      return device.id();
  }
  return std::nullopt;
}

// The id alone is enough. Failing that, name and mesh address must both agree, and an empty
// address does not count, as it would let the name decide alone among devices without one.
std::optional<QString> PruvelStore::registeredDevice() const {
  if (!registered_) return std::nullopt;
  for (const Device& device : devices_) {
    if (device.id() == registered_->id ||
        (!registered_->meshIp.isEmpty() && device.name() == registered_->name &&
         device.meshIp() == registered_->meshIp))
      return device.id();
  }
  return std::nullopt;
}

// Decides after a run whether this device has changed, and returns true only if it did. It looks
// again when the current device has left a non-empty list, when the user's choice is listed but
// not in use, or while a registered device has not been seen. An empty list does not count as a
// loss.
bool PruvelStore::resolveAgain() {
  if (!resolved_) return false;
  const bool lost = thisDeviceId_ && !devices_.isEmpty() && !deviceById(thisDeviceId_);
  // A choice the list lacked for a while is the user's again once it is back.
  const bool choiceBack = chosenThisDeviceId_ && chosenThisDeviceId_ != thisDeviceId_ &&
                          deviceById(chosenThisDeviceId_);
  if (!lost && !choiceBack && !registeredUnseen_) return false;
  // Until the registered device shows up in the list, every refresh looks.
  if (registeredDevice()) registeredUnseen_ = false;
  auto id = resolve();
  if (id == thisDeviceId_) return false;
  thisDeviceId_ = std::move(id);
  return true;
}

// Only notes the registration; the next resolve() makes use of it. The flag makes the coming runs
// look even when the current device is still listed.
void PruvelStore::thisPcRegistered(QString id, QString name, QString meshIp) {
  registered_ = RegisteredDevice{std::move(id), std::move(name), std::move(meshIp)};
  registeredUnseen_ = true;
}

void PruvelStore::attachLocal() {
  auto device = thisDevice();
  // The listed kind of device outweighs the layout: a tablet counts as handheld even with the
  // desktop layout. The layout decides only while the device is not in the list.
  bool handheld =
      device ? (device->kind() == DeviceKind::phone || device->kind() == DeviceKind::tablet)
             : !desktopLayout_;
  local_->attach(thisDeviceId_, handheld);
}

// Ends the session but not the object, so liveness tokens stay alive and resumed code has to look
// at disposed_ as well. A second call does nothing.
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

// The actions below hold the helper's task in a local before awaiting it:
// g++ 12 corrupts the heap when a temporary holding a capture lives across
// the suspension of a `co_await` expression.
template <typename T, typename Apply>
QCoro::Task<T> PruvelStore::callThenRefresh(QCoro::Task<T> call, Apply apply) {
  Liveness::Token alive = liveness_.token();
  if constexpr (std::is_void_v<T>) {
    co_await std::move(call);
    if (!alive) co_return;
    apply();
    co_await refresh();
  } else {
    T result = co_await std::move(call);
    if (alive) {
      apply(result);
      co_await refresh();
    }
    co_return result;
  }
}

template <typename T>
QCoro::Task<T> PruvelStore::callThenRefresh(QCoro::Task<T> call) {
  if constexpr (std::is_void_v<T>)
    return callThenRefresh(std::move(call), [] {});
  else
    return callThenRefresh(std::move(call), [](const T&) {});
}

// Caches the returned detail even if it was not cached before, so the refresh that follows asks
// for it too.
QCoro::Task<> PruvelStore::updateDevice(QString id, DevicePatch patch) {
  auto call = callThenRefresh(repository_->updateDevice(id, std::move(patch), thisDeviceId_),
                              [this, id](const DeviceDetail& result) { storeDetail(id, result); });
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::removeDevice(QString id) {
  // Dropped before the refresh, which would otherwise ask for the deleted device. A detail request
  // already under way finds the id missing and does not put it back.
  auto call = callThenRefresh(repository_->deleteDevice(id), [this, id] { dropDetail(id); });
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::updateDisplayName(QString displayName) {
  auto call = callThenRefresh(repository_->updateMe(std::move(displayName), std::nullopt),
                              [this](const User& user) { me_ = user; });
  co_await std::move(call);
}

// Takes a user the caller already has, so there is no server call, only the refresh.
QCoro::Task<> PruvelStore::setMe(User user) {
  me_ = std::move(user);
  co_await refresh();
}

QCoro::Task<> PruvelStore::disconnectGoogle() {
  auto call =
      callThenRefresh(repository_->disconnectGoogle(), [this](const User& user) { me_ = user; });
  co_await std::move(call);
}

// Revokes one share after another and refreshes once at the end, instead of once per share. An
// empty list still refreshes.
QCoro::Task<> PruvelStore::revokeShares(QStringList ids) {
  Liveness::Token alive = liveness_.token();
  for (const QString& id : std::as_const(ids)) {
    co_await repository_->revokeShare(id);
    if (!alive) co_return;
  }
  co_await refresh();
}

QCoro::Task<ShareBundle> PruvelStore::sendShares(CreateShares request) {
  auto call = callThenRefresh(repository_->createShares(std::move(request)));
  // The bundle is handed back only after the refresh, so the caller then finds the store renewed
  // as well, unless loads failed.
  co_return co_await std::move(call);
}

QCoro::Task<> PruvelStore::acceptBundle(QString id) {
  auto call = callThenRefresh(repository_->acceptBundle(std::move(id)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::declineBundle(QString id) {
  auto call = callThenRefresh(repository_->declineBundle(std::move(id)));
  co_await std::move(call);
}

QCoro::Task<FriendRequest> PruvelStore::sendFriendRequest(QString usernameOrEmail) {
  auto call = callThenRefresh(repository_->sendFriendRequest(std::move(usernameOrEmail)));
  co_return co_await std::move(call);
}

QCoro::Task<> PruvelStore::acceptFriendRequest(QString id) {
  auto call = callThenRefresh(repository_->acceptFriendRequest(std::move(id)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::declineFriendRequest(QString id) {
  auto call = callThenRefresh(repository_->declineFriendRequest(std::move(id)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::removeFriend(QString userId) {
  auto call = callThenRefresh(repository_->removeFriend(std::move(userId)));
  co_await std::move(call);
}

QCoro::Task<Room> PruvelStore::createRoom(QString name, QString gameId, QString hostDeviceId,
                                          std::optional<QString> customGame,
                                          std::optional<QList<PortRule>> customPorts,
                                          bool lanEmulation, QStringList inviteUserIds) {
  auto call = callThenRefresh(repository_->createRoom(
      std::move(name), std::move(gameId), std::move(hostDeviceId), std::move(customGame),
      std::move(customPorts), lanEmulation, std::move(inviteUserIds)));
  co_return co_await std::move(call);
}

QCoro::Task<> PruvelStore::inviteToRoom(QString roomId, QStringList userIds) {
  auto call = callThenRefresh(repository_->inviteToRoom(std::move(roomId), std::move(userIds)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::joinRoom(QString roomId) {
  // As this is a coroutine, the exception reaches the caller when the task is awaited, not at the
  // call. Without a known device there is no id to send.
  if (!thisDeviceId_) throw ApiException(QStringLiteral("this_device_unknown"), QString());
  auto call = callThenRefresh(repository_->joinRoom(std::move(roomId), *thisDeviceId_));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::leaveRoom(QString roomId) {
  auto call = callThenRefresh(repository_->leaveRoom(std::move(roomId)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::closeRoom(QString roomId) {
  auto call = callThenRefresh(repository_->closeRoom(std::move(roomId)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::setRoomHost(QString roomId, QString deviceId) {
  auto call = callThenRefresh(repository_->setRoomHost(std::move(roomId), std::move(deviceId)));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::setReady(QString roomId, bool ready) {
  auto call = callThenRefresh(repository_->setReady(std::move(roomId), ready));
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::setDns(DnsConfig config) {
  auto call = callThenRefresh(repository_->setDns(std::move(config)),
                              [this](const DnsState& state) { dns_ = state; });
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::restoreDns() {
  auto call =
      callThenRefresh(repository_->restoreDns(), [this](const DnsState& state) { dns_ = state; });
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::applyDnsSuggestion(QString id) {
  auto call = callThenRefresh(repository_->applyDnsSuggestion(std::move(id)),
                              [this](const DnsState& state) { dns_ = state; });
  co_await std::move(call);
}

QCoro::Task<> PruvelStore::dismissDnsSuggestion(QString id) {
  auto call = callThenRefresh(repository_->dismissDnsSuggestion(std::move(id)));
  co_await std::move(call);
}

QCoro::Task<DnsSuggestion> PruvelStore::shareDns(QString recipientId) {
  // No refresh and no liveness check: nothing of the store is touched after the wait.
  co_return co_await repository_->shareDns(std::move(recipientId));
}

QCoro::Task<AuthKey> PruvelStore::createAuthKey() {
  co_return co_await repository_->createAuthKey(kAuthKeyLifetimeSeconds);
}

// Changes the local list first, so views show the mark without waiting for the server, and does
// not refresh. The next refresh replaces the list with the server's answer.
QCoro::Task<> PruvelStore::markRead(QString id) {
  QList<AppNotification> list;
  list.reserve(notifications_.notifications().size());
  qint64 unread = 0;
  for (const AppNotification& n : notifications_.notifications()) {
    const bool match = n.id() == id;
    list.append(match ? n.withRead(true) : n);
    // Counted anew over the list held here. With three unread, marking one of them gives two,
    // while marking one already read leaves three.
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
  // Shown as read at once, as in markRead(), but here a refresh follows the server call.
  notifications_ = NotificationsResult(std::move(list), 0);
  notify();
  auto call = callThenRefresh(repository_->markAllNotificationsRead());
  co_await std::move(call);
}

// None clears the choice and leaves the decision to the registration or the host name. The device
// is resolved and attached before the refresh, so that a run started now asks from the new
// viewpoint.
QCoro::Task<> PruvelStore::chooseThisDevice(std::optional<QString> deviceId) {
  settings_.setThisDevice(serverKey_, deviceId);
  chosenThisDeviceId_ = std::move(deviceId);
  thisDeviceId_ = resolve();
  attachLocal();
  notify();
  co_await refresh();
}
