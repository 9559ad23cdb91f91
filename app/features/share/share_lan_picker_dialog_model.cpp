/*
 * Shows the LAN devices of one stored device as checkable rows, with the ticked addresses kept
 * apart from the rows. Each setter and toggle() updates its field, then rebuild() refills the row
 * model and emits changed().
 */
#include "share_lan_picker_dialog_model.h"

ShareLanPickerDialogModel::ShareLanPickerDialogModel(QObject* parent)
    : StorePageModel(parent), rows_(new KeyedListModel({"name", "ticked"}, this)) {}

void ShareLanPickerDialogModel::setDeviceId(const QString& id) {
  if (deviceId_ == id) return;
  deviceId_ = id;
  rebuild();
}

void ShareLanPickerDialogModel::setInitial(const QStringList& ips) {
  if (seeded_) return;
  seeded_ = true;
  selected_ = ips;
  rebuild();
}

void ShareLanPickerDialogModel::toggle(const QString& ip) {
  if (selected_.contains(ip))
    selected_.removeAll(ip);
  else
    selected_.append(ip);
  rebuild();
}

void ShareLanPickerDialogModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  // Without a store, a device id or a detail the list is empty, yet the ticked addresses stay in
  // selected_.
  const auto detail = store_ && !deviceId_.isEmpty() ? store_->detail(deviceId_) : std::nullopt;
  if (detail)
    for (const LanDevice& lan : detail->lanDevices())
      rows.append(
          rows_->row(lan.ip(), {{"name", lan.name()}, {"ticked", selected_.contains(lan.ip())}}));
  rows_->setRows(std::move(rows));
  Q_EMIT changed();
}
