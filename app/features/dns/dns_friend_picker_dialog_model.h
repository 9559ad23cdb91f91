#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "core/state/keyed_list_model.h"
#include "features/common/store_page_model.h"

// "Pick a friend" for the DNS settings: the store's friends, in its order.
// The view closes with the picked friend's user id.
class DnsFriendPickerDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  // Rows keyed by user id: name, avatar, online.
  Q_PROPERTY(KeyedListModel* friends READ friends CONSTANT FINAL)

 public:
  explicit DnsFriendPickerDialogModel(QObject* parent = nullptr);

  KeyedListModel* friends() const { return friends_; }

 private:
  void rebuild() override;

  KeyedListModel* friends_;
};
