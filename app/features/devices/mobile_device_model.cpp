/*
 * Answers for one device picked by id: rebuild() takes the device and its detail from the store,
 * and the getters turn them into the texts and states a page shows. Loads, renames, pings,
 * removals and role changes run as detached coroutines, so the calls that start them return no
 * result, and what they change in the store reaches the getters only through a later rebuild(). A
 * coroutine that touches members after a wait tests a liveness token first, because the object may
 * have been destroyed meanwhile.
 */
#include "mobile_device_model.h"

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

MobileDeviceModel::MobileDeviceModel(QObject* parent) : StorePageModel(parent) {}

// Shows what the store already holds for the new id; no load starts here, so load() has to be
// called for fresh detail. The same id again returns early and emits nothing.
void MobileDeviceModel::setDeviceId(const QString& id) {
  if (deviceId_ == id) return;
  deviceId_ = id;
  rebuild();
}

void MobileDeviceModel::rebuild() {
  // Both are cleared before the lookup, so without a store, an id or a match the getters turn
  // empty instead of describing the previous device.
  device_.reset();
  detail_.reset();
  if (store_ && !deviceId_.isEmpty()) {
    detail_ = store_->detail(deviceId_);
    device_ = store_->deviceById(deviceId_);
    // The store's list wins; the detail's own device only fills in when the list has no entry for
    // the id.
    if (!device_ && detail_) device_ = detail_->device();
  }
  Q_EMIT changed();
}

QString MobileDeviceModel::errorText() const {
  return error_ ? describeError(error_) : QString();
}

QString MobileDeviceModel::name() const {
  return device_ ? device_->name() : QString();
}

QString MobileDeviceModel::kind() const {
  return device_ ? enumName(device_->kind()) : QString();
}

QString MobileDeviceModel::osLabel() const {
  return device_ ? mw::fmt::osLabel(*device_) : QString();
}

bool MobileDeviceModel::thisDevice() const {
  return device_ && store_ && store_->thisDeviceId() == device_->id();
}

QString MobileDeviceModel::meshIp() const {
  return device_ ? device_->meshIp() : QString();
}

QString MobileDeviceModel::fqdn() const {
  return device_ ? device_->fqdn() : QString();
}

QString MobileDeviceModel::endpoint() const {
  if (!device_) return {};
  // The dash stands for a device without an endpoint, while an empty text means there is no device
  // at all.
  return device_->endpoint().value_or(CommonViewsTexts::of().noneDash());
}

QString MobileDeviceModel::traffic() const {
  if (!device_) return {};
  const TrafficCounters& t = device_->trafficToday();
  return QStringLiteral("↓ %1 · ↑ %2 GB")
      .arg(mw::fmt::fmtGb(t.rxBytes()), mw::fmt::fmtGb(t.txBytes()));
}

bool MobileDeviceModel::showExitRow() const {
  return device_ && device_->capabilities().exitNode();
}

bool MobileDeviceModel::exitOn() const {
  return device_ && device_->roles().exitNode();
}

QString MobileDeviceModel::exitSubtitle() const {
  const auto& l10n = AppLanguage::texts();
  if (!exitOn()) return DevicesTexts::of(l10n).devExitFriendsHelp();
  if (detail_) {
    // The first usage that is active now decides the line, and later ones are not mentioned: with
    // two active users only the first is named, with the cap added if that user has one. No
    // detail, or no active usage, falls through to the "nobody" text.
    for (const ExitUsage& u : detail_->exitUsage()) {
      if (!u.activeNow()) continue;
      const QString used = mw::ui::ltr(mw::fmt::fmtBytes(u.usedBytes()));
      if (const auto cap = u.dataCapBytes())
        return DevicesTexts::of(l10n).devUsingNowOf(u.user().name(), used,
                                                    mw::ui::ltr(mw::fmt::fmtGb(*cap)));
      return DevicesTexts::of(l10n).devUsingNow(u.user().name(), used);
    }
  }
  return DevicesTexts::of(l10n).devExitNobody();
}

bool MobileDeviceModel::showSubnetRow() const {
  return device_ && device_->capabilities().subnetRouter();
}

bool MobileDeviceModel::subnetOn() const {
  return device_ && device_->roles().subnetRouter();
}

bool MobileDeviceModel::subnetSubtitleTechnical() const {
  // subnetOn() is false without a device, so it must stay first: both the dereference after it and
  // the one in subnetSubtitle() rely on that.
  return subnetOn() && !device_->roles().routes().isEmpty();
}

QString MobileDeviceModel::subnetSubtitle() const {
  const auto& l10n = AppLanguage::texts();
  if (!subnetSubtitleTechnical()) return DevicesTexts::of(l10n).devSubnetHelp();
  const QString routes = mw::ui::ltr(device_->roles().routes().join(QStringLiteral(", ")));
  return DevicesTexts::of(l10n).subnetSummary(routes, static_cast<int>(device_->lanDeviceCount()));
}

QString MobileDeviceModel::noRolesText() const {
  // Empty without a device too, so the sentence does not appear before one is found.
  if (!device_ || showExitRow() || showSubnetRow()) return {};
  return DevicesTexts::of().devNoRoles(mw::fmt::osLabel(*device_));
}

void MobileDeviceModel::load() {
  mw::common::runDetached(loadOnce(), "device detail");
}

QCoro::Task<> MobileDeviceModel::loadOnce() {
  QPointer<PruvelStore> store = store_;
  if (!store || deviceId_.isEmpty()) co_return;
  const Liveness::Token alive = liveness_.token();
  ++loads_;
  // Numbers the loads so that overlapping ones can be told apart. If load 1 is still running when
  // load 2 starts, lastLoad_ is 2; load 1 then ends with mine at 1, lowers loads_ but leaves
  // error_ alone.
  const quint64 mine = ++lastLoad_;
  Q_EMIT changed();
  std::exception_ptr failure;
  try {
    co_await store->loadDetail(deviceId_);
  } catch (...) {
    // Kept in a local rather than in error_, since the object may be gone by now and the token is
    // tested only below.
    failure = std::current_exception();
  }
  if (!alive) co_return;
  --loads_;
  // The load asked for last decides: a slower, older one that failed must
  // not bring the error back over a newer success.
  if (mine == lastLoad_) error_ = failure;
  Q_EMIT changed();
}

void MobileDeviceModel::refresh() {
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine's frame, whereas captures would die with the temporary lambda at the first wait. If
  // the store's refresh throws, the load after it is not reached.
  mw::common::runDetached(
      [](MobileDeviceModel* self, QPointer<PruvelStore> store) -> QCoro::Task<> {
        const Liveness::Token alive = self->liveness_.token();
        if (store) co_await store->refresh();
        if (alive) co_await self->loadOnce();
      }(this, store_),
      "device refresh");
}

void MobileDeviceModel::rename() {
  // renameDevice() takes the device by value, so a rebuild() while its dialog is open does not
  // change the name it compares with.
  if (device_) mw::common::runDetached(renameDevice(this, store_, *device_), "rename");
}

void MobileDeviceModel::copyIp() {
  if (device_)
    mw::common::runDetached(mw::common::copyToClipboard(this, device_->meshIp()), "copy");
}

void MobileDeviceModel::ping() {
  // canPing() is the only guard here, so it has to be false without a device.
  if (canPing()) mw::common::runDetached(mw::common::pingDevice(this, store_, *device_), "ping");
}

void MobileDeviceModel::remove() {
  if (device_) mw::common::runDetached(removeFlow(), "remove device");
}

QCoro::Task<> MobileDeviceModel::removeFlow() {
  if (!device_) co_return;
  const Liveness::Token alive = liveness_.token();
  const auto& l10n = AppLanguage::texts();
  // Taken before the question is asked: a rebuild() during the wait may clear device_ or replace
  // it.
  const QString id = device_->id();
  QString title = DevicesTexts::of(l10n).devRemoveTitle(mw::ui::ltr(device_->name()));
  QString message = DevicesTexts::of(l10n).devRemoveMessage();
  QString label = DevicesTexts::of(l10n).devRemoveDevice();
  const bool confirmed = co_await Feedback::instance()->confirmAsync(
      std::move(title), std::move(message), std::move(label));
  if (!confirmed || !alive) co_return;
  QPointer<PruvelStore> store = store_;
  std::function<QCoro::Task<>()> action = [store, id]() -> QCoro::Task<> {
    // Throws instead of returning, because a normal return would count as success and removed()
    // would go out for a device that is still there.
    if (!store) throw std::runtime_error("the session ended");
    co_await store->removeDevice(id);
  };
  QPointer<QObject> context = this;
  const bool ok = co_await runAction(context, std::move(action));
  if (ok && alive) Q_EMIT removed();
}

void MobileDeviceModel::patch(DevicePatch patch) {
  if (!device_) return;
  QPointer<PruvelStore> store = store_;
  const QString id = device_->id();
  mw::common::runDetached(
      [](QPointer<QObject> context, QPointer<PruvelStore> store, QString id,
         DevicePatch patch) -> QCoro::Task<> {
        std::function<QCoro::Task<>()> action = [store, id, patch]() -> QCoro::Task<> {
          // Returns quietly, unlike the removal: nothing waits for the outcome of a role change.
          if (!store) co_return;
          co_await store->updateDevice(id, patch);
        };
        co_await runAction(context, std::move(action));
      }(this, store, id, patch),
      "role change");
}

void MobileDeviceModel::toggleExit() {
  // Sends the opposite of the role as last read by rebuild(), and sets no other field of the
  // patch. Without a device exitOn() is false and patch() drops the request.
  patch(DevicePatch{.exitNodeEnabled = !exitOn()});
}

void MobileDeviceModel::toggleSubnet() {
  patch(DevicePatch{.subnetRouterEnabled = !subnetOn()});
}

void MobileDeviceModel::share() {
  if (!device_) return;
  Navigator::instance()->share(device_->id(), std::nullopt);
}
