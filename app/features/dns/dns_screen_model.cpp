/*
 * Shows the user's DNS settings and friends' suggestions from the store and carries out the
 * actions on them. rebuild() and followStore() both renew the suggestion rows, then differ in how
 * they notify the view. Actions go from an invokable method to a detached coroutine task, which
 * checks its preconditions and runs the store call through runBusy(). Sharing has one more step:
 * shareTask() waits for the friend picker, then sendTo() sends.
 */
#include "dns_screen_model.h"

#include "core/navigation/navigator.h"
#include "dns_rules.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/dns_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

DnsScreenModel::DnsScreenModel(QObject* parent)
    : RequestPageModel(parent),
      suggestions_(new KeyedListModel({"name", "avatar", "title", "ago", "diffs"}, this)) {}

// The name is wrapped as left-to-right text so that it keeps its order inside a right-to-left
// sentence.
QString DnsScreenModel::meshHint() const {
  const QString name =
      store_ ? mw::dns::hintName(store_->devices(), store_->thisDeviceId()) : QString();
  return DnsTexts::of().dnsReachByName(mw::ui::ltr(name));
}

QStringList DnsScreenModel::nameservers() const {
  return hasDns() ? store_->dns()->config().nameservers() : QStringList();
}

QStringList DnsScreenModel::searchDomains() const {
  return hasDns() ? store_->dns()->config().searchDomains() : QStringList();
}

QStringList DnsScreenModel::splitDns() const {
  QStringList out;
  if (hasDns())
    for (const SplitDns& s : store_->dns()->config().split()) out << mw::dns::splitText(s);
  return out;
}

// Notifies without comparing, for when the view has to read everything again; told() receives the
// values so that it has the same list tellIfChanged() gets.
void DnsScreenModel::rebuild() {
  rebuildRows();
  told(outputs());
  Q_EMIT changed();
}

// Renews the rows before gathering the outputs, so noSuggestions() is taken from the new rows. Row
// changes reach the view through the list model itself.
void DnsScreenModel::followStore() {
  rebuildRows();
  tellIfChanged(outputs());
}

// Order and length matter only in that both callers use this same list; a property left out does
// not count as a change in followStore().
QVariantList DnsScreenModel::outputs() const {
  return {hasDns(),   magicDns(),        meshHint(), nameservers(),  searchDomains(),
          splitDns(), backupAvailable(), canShare(), noSuggestions()};
}

void DnsScreenModel::rebuildRows() {
  const AppLocalizations& l10n = AppLanguage::texts();
  // One time for the whole pass keeps the ages of the rows consistent with each other.
  const QDateTime now = MwFormat::instance()->now();
  QList<KeyedListModel::Row> rows;
  if (store_) {
    for (const DnsSuggestion& s : store_->dnsSuggestions()) {
      QList<DnsSuggestionDiff> diffs;
      for (const DnsDiff& d : s.diff()) {
        DnsSuggestionDiff diff{mw::dns::fieldLabel(l10n, d.field()), {}, {}};
        for (const QString& v : d.before()) diff.before << mw::dns::diffChip(l10n, v, false);
        for (const QString& v : d.after()) diff.after << mw::dns::diffChip(l10n, v, true);
        diffs << diff;
      }
      // Keyed by the suggestion's id, the same id that apply() and dismiss() take. The diffs are a
      // list of a custom type, hence the explicit wrapping in a QVariant.
      rows.append(
          suggestions_->row(s.id(), {{"name", s.from().name()},
                                     {"avatar", s.from().avatar()},
                                     {"title", DnsTexts::of(l10n).dnsSuggested(s.from().name())},
                                     {"ago", mw::fmt::fmtAgo(l10n, s.createdAt(), now)},
                                     {"diffs", QVariant::fromValue(diffs)}}));
    }
  }
  suggestions_->setRows(std::move(rows));
}

// Sends a whole config, copied from the current one with only the switch reversed, so the lists go
// along unchanged.
QCoro::Task<> DnsScreenModel::toggleTask() {
  if (!hasDns()) co_return;
  QPointer<PruvelStore> store = store_;
  const DnsConfig next = store_->dns()->config().copyWith(!magicDns());
  auto busyRun = runBusy(QStringLiteral("magicDns"),
                         [store, next]() -> QCoro::Task<> { return store->setDns(next); });
  co_await std::move(busyRun);
}

// Ignored without settings, as there would be nothing to edit, and while a request runs.
void DnsScreenModel::edit() {
  if (!hasDns() || busy()) return;
  Navigator::instance()->open(RouteType::EditDnsDialog);
}

// Checked again here, so a call that comes after the backup has gone sends nothing.
QCoro::Task<> DnsScreenModel::restoreTask() {
  if (!backupAvailable()) co_return;
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      QStringLiteral("restore"), [store]() -> QCoro::Task<> { return store->restoreDns(); },
      DnsTexts::of().dnsRestored());
  co_await std::move(busyRun);
}

void DnsScreenModel::share() {
  mw::common::runDetached(shareTask(), "share DNS settings");
}

// The conditions are tested before the picker opens; the wait can be long, so what may have
// changed by then is checked again after it.
QCoro::Task<> DnsScreenModel::shareTask() {
  if (!hasDns() || !canShare() || busy()) co_return;
  // Taken before the wait: afterwards it is the only way to know whether the model still exists,
  // since members must not be read to find out.
  const Liveness::Token alive = liveness_.token();
  auto waiting = Navigator::instance()->openAndWait(RouteType::DnsFriendPicker);
  const std::optional<QVariant> picked = co_await std::move(waiting);
  // An empty result means that nobody was picked. The type test keeps any other kind of value from
  // being turned into a user id.
  if (!alive || !picked || picked->typeId() != QMetaType::QString) co_return;
  auto sending = sendTo(picked->toString());
  co_await std::move(sending);
}

// The id is held by value because the task outlives the expression that made it. A friend removed
// in the meantime is not found, and nothing is sent.
QCoro::Task<> DnsScreenModel::sendTo(QString userId) {
  const auto f = store_ ? store_->friendById(userId) : std::nullopt;
  if (!f) co_return;
  QPointer<PruvelStore> store = store_;
  // The lambda captures the store pointer and the id, not the model, so the store call itself does
  // not depend on the model's members.
  auto busyRun = runBusy(
      QStringLiteral("share"),
      [store, userId]() -> QCoro::Task<> {
        auto call = store->shareDns(userId);
        co_await std::move(call);
      },
      DnsTexts::of().dnsSentTo(f->user().name()));
  co_await std::move(busyRun);
}

// Joining "apply" with the id gives each suggestion a key of its own.
QCoro::Task<> DnsScreenModel::applyTask(QString suggestionId) {
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      BusyState::keyOf(QStringLiteral("apply"), suggestionId),
      [store, suggestionId]() -> QCoro::Task<> { return store->applyDnsSuggestion(suggestionId); },
      DnsTexts::of().dnsApplied());
  co_await std::move(busyRun);
}

// Unlike applying, dismissing hands runBusy() no success text; its key differs from that of the
// same row's Apply.
QCoro::Task<> DnsScreenModel::dismissTask(QString suggestionId) {
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(BusyState::keyOf(QStringLiteral("dismiss"), suggestionId),
                         [store, suggestionId]() -> QCoro::Task<> {
                           return store->dismissDnsSuggestion(suggestionId);
                         });
  co_await std::move(busyRun);
}

// Starts the task and returns without waiting; the view learns of the outcome through the model's
// properties, not a return value.
void DnsScreenModel::toggleMagicDns() {
  mw::common::runDetached(toggleTask(), "switch Mesh DNS");
}
void DnsScreenModel::restore() {
  mw::common::runDetached(restoreTask(), "restore DNS settings");
}
void DnsScreenModel::apply(const QString& suggestionId) {
  mw::common::runDetached(applyTask(suggestionId), "apply a DNS suggestion");
}
void DnsScreenModel::dismiss(const QString& suggestionId) {
  mw::common::runDetached(dismissTask(suggestionId), "dismiss a DNS suggestion");
}
// Needs a store but not settings, so it also works before any have been loaded.
void DnsScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh the DNS screen");
}
