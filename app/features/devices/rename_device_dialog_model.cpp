#include "rename_device_dialog_model.h"

#include "core/navigation/navigator.h"
#include "device_label.h"
#include "l10n/app_language.h"
#include "l10n/gen/devices_texts.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

namespace {

constexpr int kNameCap = 63;

}  // namespace

QCoro::Task<> renameDevice(QPointer<QObject> context, QPointer<PruvelStore> store, Device device) {
  try {
    QVariantMap arguments;
    arguments.insert(QString::fromLatin1("name"), device.name());
    const std::optional<QVariant> answer = co_await Navigator::instance()->openAndWait(
        RouteType::RenameDeviceDialog, std::move(arguments));
    QString name;
    const QString typed =
        answer && answer->typeId() == QMetaType::QString ? answer->toString() : QString();
    // The dialog may outlive the screen that opened it (the window crossed
    // 900 px, the tray went to another page): what was typed is sent while
    // the session lasts, its failure told through the store.
    if (!renameChanges(device.name(), typed, &name) || !store) co_return;
    if (!context) context = store.data();
    const QString id = device.id();
    // Named first: g++ 12 mishandles non-trivial temporaries inside co_await.
    std::function<QCoro::Task<>()> action = [store, id, name]() -> QCoro::Task<> {
      if (!store) co_return;
      DevicePatch patch{.name = name};
      co_await store->updateDevice(id, std::move(patch));
    };
    co_await runAction(context, std::move(action));
  } catch (...) {
    qInfo("rename failed");
  }
}

RenameDeviceDialogModel::RenameDeviceDialogModel(QObject* parent) : QObject(parent) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &RenameDeviceDialogModel::changed);
}

void RenameDeviceDialogModel::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  Q_EMIT changed();
}

void RenameDeviceDialogModel::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  text_ = name;
  Q_EMIT changed();
}

int RenameDeviceDialogModel::maximumLength() const {
  return std::max(kNameCap, static_cast<int>(name_.size()));
}

QString RenameDeviceDialogModel::hint() const {
  const QString label = deviceLabel(text_);
  if (label.isEmpty()) return {};
  return DevicesTexts::of().devReachByName(mw::ui::ltr(label + QStringLiteral(".pruvel")));
}
