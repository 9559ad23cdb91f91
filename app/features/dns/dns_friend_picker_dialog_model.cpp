/*
 * Lists the store's friends as rows keyed by user id. rebuild() replaces the whole set, so without
 * a store the list is empty, then emits changed().
 */
#include "dns_friend_picker_dialog_model.h"

DnsFriendPickerDialogModel::DnsFriendPickerDialogModel(QObject* parent)
    : StorePageModel(parent), friends_(new KeyedListModel({"name", "avatar", "online"}, this)) {}

void DnsFriendPickerDialogModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  if (store_)
    for (const Friend& f : store_->friends())
      rows.append(friends_->row(
          f.user().id(),
          {{"name", f.user().name()}, {"avatar", f.user().avatar()}, {"online", f.online()}}));
  friends_->setRows(std::move(rows));
  Q_EMIT changed();
}
