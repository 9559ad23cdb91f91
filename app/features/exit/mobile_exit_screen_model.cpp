/*
 * Keeps the exit selected on the page apart from the exit in use, and applies or stops it when the
 * button is pressed. A rebuild first fills an empty selection, then refills the three lists and
 * emits changed(); a tap on an online exit sets the selection and goes straight to the refill. The
 * button's label and state are worked out when read, from selectedId_ and the store, so a change
 * of either needs changed() to reach the view. Requests run as detached coroutines, and the LAN
 * switch also holds busy_ while its own is under way.
 */
#include "mobile_exit_screen_model.h"

#include <algorithm>

#include "core/navigation/navigator.h"
#include "exit_helpers.h"
#include "exit_rows.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/mw_format.h"

using namespace mw::exits;

namespace {

QCoro::Task<> patchLan(QPointer<PruvelStore> store, QStringList ids, bool allow) {
  // One after another: a failure stops here and leaves the earlier ones.
  for (const QString& id : ids) {
    // Checked before each device, since the store can go away while the previous update is
    // awaited.
    if (!store) co_return;
    DevicePatch patch{.exitAllowLan = allow};
    co_await store->updateDevice(id, patch);
  }
}

// Own and shared exits use one set of roles because fillRows builds both lists in a single loop;
// the names here and there must match.
const QList<QByteArray> kExitRoles{"name",     "detail",    "latency", "latencyTone", "online",
                                   "selected", "semantics", "hasCap",  "capFraction", "capText"};

}  // namespace

MobileExitScreenModel::MobileExitScreenModel(QObject* parent)
    : RequestPageModel(parent),
      ownExits_(new KeyedListModel(kExitRoles, this)),
      sharedExits_(new KeyedListModel(kExitRoles, this)),
      usages_(new KeyedListModel(kUsageRoles, this)) {}

void MobileExitScreenModel::rebuild() {
  // Must come before update(), which marks the selected row: in the other order the default would
  // be chosen but no row shown as selected until the next refill.
  applyDefault();
  update();
}

void MobileExitScreenModel::update() {
  fillRows();
  Q_EMIT changed();
}

void MobileExitScreenModel::applyDefault() {
  // A selection once made is kept, even when its exit leaves the list. selectedExit() then finds
  // nothing, and the button is disabled and asks for a choice.
  if (selectedId_ || !store_) return;
  selectedId_ = defaultSelection(exits(), store_->local().exitNodeId());
}

QList<ExitNode> MobileExitScreenModel::exits() const {
  return store_ ? availableExits(*store_) : QList<ExitNode>();
}

// Looks the id up in the current exits on each call instead of keeping an ExitNode, so the name
// and state are those the store has now.
std::optional<ExitNode> MobileExitScreenModel::selectedExit() const {
  if (!selectedId_) return std::nullopt;
  for (const ExitNode& e : exits())
    if (e.device().id() == *selectedId_) return e;
  return std::nullopt;
}

bool MobileExitScreenModel::inUse() const {
  // The mode counts as well as the id: outside whole-device mode a matching exit is not in use,
  // and the button offers to apply it.
  return store_ && selectedId_ && store_->local().exitMode() == ExitMode::wholeDevice &&
         store_->local().exitNodeId() == selectedId_;
}

QString MobileExitScreenModel::perAppSummary() const {
  if (!store_) return ExitTexts::of().appsRouted(0);
  // Rules are counted whichever mode is on; only the wording differs.
  const int n = static_cast<int>(store_->local().appRules().size());
  return store_->local().exitMode() == ExitMode::perApp ? ExitTexts::of().perAppSummary(n)
                                                        : ExitTexts::of().appsRouted(n);
}

bool MobileExitScreenModel::noExits() const {
  return exits().isEmpty();
}

void MobileExitScreenModel::fillRows() {
  const AppLocalizations& l10n = AppLanguage::texts();
  // Read once, so exits and usages measure their times against the same moment.
  const QDateTime now = MwFormat::instance()->now();
  QList<KeyedListModel::Row> own, shared, usages;
  for (const ExitNode& e : exits()) {
    KeyedListModel* rows = e.mine() ? ownExits_ : sharedExits_;
    const QString detail = phoneExitDetail(l10n, e, now);
    // The cast makes the division fractional: 5 GB used of 20 GB gives 0.25. Use beyond the cap,
    // 25 of 20, gives 1.25 and is clamped to 1 for the bar, while capText is made from the
    // unclamped use. Without a cap the fraction is 0 and hasCap is false.
    const auto cap = e.dataCapBytes();
    // A cap of 0 is never sent by the share screens; it reads as full.
    const double fraction =
        !cap ? 0.0 : (*cap <= 0 ? 1.0 : static_cast<double>(e.usedBytes()) / *cap);
    (e.mine() ? own : shared)
        .append(rows->row(e.device().id(),
                          {{"name", e.device().name()},
                           {"detail", detail},
                           {"latency", exitLatency(l10n, e)},
                           {"latencyTone", static_cast<int>(exitLatencyTone(e))},
                           {"online", e.online()},
                           {"selected", selectedId_ == e.device().id()},
                           {"semantics", e.device().name() + QStringLiteral(", ") + detail},
                           {"hasCap", cap.has_value()},
                           {"capFraction", std::clamp(fraction, 0.0, 1.0)},
                           {"capText", cap ? mw::fmt::fmtGb(e.usedBytes()) + QStringLiteral(" / ") +
                                                 mw::fmt::fmtGb(*cap) + QStringLiteral(" GB")
                                           : QString()}}));
  }
  if (store_) usages = usageRows(*usages_, l10n, *store_, now);
  // All three lists are set even when empty, which removes rows whose exit, usage or store is
  // gone.
  ownExits_->setRows(std::move(own));
  sharedExits_->setRows(std::move(shared));
  usages_->setRows(std::move(usages));
}

QList<Device> MobileExitScreenModel::lanDevices() const {
  QList<Device> out;
  if (!store_) return out;
  for (const ExitNode& e : store_->exitNodes().mine()) {
    // The roles are read from the store's own device entry. A node whose device is not found is
    // left out, and if none is found showLan is false.
    if (const auto d = store_->deviceById(e.device().id())) out.append(*d);
  }
  return out;
}

bool MobileExitScreenModel::lanAllowed() const {
  const QList<Device> devices = lanDevices();
  // all_of is true for an empty range, so without this check the switch would read as allowed when
  // there is no device.
  if (devices.isEmpty()) return false;
  return std::all_of(devices.cbegin(), devices.cend(),
                     [](const Device& d) { return d.roles().exitAllowLan(); });
}

QString MobileExitScreenModel::buttonLabel() const {
  const AppLocalizations& l10n = AppLanguage::texts();
  const auto exit = selectedExit();
  if (!exit) return ExitTexts::of(l10n).exitChoose();
  return inUse() ? ExitTexts::of(l10n).exitStopUsing(exit->device().name())
                 : ExitTexts::of(l10n).exitVia(exit->device().name());
}

bool MobileExitScreenModel::buttonStops() const {
  // inUse() compares ids only and can hold for an exit that has left the list. Asking for
  // selectedExit() too keeps this in step with buttonLabel, which then asks for a choice.
  return selectedExit().has_value() && inUse();
}

void MobileExitScreenModel::select(const QString& deviceId) {
  for (const ExitNode& e : exits()) {
    // An unknown or offline id falls through the loop: the selection stays and nothing is emitted.
    if (e.device().id() == deviceId && e.online()) {
      selectedId_ = deviceId;
      update();
      return;
    }
  }
}

void MobileExitScreenModel::press() {
  mw::common::runDetached(runPress(), "exit button");
}

QCoro::Task<> MobileExitScreenModel::runPress() {
  // The copy fixes the exit for the whole press: another row may be selected while the request
  // waits, and the snack still names the exit that was applied.
  const auto exit = selectedExit();
  if (!exit || !store_) co_return;
  QPointer<MobileExitScreenModel> self(this);
  if (inUse()) {
    // An empty id means no exit node; stopping ends here without a snack.
    std::optional<QString> none;
    co_await store_->local().useExitNode(none);
    co_return;
  }
  const QString name = exit->device().name();
  std::optional<QString> id = exit->device().id();
  co_await store_->local().useExitNode(id);
  if (self) Feedback::instance()->showSnack(ExitTexts::of().exitNodeSnack(name));
}

void MobileExitScreenModel::stop(const QString& shareId) {
  mw::common::runDetached(runStop(shareId), "stop exit usage");
}

QCoro::Task<> MobileExitScreenModel::runStop(QString shareId) {
  QPointer<QObject> context(this);
  // The page is the context, so leaving it while the question is open drops the stop even if the
  // answer is yes.
  co_await stopUsage(context, store_, shareId);
}

void MobileExitScreenModel::toggleLan() {
  mw::common::runDetached(runToggleLan(), "exit LAN access");
}

QCoro::Task<> MobileExitScreenModel::runToggleLan() {
  // A tap during a running request is dropped; otherwise two runs could send opposite values to
  // the same devices.
  if (!store_ || busy_.busy()) co_return;
  QStringList ids;
  for (const Device& d : lanDevices()) ids << d.id();
  if (ids.isEmpty()) co_return;
  // A mix counts as not allowed: with one device on and one off, the first toggle allows both and
  // the next withdraws both.
  const bool allow = !lanAllowed();
  QPointer<PruvelStore> store(store_);
  // Has to stay a named local, so that it lives across the wait below and not just for this
  // statement.
  const BusyState::Scope switching = busy_.begin(QStringLiteral("lan"));
  QPointer<QObject> context(this);
  // Captures copies and not `this`, so patching the devices does not touch the page.
  std::function<QCoro::Task<>()> action = [store, ids, allow] {
    return patchLan(store, ids, allow);
  };
  co_await runAction(context, std::move(action));
}

void MobileExitScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "exit page refresh");
}

void MobileExitScreenModel::openPerApp() {
  Navigator::instance()->openPerApp();
}
