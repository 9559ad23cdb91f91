#include "share_device_picker_dialog_model.h"

#include "ui/format/fmt.h"

ShareDevicePickerDialogModel::ShareDevicePickerDialogModel(QObject* parent)
    : StorePageModel(parent), devices_(new KeyedListModel({"name", "kind", "os"}, this)) {}

void ShareDevicePickerDialogModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  if (store_) {
    for (const Device& d : store_->sortedDevices()) {
      if (!d.approved()) continue;
      rows.append(devices_->row(d.id(), {{"name", d.name()},
                                         {"kind", mw::fmt::deviceIcon(d.kind())},
                                         {"os", mw::fmt::osLabel(d)}}));
    }
  }
  devices_->setRows(std::move(rows));
  Q_EMIT changed();
}
