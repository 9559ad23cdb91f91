#include "core/state/store_list_models.h"

#include <QDateTime>

#include <optional>

#include "core/models/wire_enum.h"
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
  syncRows(devices, store.sortedDevices(), [&](const Device& d) -> KeyedListModel::Row {
    const Connection& c = d.connection();
    return {d.id(),
            {d.name(), d.fqdn(), enumName(d.os()), d.osVersion(), enumName(d.kind()), d.meshIp(),
             d.approved(), d.online(), timeValue(d.lastSeenAt()), d.alwaysOn(), enumName(c.type()),
             countValue(c.rttMs()), c.relayName().value_or(QString()), d.roles().exitNode(),
             d.roles().subnetRouter(), d.roles().gameHost(), d.lanDeviceCount(),
             d.shareSummary().friends(), !thisId.isEmpty() && d.id() == thisId}};
  });
  syncRows(friends, store.friends(), [](const Friend& f) -> KeyedListModel::Row {
    const auto& playing = f.playing();
    return {f.user().id(),
            {f.user().name(), f.user().username(), f.user().avatar(), f.online(),
             timeValue(f.lastSeenAt()), f.deviceCount(), playing ? playing->gameName() : QString(),
             playing ? playing->roomId() : QString(), playing ? playing->roomName() : QString(),
             playing && playing->joinable()}};
  });
  syncRows(incomingRequests, store.friendRequests().incoming(),
           [](const FriendRequest& r) { return requestRow(r, r.from()); });
  syncRows(outgoingRequests, store.friendRequests().outgoing(),
           [](const FriendRequest& r) { return requestRow(r, r.to()); });
  syncRows(outgoingShares, store.outgoingShares(), shareRow);
  syncRows(incomingShares, store.incomingShares(), shareRow);
  syncRows(bundles, store.pendingBundles(), [](const ShareBundle& b) -> KeyedListModel::Row {
    return {b.id(),
            {b.owner().id(), b.owner().name(), static_cast<qint64>(b.shares().size()),
             timeValue(b.createdAt()), timeValue(b.expiresAt())}};
  });
  syncRows(myRooms, store.rooms().mine(), roomRow);
  syncRows(friendRooms, store.rooms().friends(), roomRow);
  syncRows(notifications, store.notifications().notifications(),
           [](const AppNotification& n) -> KeyedListModel::Row {
             const auto& from = n.from();
             return {n.id(),
                     {enumName(n.kind()), n.title(), n.body(), n.read(), timeValue(n.createdAt()),
                      from ? from->id() : QString(), from ? from->name() : QString()}};
           });
  syncRows(dnsSuggestions, store.dnsSuggestions(),
           [](const DnsSuggestion& s) -> KeyedListModel::Row {
             return {s.id(),
                     {s.from().id(), s.from().name(), timeValue(s.createdAt()),
                      static_cast<qint64>(s.diff().size())}};
           });
}
