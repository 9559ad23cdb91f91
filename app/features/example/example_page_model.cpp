/*
 * Publishes the store's devices as keyed rows next to a title and a summary line: rebuild()
 * replaces the rows before it emits changed(), while the two texts are worked out again at each
 * read.
 */
#include "example_page_model.h"

#include "core/navigation/navigator.h"
#include "l10n/gen/example_texts.h"

ExamplePageModel::ExamplePageModel(QObject* parent)
    : StorePageModel(parent), devices_(new KeyedListModel({"name", "online", "status"}, this)) {}

void ExamplePageModel::rebuild() {
  const ExampleTexts& texts = ExampleTexts::of();
  QList<KeyedListModel::Row> rows;
  // With no store bound the list stays empty, and handing it to setRows() clears the rows of an
  // earlier store.
  if (store_) {
    for (const Device& d : store_->sortedDevices())
      rows.append(devices_->row(
          d.id(), {{"name", d.name()},
                   {"online", d.online()},
                   {"status", d.online() ? texts.exampleOnline() : texts.exampleOffline()}}));
  }
  devices_->setRows(std::move(rows));
  Q_EMIT changed();
}

QString ExamplePageModel::title() const {
  return ExampleTexts::of().exampleTitle();
}

QString ExamplePageModel::summary() const {
  const int total = store_ ? static_cast<int>(store_->devices().size()) : 0;
  const int online = store_ ? store_->onlineDeviceCount() : 0;
  // The two-digit form of arg() fills the three places in one pass, so a percent sign inside the
  // translated word is not taken for a placeholder.
  return QStringLiteral("%1 / %2 %3")
      .arg(QString::number(online), QString::number(total), ExampleTexts::of().exampleOnline());
}

void ExamplePageModel::choose(const QString& deviceId) {
  if (!deviceId.isEmpty()) Navigator::instance()->openDevice(deviceId);
}
