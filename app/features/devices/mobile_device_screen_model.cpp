/*
 * Feeds a device page from the store: rebuild() copies the device and its cached detail, the
 * getters word those copies, and changed() tells the page to read them again. Actions start
 * detached coroutines that go through dialogs, the navigator or the store, and the copies are
 * never edited in place, so a new role shows only after the next rebuild(). Overlapping loads are
 * sorted out by a renewable busy scope, which lets only the newest one set the error. Members are
 * used after a wait only once the liveness token has been tested.
 */
#include "mobile_device_screen_model.h"

#include "core/navigation/navigator.h"
#include "features/common/common_views.h"
#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/devices_texts.h"
#include "rename_device_dialog_model.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

MobileDeviceScreenModel::MobileDeviceScreenModel(QObject* parent) : RequestPageModel(parent) {}

// Reads the store's present data for the new id but loads nothing; the page calls load() itself.
// Setting the same id twice does no work.
void MobileDeviceScreenModel::setDeviceId(const QString& id) {
  if (deviceId_ == id) return;
  deviceId_ = id;
  rebuild();
}

void MobileDeviceScreenModel::rebuild() {
  // Starting from empty copies means that a device gone from both the list and the cached detail
  // makes resolved() false, rather than leaving old data on the page.
  device_.reset();
  detail_.reset();
  if (store_ && !deviceId_.isEmpty()) {
    detail_ = store_->detail(deviceId_);
    device_ = store_->deviceById(deviceId_);
    // Lets the page open for a device the list does not hold, as long as a cached detail does.
    if (!device_ && detail_) device_ = detail_->device();
  }
  Q_EMIT changed();
}

QString MobileDeviceScreenModel::name() const {
  return device_ ? device_->name() : QString();
}

QString MobileDeviceScreenModel::kind() const {
  return device_ ? enumName(device_->kind()) : QString();
}

QString MobileDeviceScreenModel::osLabel() const {
  return device_ ? mw::fmt::osLabel(*device_) : QString();
}

bool MobileDeviceScreenModel::thisDevice() const {
  // device_ is this model's own copy and can outlast the store, so store_ is tested as well before
  // it is asked.
  return device_ && store_ && store_->thisDeviceId() == device_->id();
}

QString MobileDeviceScreenModel::meshIp() const {
  return device_ ? device_->meshIp() : QString();
}

QString MobileDeviceScreenModel::fqdn() const {
  return device_ ? device_->fqdn() : QString();
}

QString MobileDeviceScreenModel::endpoint() const {
  if (!device_) return {};
  return device_->endpoint().value_or(CommonViewsTexts::of().noneDash());
}

QString MobileDeviceScreenModel::traffic() const {
  if (!device_) return {};
  const TrafficCounters& t = device_->trafficToday();
  // Received bytes go with the down arrow and sent bytes with the up arrow; the unit is written
  // once for both numbers.
  return QStringLiteral("↓ %1 · ↑ %2 GB")
      .arg(mw::fmt::fmtGb(t.rxBytes()), mw::fmt::fmtGb(t.txBytes()));
}

bool MobileDeviceScreenModel::showExitRow() const {
  return device_ && device_->capabilities().exitNode();
}

bool MobileDeviceScreenModel::exitOn() const {
  return device_ && device_->roles().exitNode();
}

QString MobileDeviceScreenModel::exitSubtitle() const {
  const auto& l10n = AppLanguage::texts();
  // The role is tested before the usage, so a device whose exit role is off gets the help text
  // even if its detail still lists an active user.
  if (!exitOn()) return DevicesTexts::of(l10n).devExitFriendsHelp();
  if (detail_) {
    for (const ExitUsage& u : detail_->exitUsage()) {
      if (!u.activeNow()) continue;
      const QString used = mw::ui::ltr(mw::fmt::fmtBytes(u.usedBytes()));
      // The cap is optional: a user with 12 GB used of a 50 GB cap gets the text with both
      // amounts, one without a cap the text with the used amount alone.
      if (const auto cap = u.dataCapBytes())
        return DevicesTexts::of(l10n).devUsingNowOf(u.user().name(), used,
                                                    mw::ui::ltr(mw::fmt::fmtGb(*cap)));
      return DevicesTexts::of(l10n).devUsingNow(u.user().name(), used);
    }
  }
  return DevicesTexts::of(l10n).devExitNobody();
}

bool MobileDeviceScreenModel::showSubnetRow() const {
  return device_ && device_->capabilities().subnetRouter();
}

bool MobileDeviceScreenModel::subnetOn() const {
  return device_ && device_->roles().subnetRouter();
}

bool MobileDeviceScreenModel::subnetSubtitleTechnical() const {
  return subnetOn() && !device_->roles().routes().isEmpty();
}

QString MobileDeviceScreenModel::subnetSubtitle() const {
  const auto& l10n = AppLanguage::texts();
  // Past this line there is a device with at least one route, so the join below is never empty.
  if (!subnetSubtitleTechnical()) return DevicesTexts::of(l10n).devSubnetHelp();
  const QString routes = mw::ui::ltr(device_->roles().routes().join(QStringLiteral(", ")));
  return DevicesTexts::of(l10n).subnetSummary(routes, static_cast<int>(device_->lanDeviceCount()));
}

QString MobileDeviceScreenModel::noRolesText() const {
  // One role row on the page is enough to keep this text away, even when that role is switched
  // off, because the rows follow capabilities and not roles.
  if (!device_ || showExitRow() || showSubnetRow()) return {};
  return DevicesTexts::of().devNoRoles(mw::fmt::osLabel(*device_));
}

QString MobileDeviceScreenModel::errorText() const {
  return loadError_ ? describeError(loadError_) : QString();
}

void MobileDeviceScreenModel::load() {
  mw::common::runDetached(loadOnce(), "device detail");
}

QCoro::Task<> MobileDeviceScreenModel::loadOnce() {
  QPointer<PruvelStore> store = store_;
  if (!store || deviceId_.isEmpty()) co_return;
  const Liveness::Token alive = liveness_.token();
  // Starting a load takes the "load" scope over from one still running. Say A starts, then B: B
  // succeeds and clears loadError_, and when A fails later its scope tests false and it leaves
  // without storing anything.
  BusyState::Scope loading = busy_.renew(QStringLiteral("load"));
  if (!loading) co_return;
  std::exception_ptr failure;
  try {
    co_await store->loadDetail(deviceId_);
  } catch (...) {
    // Only recorded here, because neither the object nor this load's claim to the scope has been
    // checked yet.
    failure = std::current_exception();
  }
  if (!alive) co_return;
  // The load asked for last decides: a slower, older one that failed must
  // not bring the error back over a newer success.
  if (!loading) co_return;
  // Set before the scope ends, so once the load no longer counts as busy the error read is already
  // the new one. A success stores a null pointer, which empties errorText().
  loadError_ = failure;
  loading.end();
}

void MobileDeviceScreenModel::refresh() {
  mw::common::runDetached(
      [](MobileDeviceScreenModel* self, QPointer<PruvelStore> store) -> QCoro::Task<> {
        // The token is taken before the first wait, while self is certain to exist. self and store
        // are parameters because captures would be lost with the temporary lambda.
        const Liveness::Token alive = self->liveness_.token();
        if (store) co_await store->refresh();
        if (alive) co_await self->loadOnce();
      }(this, store_),
      "device refresh");
}

void MobileDeviceScreenModel::rename() {
  if (device_) mw::common::runDetached(renameDevice(this, store_, *device_), "rename");
}

void MobileDeviceScreenModel::copyIp() {
  if (device_)
    mw::common::runDetached(mw::common::copyToClipboard(this, device_->meshIp()), "copy");
}

void MobileDeviceScreenModel::ping() {
  // canPing() needs a resolved device, which makes the dereference valid, and it refuses this
  // device itself.
  if (canPing()) mw::common::runDetached(mw::common::pingDevice(this, store_, *device_), "ping");
}

void MobileDeviceScreenModel::remove() {
  if (device_) mw::common::runDetached(removeFlow(), "remove device");
}

QCoro::Task<> MobileDeviceScreenModel::removeFlow() {
  if (!device_) co_return;
  const Liveness::Token alive = liveness_.token();
  const auto& l10n = AppLanguage::texts();
  // The id is copied out because device_ may be reset by a rebuild() while the question is open.
  const QString id = device_->id();
  // The texts are named before the co_await because g++ 12 mishandles non-trivial temporaries
  // inside one, as noted in renameDevice().
  QString title = DevicesTexts::of(l10n).devRemoveTitle(mw::ui::ltr(device_->name()));
  QString message = DevicesTexts::of(l10n).devRemoveMessage();
  QString label = DevicesTexts::of(l10n).devRemoveDevice();
  const bool confirmed =
      co_await mw::common::confirm(std::move(title), std::move(message), std::move(label));
  if (!confirmed || !alive) co_return;
  QPointer<PruvelStore> store = store_;
  std::function<QCoro::Task<>()> action = [store, id]() -> QCoro::Task<> {
    // An exception is the only way this task can report that nothing was removed; returning would
    // let the page close as if it had worked.
    if (!store) throw std::runtime_error("the session ended");
    co_await store->removeDevice(id);
  };
  QPointer<QObject> context = this;
  const bool ok = co_await runAction(context, std::move(action));
  // The removal itself may finish after the page is gone, hence the second test of the token. The
  // empty QVariant means the page closes with no result.
  if (ok && alive) Q_EMIT closeRequested(QVariant());
}

void MobileDeviceScreenModel::patch(DevicePatch patch) {
  if (!device_) return;
  QPointer<PruvelStore> store = store_;
  const QString id = device_->id();
  mw::common::runDetached(
      [](QPointer<QObject> context, QPointer<PruvelStore> store, QString id,
         DevicePatch patch) -> QCoro::Task<> {
        // Holds copies of the store pointer, id and patch and does not touch the model, so the
        // change can still be sent after the page has closed.
        std::function<QCoro::Task<>()> action = [store, id, patch]() -> QCoro::Task<> {
          if (!store) co_return;
          co_await store->updateDevice(id, patch);
        };
        co_await runAction(context, std::move(action));
      }(this, store, id, patch),
      "role change");
}

void MobileDeviceScreenModel::toggleExit() {
  patch(DevicePatch{.exitNodeEnabled = !exitOn()});
}

void MobileDeviceScreenModel::toggleSubnet() {
  // Only this one field is set, so the exit role is not part of the request.
  patch(DevicePatch{.subnetRouterEnabled = !subnetOn()});
}

void MobileDeviceScreenModel::share() {
  if (!device_) return;
  Navigator::instance()->share(device_->id(), std::nullopt);
}
