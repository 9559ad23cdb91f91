#include "example_page_model.h"

#include "core/navigation/navigator.h"
#include "l10n/gen/example_texts.h"

ExamplePageModel::ExamplePageModel(QObject* parent) : StorePageModel(parent) {}

QString ExamplePageModel::title() const {
  return ExampleTexts::of().exampleTitle();
}

QString ExamplePageModel::summary() const {
  const int total = store_ ? static_cast<int>(store_->devices().size()) : 0;
  const int online = store_ ? store_->onlineDeviceCount() : 0;
  return QStringLiteral("%1 / %2 %3")
      .arg(QString::number(online), QString::number(total), ExampleTexts::of().exampleOnline());
}

QString ExamplePageModel::statusText(bool online) const {
  return online ? ExampleTexts::of().exampleOnline() : ExampleTexts::of().exampleOffline();
}

void ExamplePageModel::choose(const QString& deviceId) {
  if (!deviceId.isEmpty()) Navigator::instance()->openDevice(deviceId);
}
