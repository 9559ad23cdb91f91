/*
 * Turns a list of variant maps into checkable rows. The ticked addresses live in their own list,
 * so they outlast a change of devices, and each change ends in rebuild().
 */
#include "share_lan_picker_model.h"

ShareLanPickerModel::ShareLanPickerModel(QObject* parent)
    : QObject(parent), rows_(new KeyedListModel({"name", "ticked"}, this)) {}

void ShareLanPickerModel::setDevices(const QVariantList& devices) {
  devices_ = devices;
  rebuild();
}

void ShareLanPickerModel::setInitial(const QStringList& ips) {
  // The first call counts even with an empty list; later ones are dropped, so they can't undo the
  // user's ticks.
  if (seeded_) return;
  seeded_ = true;
  selected_ = ips;
  rebuild();
}

void ShareLanPickerModel::toggle(const QString& ip) {
  if (selected_.contains(ip))
    selected_.removeAll(ip);
  else
    selected_.append(ip);
  rebuild();
}

void ShareLanPickerModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  for (const QVariant& d : devices_) {
    const QVariantMap map = d.toMap();
    const QString ip = map.value(QStringLiteral("ip")).toString();
    rows.append(rows_->row(ip, {{"name", map.value(QStringLiteral("name")).toString()},
                                {"ticked", selected_.contains(ip)}}));
  }
  rows_->setRows(std::move(rows));
  Q_EMIT changed();
}
