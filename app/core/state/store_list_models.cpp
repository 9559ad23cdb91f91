#include "core/state/store_list_models.h"

#include <QDateTime>

#include <optional>
#include <utility>

#include "core/models/wire_enum.h"
#include "core/state/freed_memory.h"
#include "core/state/pruvel_store.h"

namespace {

QVariant timeValue(const std::optional<QDateTime>& time) {
  return time ? *time : QDateTime();
}

template <typename T>
QVariant countValue(const std::optional<T>& number) {
  return number ? static_cast<qint64>(*number) : qint64{-1};
}

KeyedListModel* model(QObject* parent, QList<QByteArray> roles) {
  return new KeyedListModel(std::move(roles), parent);
}

template <typename T, typename Values>
void syncRows(KeyedListModel* target, const QList<T>& records, Values values) {
  QList<KeyedListModel::Row> rows;
  rows.reserve(records.size());
  for (const T& record : records) rows.append(values(record));
  target->setRows(std::move(rows));
}

// Whether `records` (with `key`) differ from what `target` was last brought
// to, remembering them. The store replaces a list rather than edit it, and a
// list still shared with the copy kept here would be detached from it
// before any edit, so a shared one holds the same records.
template <typename T>
bool changedSince(std::map<const KeyedListModel*, std::any>& synced, const KeyedListModel* target,
                  const QList<T>& records, const QString& key = {}) {
  using Seen = std::pair<QList<T>, QString>;
  const auto it = synced.find(target);
  if (it != synced.end()) {
    const Seen& seen = std::any_cast<const Seen&>(it->second);
    if (seen.first.isSharedWith(records) && seen.second == key) return false;
  }
  std::any& slot = synced[target];
  freeOffThread(std::exchange(slot, Seen{records, key}));
  return true;
}

// syncRows, when the records changed since the last sync.
template <typename T, typename Values>
void syncChanged(std::map<const KeyedListModel*, std::any>& synced, KeyedListModel* target,
                 const QList<T>& records, Values values) {
  if (changedSince(synced, target, records)) syncRows(target, records, values);
}

KeyedListModel::Row requestRow(const FriendRequest& r, const UserSummary& other) {
  return {r.id(),
          {other.id(), other.name(), other.username(), other.avatar(), timeValue(r.createdAt())}};
}

KeyedListModel::Row shareRow(const Share& s) {
  return {
      s.id(),
      {enumName(s.kind()), enumName(s.status()), s.owner().id(), s.owner().name(),
       s.recipient().id(), s.recipient().name(), s.device().id(), s.device().name(),
       s.ports() ? static_cast<qint64>(s.ports()->size()) : qint64{-1}, timeValue(s.expiresAt())}};
}

KeyedListModel::Row roomRow(const Room& r) {
  return {r.id(),
          {r.name(), r.game().id(), r.game().name(), r.owner().id(), r.owner().name(),
           r.host().deviceId(), r.host().deviceName(), static_cast<qint64>(r.members().size()),
           r.lanEmulation(), timeValue(r.createdAt())}};
}

const QList<QByteArray> kRequestRoles{"userId", "name", "username", "avatar", "createdAt"};
const QList<QByteArray> kShareRoles{"kind",        "status",        "ownerId",  "ownerName",
                                    "recipientId", "recipientName", "deviceId", "deviceName",
                                    "portCount",   "expiresAt"};
const QList<QByteArray> kRoomRoles{"name",         "gameId",       "gameName",       "ownerId",
                                   "ownerName",    "hostDeviceId", "hostDeviceName", "memberCount",
                                   "lanEmulation", "createdAt"};

}  // namespace

StoreListModels::StoreListModels(QObject* parent)
    : devices(model(parent, {"name", "fqdn", "os", "osVersion", "kind", "meshIp", "approved",
                             "online", "lastSeenAt", "alwaysOn", "connection", "rttMs", "relayName",
                             "exitNode", "subnetRouter", "gameHost", "lanDeviceCount",
                             "sharedWithCount", "isThisDevice"})),
      friends(model(parent, {"name", "username", "avatar", "online", "lastSeenAt", "deviceCount",
                             "playingGame", "playingRoomId", "playingRoomName", "joinable"})),
      incomingRequests(model(parent, kRequestRoles)),
      outgoingRequests(model(parent, kRequestRoles)),
      outgoingShares(model(parent, kShareRoles)),
      incomingShares(model(parent, kShareRoles)),
      bundles(model(parent, {"ownerId", "ownerName", "shareCount", "createdAt", "expiresAt"})),
      myRooms(model(parent, kRoomRoles)),
      friendRooms(model(parent, kRoomRoles)),
      notifications(
          model(parent, {"kind", "title", "body", "read", "createdAt", "fromId", "fromName"})),
      dnsSuggestions(model(parent, {"fromId", "fromName", "createdAt", "changeCount"})) {}

void StoreListModels::sync(const PruvelStore& store) {
  const QString thisId = store.thisDeviceId().value_or(QString());
  if (changedSince(synced_, devices, store.devices(), thisId))
    syncRows(devices, store.sortedDevices(), [&](const Device& d) -> KeyedListModel::Row {
      const Connection& c = d.connection();
      return {
          d.id(),
          {d.name(), d.fqdn(), enumName(d.os()), d.osVersion(), enumName(d.kind()), d.meshIp(),
           d.approved(), d.online(), timeValue(d.lastSeenAt()), d.alwaysOn(), enumName(c.type()),
           countValue(c.rttMs()), c.relayName().value_or(QString()), d.roles().exitNode(),
           d.roles().subnetRouter(), d.roles().gameHost(), d.lanDeviceCount(),
           d.shareSummary().friends(), !thisId.isEmpty() && d.id() == thisId}};
    });
  syncChanged(synced_, friends, store.friends(), [](const Friend& f) -> KeyedListModel::Row {
    const auto& playing = f.playing();
    return {f.user().id(),
            {f.user().name(), f.user().username(), f.user().avatar(), f.online(),
             timeValue(f.lastSeenAt()), f.deviceCount(), playing ? playing->gameName() : QString(),
             playing ? playing->roomId() : QString(), playing ? playing->roomName() : QString(),
             playing && playing->joinable()}};
  });
  syncChanged(synced_, incomingRequests, store.friendRequests().incoming(),
              [](const FriendRequest& r) { return requestRow(r, r.from()); });
  syncChanged(synced_, outgoingRequests, store.friendRequests().outgoing(),
              [](const FriendRequest& r) { return requestRow(r, r.to()); });
  syncChanged(synced_, outgoingShares, store.outgoingShares(), shareRow);
  syncChanged(synced_, incomingShares, store.incomingShares(), shareRow);
  syncChanged(synced_, bundles, store.pendingBundles(),
              [](const ShareBundle& b) -> KeyedListModel::Row {
                return {b.id(),
                        {b.owner().id(), b.owner().name(), static_cast<qint64>(b.shares().size()),
                         timeValue(b.createdAt()), timeValue(b.expiresAt())}};
              });
  syncChanged(synced_, myRooms, store.rooms().mine(), roomRow);
  syncChanged(synced_, friendRooms, store.rooms().friends(), roomRow);
  syncChanged(synced_, notifications, store.notifications().notifications(),
              [](const AppNotification& n) -> KeyedListModel::Row {
                const auto& from = n.from();
                return {
                    n.id(),
                    {enumName(n.kind()), n.title(), n.body(), n.read(), timeValue(n.createdAt()),
                     from ? from->id() : QString(), from ? from->name() : QString()}};
              });
  syncChanged(synced_, dnsSuggestions, store.dnsSuggestions(),
              [](const DnsSuggestion& s) -> KeyedListModel::Row {
                return {s.id(),
                        {s.from().id(), s.from().name(), timeValue(s.createdAt()),
                         static_cast<qint64>(s.diff().size())}};
              });
}
