/*
 * Turns the store's record lists into rows for the QML list models. A model takes part only after
 * read() has been called for it; from then on sync() compares the store's current list with the
 * copy remembered for that model and rebuilds the rows when they differ. The row builders flatten
 * each record into role values, replacing missing optionals with placeholders of the same type.
 * The remembered copies in synced_ share their data with the store's lists, which makes the
 * comparison a pointer check.
 */
#include "core/state/store_list_models.h"

#include <QDateTime>

#include <optional>
#include <utility>

#include "core/models/wire_enum.h"
#include "core/state/freed_memory.h"
#include "core/state/pruvel_store.h"

namespace {

// A missing time becomes an invalid QDateTime rather than an empty variant, so the role keeps one
// type and QML can test its validity.
QVariant timeValue(const std::optional<QDateTime>& time) {
  return time ? *time : QDateTime();
}

// Both branches are qint64, so the role keeps one type. A real 0 stays 0 and can be told from a
// missing number, which is -1.
template <typename T>
QVariant countValue(const std::optional<T>& number) {
  return number ? static_cast<qint64>(*number) : qint64{-1};
}

// The model becomes a child of the given parent, which deletes it; StoreListModels itself holds
// plain pointers.
KeyedListModel* model(QObject* parent, QList<QByteArray> roles) {
  return new KeyedListModel(std::move(roles), parent);
}

// Builds the complete new row list in record order and hands it over in one setRows call. The
// values callback must return rows with the roles that target was created with.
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
  // A target without an entry has never been filled, so it counts as changed even when the list is
  // empty.
  const auto it = synced.find(target);
  if (it != synced.end()) {
    const Seen& seen = std::any_cast<const Seen&>(it->second);
    // isSharedWith compares the data pointers, not the records, so its cost does not grow with the
    // list. An equal list built anew counts as changed, which costs a rebuild but no wrong rows.
    // The key covers what the list does not hold: the same devices with the key going from "a" to
    // "b" are a change.
    if (seen.first.isSharedWith(records) && seen.second == key) return false;
  }
  // The new snapshot shares the list's data, and holding it keeps that memory from being reused
  // for another list, which would make the pointer check match wrongly. The old snapshot may own
  // the last reference to a replaced list, and dropping it would destroy every record right here,
  // so it is moved out to freeOffThread. The snapshot is recorded before any row is set: a caller
  // that gets true must go on to fill the model.
  std::any& slot = synced[target];
  freeOffThread(std::exchange(slot, Seen{records, key}));
  return true;
}

// syncRows, when the records changed since the last sync.
template <typename T, typename Values>
void syncChanged(std::map<const KeyedListModel*, std::any>& synced, KeyedListModel* target,
                 const QList<T>& records, Values values) {
  // For models whose rows depend on the records alone. Rows that also use other state need
  // changedSince with a key, as the devices do.
  if (changedSince(synced, target, records)) syncRows(target, records, values);
}

// These role lists are each used by two models and by the row builder that serves both. A role
// added here also needs its value in requestRow, shareRow or roomRow.
const QList<QByteArray> kRequestRoles{"userId", "name", "username", "avatar", "createdAt"};
const QList<QByteArray> kShareRoles{"kind",        "status",        "ownerId",  "ownerName",
                                    "recipientId", "recipientName", "deviceId", "deviceName",
                                    "portCount",   "expiresAt"};
const QList<QByteArray> kRoomRoles{"name",         "gameId",       "gameName",       "ownerId",
                                   "ownerName",    "hostDeviceId", "hostDeviceName", "memberCount",
                                   "lanEmulation", "createdAt"};

// `other` is the person at the far end: the sender of an incoming request, the recipient of an
// outgoing one. The row is keyed by the request's id, while the user's id is only the "userId"
// role.
KeyedListModel::Row requestRow(const FriendRequest& r, const UserSummary& other) {
  return KeyedListModel::makeRow(kRequestRoles, r.id(),
                                 {{"userId", other.id()},
                                  {"name", other.name()},
                                  {"username", other.username()},
                                  {"avatar", other.avatar()},
                                  {"createdAt", timeValue(r.createdAt())}});
}

// One builder serves both directions, since the row carries owner and recipient alike. portCount
// tells an absent port list from an empty one: none gives -1, an empty list 0, three ports 3.
KeyedListModel::Row shareRow(const Share& s) {
  return KeyedListModel::makeRow(
      kShareRoles, s.id(),
      {{"kind", enumName(s.kind())},
       {"status", enumName(s.status())},
       {"ownerId", s.owner().id()},
       {"ownerName", s.owner().name()},
       {"recipientId", s.recipient().id()},
       {"recipientName", s.recipient().name()},
       {"deviceId", s.device().id()},
       {"deviceName", s.device().name()},
       {"portCount", s.ports() ? static_cast<qint64>(s.ports()->size()) : qint64{-1}},
       {"expiresAt", timeValue(s.expiresAt())}});
}

// Used for the user's own rooms and for friends' rooms. Only the number of members goes into the
// row, not the members themselves.
KeyedListModel::Row roomRow(const Room& r) {
  return KeyedListModel::makeRow(kRoomRoles, r.id(),
                                 {{"name", r.name()},
                                  {"gameId", r.game().id()},
                                  {"gameName", r.game().name()},
                                  {"ownerId", r.owner().id()},
                                  {"ownerName", r.owner().name()},
                                  {"hostDeviceId", r.host().deviceId()},
                                  {"hostDeviceName", r.host().deviceName()},
                                  {"memberCount", static_cast<qint64>(r.members().size())},
                                  {"lanEmulation", r.lanEmulation()},
                                  {"createdAt", timeValue(r.createdAt())}});
}

}  // namespace

// Only creates the empty models with their roles; no store is needed yet. The names given here
// must match those that sync() and the shared row builders fill in.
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

// insert() reports true only for the first read of a model, and just that read runs a sync. The
// sync visits every model read so far, but those with unchanged records are skipped. The model has
// to be entered in read_ first, or sync() would pass it over and it would be returned empty. Later
// reads return at once and rely on sync() being called when the store changes.
KeyedListModel* StoreListModels::read(KeyedListModel* model, const PruvelStore& store) {
  if (read_.insert(model).second) sync(store);
  return model;
}

void StoreListModels::sync(const PruvelStore& store) {
  // This test must come before changedSince in each condition. Recording a snapshot for a model
  // nobody has read would make its first read look unchanged and leave it without rows.
  const auto wanted = [this](const KeyedListModel* m) { return read_.contains(m); };
  const QString thisId = store.thisDeviceId().value_or(QString());
  // The check uses store.devices(), while the rows come from sortedDevices(): the sorted list is
  // only asked for when something changed. thisId is part of the key because isThisDevice depends
  // on it and it can change while the device list stays the same.
  if (wanted(devices) && changedSince(synced_, devices, store.devices(), thisId))
    syncRows(devices, store.sortedDevices(), [&](const Device& d) -> KeyedListModel::Row {
      const Connection& c = d.connection();
      // Optional details get placeholders: an unknown ping is -1 and a missing relay name is empty
      // text. With no device chosen thisId is empty, and the isEmpty test then keeps every row's
      // isThisDevice false.
      return devices->row(d.id(), {{"name", d.name()},
                                   {"fqdn", d.fqdn()},
                                   {"os", enumName(d.os())},
                                   {"osVersion", d.osVersion()},
                                   {"kind", enumName(d.kind())},
                                   {"meshIp", d.meshIp()},
                                   {"approved", d.approved()},
                                   {"online", d.online()},
                                   {"lastSeenAt", timeValue(d.lastSeenAt())},
                                   {"alwaysOn", d.alwaysOn()},
                                   {"connection", enumName(c.type())},
                                   {"rttMs", countValue(c.rttMs())},
                                   {"relayName", c.relayName().value_or(QString())},
                                   {"exitNode", d.roles().exitNode()},
                                   {"subnetRouter", d.roles().subnetRouter()},
                                   {"gameHost", d.roles().gameHost()},
                                   {"lanDeviceCount", d.lanDeviceCount()},
                                   {"sharedWithCount", d.shareSummary().friends()},
                                   {"isThisDevice", !thisId.isEmpty() && d.id() == thisId}});
    });
  if (wanted(friends))
    syncChanged(synced_, friends, store.friends(), [this](const Friend& f) -> KeyedListModel::Row {
      // Playing is optional. Without it the three text roles are empty and joinable is false, so
      // QML needs no null test.
      const auto& playing = f.playing();
      return friends->row(f.user().id(),
                          {{"name", f.user().name()},
                           {"username", f.user().username()},
                           {"avatar", f.user().avatar()},
                           {"online", f.online()},
                           {"lastSeenAt", timeValue(f.lastSeenAt())},
                           {"deviceCount", f.deviceCount()},
                           {"playingGame", playing ? playing->gameName() : QString()},
                           {"playingRoomId", playing ? playing->roomId() : QString()},
                           {"playingRoomName", playing ? playing->roomName() : QString()},
                           {"joinable", playing && playing->joinable()}});
    });
  // The person shown is the sender, as the signed-in user is the recipient here.
  if (wanted(incomingRequests))
    syncChanged(synced_, incomingRequests, store.friendRequests().incoming(),
                [](const FriendRequest& r) { return requestRow(r, r.from()); });
  // The same row with the recipient as the other person.
  if (wanted(outgoingRequests))
    syncChanged(synced_, outgoingRequests, store.friendRequests().outgoing(),
                [](const FriendRequest& r) { return requestRow(r, r.to()); });
  if (wanted(outgoingShares))
    syncChanged(synced_, outgoingShares, store.outgoingShares(), shareRow);
  if (wanted(incomingShares))
    syncChanged(synced_, incomingShares, store.incomingShares(), shareRow);
  // A bundle's shares are only counted here. Its row keeps the owner and both times, of which a
  // missing one is an invalid QDateTime.
  if (wanted(bundles))
    syncChanged(synced_, bundles, store.pendingBundles(),
                [this](const ShareBundle& b) -> KeyedListModel::Row {
                  return bundles->row(b.id(),
                                      {{"ownerId", b.owner().id()},
                                       {"ownerName", b.owner().name()},
                                       {"shareCount", static_cast<qint64>(b.shares().size())},
                                       {"createdAt", timeValue(b.createdAt())},
                                       {"expiresAt", timeValue(b.expiresAt())}});
                });
  // mine() and friends() are separate lists with separate snapshots, so a change in one leaves the
  // other model's rows alone.
  if (wanted(myRooms)) syncChanged(synced_, myRooms, store.rooms().mine(), roomRow);
  if (wanted(friendRooms)) syncChanged(synced_, friendRooms, store.rooms().friends(), roomRow);
  if (wanted(notifications))
    syncChanged(synced_, notifications, store.notifications().notifications(),
                [this](const AppNotification& n) -> KeyedListModel::Row {
                  // A notification may have no sender; both sender roles are then empty text.
                  const auto& from = n.from();
                  return notifications->row(n.id(),
                                            {{"kind", enumName(n.kind())},
                                             {"title", n.title()},
                                             {"body", n.body()},
                                             {"read", n.read()},
                                             {"createdAt", timeValue(n.createdAt())},
                                             {"fromId", from ? from->id() : QString()},
                                             {"fromName", from ? from->name() : QString()}});
                });
  if (wanted(dnsSuggestions))
    syncChanged(synced_, dnsSuggestions, store.dnsSuggestions(),
                [this](const DnsSuggestion& s) -> KeyedListModel::Row {
                  // changeCount is the number of entries in the suggestion's diff, so a diff of
                  // two entries shows as 2.
                  return dnsSuggestions->row(
                      s.id(), {{"fromId", s.from().id()},
                               {"fromName", s.from().name()},
                               {"createdAt", timeValue(s.createdAt())},
                               {"changeCount", static_cast<qint64>(s.diff().size())}});
                });
}
