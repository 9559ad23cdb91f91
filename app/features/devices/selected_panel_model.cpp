/*
 * Describes the selected device for a side panel and fills three keyed lists: its pills, the users
 * it is shared with, and the pills of whichever device in the store needs the most room by a rough
 * count. rebuild() reads the device, refreshes the first two lists, scans all devices for the
 * third and emits changed() last, so a reader finds lists and getters in step. Changes go to the
 * store as detached coroutines and are not written into the device held here. Two static helpers
 * decide how a name and a chip share a line.
 */
#include "selected_panel_model.h"

#include <algorithm>
#include <utility>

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

// The role names given here must match the keys used in rowsOf() and refreshRows(). The two pill
// lists share one set because rowsOf() serves both, and this object owns all three as their
// parent.
SelectedPanelModel::SelectedPanelModel(QObject* parent)
    : DeviceFacts(parent),
      pills_(new KeyedListModel({"text", "mono", "tone"}, this)),
      sharedUsers_(new KeyedListModel({"name", "avatar"}, this)),
      roomPills_(new KeyedListModel({"text", "mono", "tone"}, this)) {}

namespace {

// Routes alone, without a role that serves them, show no pill.
bool showsPills(const Device& d) {
  const DeviceRoles& r = d.roles();
  return r.exitNode() || r.subnetRouter() || r.gameHost();
}

bool showsExitRow(const Device& d) {
  return d.capabilities().exitNode();
}

struct Pill {
  QString key;
  QString text;
  bool mono;
  MwTone tone;
};

// Gives the pills in display order: exit, routes, game. An exit node with two routes that also
// hosts games gets four. roomOf() counts by the same conditions, so the two have to change
// together.
QList<Pill> pillsOf(const Device& d, const AppLocalizations& l10n) {
  QList<Pill> pills;
  if (!showsPills(d)) return pills;
  const DeviceRoles& r = d.roles();
  if (r.exitNode())
    pills.append(
        {QStringLiteral("exit"), DevicesTexts::of(l10n).devExitNode(), false, MwTone::Cyan});
  // The prefix keeps a route's key apart from the fixed keys "exit" and "game".
  for (const QString& route : r.routes())
    pills.append({QStringLiteral("route:") + route,
                  DevicesTexts::of(l10n).devSubnetPill(mw::ui::ltr(route)), true, MwTone::Cyan});
  if (r.gameHost())
    pills.append(
        {QStringLiteral("game"), DevicesTexts::of(l10n).devGameHost(), false, MwTone::Violet});
  return pills;
}

// How much room a device's pills take, roughly: their number, then the
// letters of its routes (the other pills' texts are the same for all).
std::pair<qsizetype, qsizetype> roomOf(const Device& d) {
  if (!showsPills(d)) return {0, 0};
  const DeviceRoles& r = d.roles();
  qsizetype letters = 0;
  for (const QString& route : r.routes()) letters += route.size();
  // Pairs compare by their first member, then by the second: three pills with 20 letters outrank
  // two with 60, and letters matter only between equal counts.
  return {r.routes().size() + (r.exitNode() ? 1 : 0) + (r.gameHost() ? 1 : 0), letters};
}

QList<KeyedListModel::Row> rowsOf(KeyedListModel* model, const QList<Pill>& pills) {
  QList<KeyedListModel::Row> rows;
  // Each row is made by the model that will receive it, so callers pass the same model here and
  // call setRows() on it. The tone goes in as a plain int.
  for (const Pill& p : pills)
    rows.append(model->row(
        p.key, {{"text", p.text}, {"mono", p.mono}, {"tone", static_cast<int>(p.tone)}}));
  return rows;
}

}  // namespace

void SelectedPanelModel::rebuild() {
  // Has to come before refreshRows(), which works from device_.
  readDevice();
  refreshRows();
  const Device* most = nullptr;
  std::pair<qsizetype, qsizetype> mostRoom{0, 0};
  // Reset on each pass because the loop can only turn it on; otherwise it would stay true after
  // the last such device left.
  exitRowSomewhere_ = false;
  if (const PruvelStore* s = store()) {
    for (const Device& d : s->devices()) {
      exitRowSomewhere_ = exitRowSomewhere_ || showsExitRow(d);
      const auto room = roomOf(d);
      // Strictly greater, so the first device wins a tie, and one without pills, at {0, 0}, is
      // never chosen. If no device has pills, most stays null and the list is emptied.
      if (room > mostRoom) {
        most = &d;
        mostRoom = room;
      }
    }
  }
  roomPills_->setRows(
      rowsOf(roomPills_, most ? pillsOf(*most, AppLanguage::texts()) : QList<Pill>()));
  Q_EMIT changed();
}

void SelectedPanelModel::refreshRows() {
  QList<KeyedListModel::Row> users;
  QList<Pill> pills;
  // Without a device both lists stay empty and are still set below, which clears the previous
  // device's rows.
  if (device_) {
    pills = pillsOf(*device_, AppLanguage::texts());
    // Keyed by user id, so two users of the same name keep separate rows.
    for (const UserSummary& u : device_->sharedWith())
      users.append(sharedUsers_->row(u.id(), {{"name", u.name()}, {"avatar", u.avatar()}}));
  }
  pills_->setRows(rowsOf(pills_, pills));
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
  // Counted from now() at the moment of the call, so the text moves on only when it is read again.
  return mw::fmt::fmtIn(AppLanguage::texts(), device_->keyExpiresAt(), MwFormat::instance()->now());
}

bool SelectedPanelModel::showExitRow() const {
  return device_ && showsExitRow(*device_);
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

// The width the chip gets beside the name. If both fit, it keeps its own; if not, it may take half
// the line, or more where a short name leaves more, but not above its own width. With 200
// available, a name of 150 and a chip of 120 give max(100, 50) = 100; a name of 60 and a chip of
// 180 give 140.
double SelectedPanelModel::chipWidth(double available, double nameWidth, double chipWidth) {
  const double name = std::max(0.0, nameWidth);
  const double chip = std::max(0.0, chipWidth);
  // Covers a line that has no width yet; chipBelow() answers false for the same case.
  if (available <= 0) return 0;
  if (name + chip <= available) return chip;
  return std::min(chip, std::max(available / 2, available - name));
}

bool SelectedPanelModel::chipBelow(double available, double nameWidth, double chipWidth) {
  // The same sum as in chipWidth(), so the two agree: 110 and 90 in 200 fit exactly and stay on
  // one line, one pixel more puts the chip below.
  return available > 0 && std::max(0.0, nameWidth) + std::max(0.0, chipWidth) > available;
}

void SelectedPanelModel::rename() {
  if (!device_) return;
  mw::common::runDetached(renameDevice(this, store_, *device_), "rename");
}

// Takes the wanted state instead of flipping the stored one, so repeating a call asks for the same
// result.
void SelectedPanelModel::setExitNode(bool on) {
  if (!device_ || !store_) return;
  QPointer<PruvelStore> store = store_;
  const QString id = device_->id();
  mw::common::runDetached(
      [](QPointer<QObject> context, QPointer<PruvelStore> store, QString id,
         bool on) -> QCoro::Task<> {
        std::function<QCoro::Task<>()> action = [store, id, on]() -> QCoro::Task<> {
          // The store is tested again because it may have gone between the call and the moment
          // this runs.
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
  // The only guard before *device_ is read, so canPing() must stay false without a device.
  if (!canPing()) return;
  mw::common::runDetached(mw::common::pingDevice(this, store_, *device_), "ping");
}
