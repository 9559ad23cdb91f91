#pragma once

#include <QObject>

#include <any>
#include <map>
#include <set>

#include "core/state/keyed_list_model.h"

class PruvelStore;

// The store's collections as list models QML binds to, each row keyed by the
// record's id (a friend by its user id). Roles are the records' fields QML
// shows; a screen that needs more reads the record from the store by key.
// Times are QDateTime (invalid when the server gave none); enums are their
// wire names; missing numbers are -1.
class StoreListModels {
 public:
  explicit StoreListModels(QObject* parent);

  // Brings every model to the store's current data. A model whose records
  // have not changed since the last sync is not touched: the store notifies
  // once for every answer of a refresh, and rebuilding a thousand rows for
  // each would hold the UI thread.
  // Only the models read so far are kept: the pages build rows of their
  // own, and a thousand devices' rows nobody shows would cost megabytes
  // and a sync on every notification.
  void sync(const PruvelStore& store);
  // `model`, one of these, brought to the store's data when it is read for
  // the first time.
  KeyedListModel* read(KeyedListModel* model, const PruvelStore& store);

  // In display order (this device first, then by connection and ping).
  KeyedListModel* devices;
  KeyedListModel* friends;
  KeyedListModel* incomingRequests;
  KeyedListModel* outgoingRequests;
  KeyedListModel* outgoingShares;
  KeyedListModel* incomingShares;
  KeyedListModel* bundles;
  KeyedListModel* myRooms;
  KeyedListModel* friendRooms;
  KeyedListModel* notifications;
  KeyedListModel* dnsSuggestions;

 private:
  // Per model, the records (and the key they also depend on) it was last
  // brought to.
  std::map<const KeyedListModel*, std::any> synced_;
  std::set<const KeyedListModel*> read_;
};
