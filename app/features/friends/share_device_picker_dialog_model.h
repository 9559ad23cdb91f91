#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "core/state/keyed_list_model.h"
#include "features/common/store_page_model.h"

// "Which device?", asked before a device is shared with a friend: one row
// per approved device of the account, in the store's order.
class ShareDevicePickerDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  // Rows keyed by device id: name, kind (its icon), os.
  Q_PROPERTY(KeyedListModel* devices READ devices CONSTANT FINAL)

 public:
  explicit ShareDevicePickerDialogModel(QObject* parent = nullptr);

  KeyedListModel* devices() const { return devices_; }

 private:
  void rebuild() override;

  KeyedListModel* devices_;
};
