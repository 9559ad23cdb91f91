#include "selected_panel_model.h"

#include <algorithm>

#include "core/navigation/navigator.h"
#include "features/common/common_views.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/devices_texts.h"
#include "rename_device_dialog_model.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

SelectedPanelModel::SelectedPanelModel(QObject* parent)
    : DeviceFacts(parent),
      pills_(new KeyedListModel({"text", "mono", "tone"}, this)),
      sharedUsers_(new KeyedListModel({"name", "avatar"}, this)) {}

void SelectedPanelModel::rebuild() {
  readDevice();
  refreshRows();
  Q_EMIT changed();
}

void SelectedPanelModel::refreshRows() {
  QList<KeyedListModel::Row> pills;
  QList<KeyedListModel::Row> users;
  if (device_) {
    const DeviceRoles& r = device_->roles();
    // Routes alone, without a role that serves them, show no pill.
    const bool pilled = r.exitNode() || r.subnetRouter() || r.gameHost();
    const auto& l10n = AppLanguage::texts();
    const auto pill = [&](QString key, const QString& text, bool mono, MwTone tone) {
      pills.append(pills_->row(std::move(key),
                               {{"text", text}, {"mono", mono}, {"tone", static_cast<int>(tone)}}));
    };
    if (r.exitNode())
      pill(QStringLiteral("exit"), DevicesTexts::of(l10n).devExitNode(), false, MwTone::Cyan);
    for (const QString& route : pilled ? r.routes() : QStringList())
      pill(QStringLiteral("route:") + route,
           DevicesTexts::of(l10n).devSubnetPill(mw::ui::ltr(route)), true, MwTone::Cyan);
    if (r.gameHost())
      pill(QStringLiteral("game"), DevicesTexts::of(l10n).devGameHost(), false, MwTone::Violet);
    for (const UserSummary& u : device_->sharedWith())
      users.append(sharedUsers_->row(u.id(), {{"name", u.name()}, {"avatar", u.avatar()}}));
  }
  pills_->setRows(std::move(pills));
  sharedUsers_->setRows(std::move(users));
}

QString SelectedPanelModel::subLine() const {
  if (!device_) return {};
  QString line = mw::fmt::osLabel(*device_);
  if (device_->alwaysOn()) line += QStringLiteral(" · ") + DevicesTexts::of().devAlwaysOn();
  return line;
}

bool SelectedPanelModel::thisDevice() const {
  return device_ && store_ && store_->thisDeviceId() == device_->id();
}

QString SelectedPanelModel::meshIp() const {
  return device_ ? device_->meshIp() : QString();
}

QString SelectedPanelModel::fqdn() const {
  return device_ ? device_->fqdn() : QString();
}

QString SelectedPanelModel::endpoint() const {
  if (!device_) return {};
  return device_->endpoint().value_or(CommonViewsTexts::of().noneDash());
}

QString SelectedPanelModel::keyExpires() const {
  if (!device_) return {};
  return mw::fmt::fmtIn(AppLanguage::texts(), device_->keyExpiresAt(), MwFormat::instance()->now());
}

bool SelectedPanelModel::showExitRow() const {
  return device_ && device_->capabilities().exitNode();
}

bool SelectedPanelModel::exitOn() const {
  return device_ && device_->roles().exitNode();
}

QString SelectedPanelModel::exitHelp() const {
  const auto& l10n = AppLanguage::texts();
  return exitOn() ? DevicesTexts::of(l10n).devExitOnHelp()
                  : DevicesTexts::of(l10n).devExitOffHelp();
}

QString SelectedPanelModel::sharingText() const {
  if (!device_) return {};
  const auto& l10n = AppLanguage::texts();
  if (device_->sharedWith().isEmpty()) return DevicesTexts::of(l10n).devNotShared();
  QStringList names;
  for (const UserSummary& u : device_->sharedWith()) names << u.name();
  return DevicesTexts::of(l10n).devSharedWithNames(mw::fmt::namesList(l10n, names));
}

double SelectedPanelModel::chipWidth(double available, double nameWidth, double chipWidth) {
  const double name = std::max(0.0, nameWidth);
  const double chip = std::max(0.0, chipWidth);
  if (available <= 0) return 0;
  if (name + chip <= available) return chip;
  return std::min(chip, std::max(available / 2, available - name));
}

bool SelectedPanelModel::chipBelow(double available, double nameWidth, double chipWidth) {
  return available > 0 && std::max(0.0, nameWidth) + std::max(0.0, chipWidth) > available;
}

void SelectedPanelModel::rename() {
  if (!device_) return;
  mw::common::runDetached(renameDevice(this, store_, *device_), "rename");
}

void SelectedPanelModel::setExitNode(bool on) {
  if (!device_ || !store_) return;
  QPointer<PruvelStore> store = store_;
  const QString id = device_->id();
  mw::common::runDetached(
      [](QPointer<QObject> context, QPointer<PruvelStore> store, QString id,
         bool on) -> QCoro::Task<> {
        std::function<QCoro::Task<>()> action = [store, id, on]() -> QCoro::Task<> {
          if (!store) co_return;
          DevicePatch patch{.exitNodeEnabled = on};
          co_await store->updateDevice(id, std::move(patch));
        };
        co_await runAction(context, std::move(action));
      }(this, store, id, on),
      "exit node switch");
  // The switch shows the stored role until the refresh says otherwise.
  Q_EMIT changed();
}

void SelectedPanelModel::share() {
  if (!device_) return;
  Navigator::instance()->share(device_->id(), std::nullopt);
}

void SelectedPanelModel::copyIp() {
  if (!device_) return;
  mw::common::runDetached(mw::common::copyToClipboard(this, device_->meshIp()), "copy");
}

void SelectedPanelModel::ping() {
  if (!canPing()) return;
  mw::common::runDetached(mw::common::pingDevice(this, store_, *device_), "ping");
}
