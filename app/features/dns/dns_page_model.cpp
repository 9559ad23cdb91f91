/*
 * Presents the store's DNS settings and the suggestions of friends, and sends the user's changes
 * back to the store. Values are read from the store on demand; only the suggestion rows are built
 * ahead, by rebuildRows(). The invokable methods start coroutine tasks detached, and the tasks run
 * their store call through runBusy() under a key that names the control.
 */
#include "dns_page_model.h"

#include "core/navigation/navigator.h"
#include "dns_rules.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/dns_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

DnsPageModel::DnsPageModel(QObject* parent)
    : RequestPageModel(parent),
      suggestions_(new KeyedListModel({"name", "avatar", "title", "ago", "diffs"}, this)) {}

// Without a store the name is empty; with a store but no other device, hintName() supplies its
// fixed example.
QString DnsPageModel::meshHint() const {
  const QString name =
      store_ ? mw::dns::hintName(store_->devices(), store_->thisDeviceId()) : QString();
  return DnsTexts::of().dnsReachByName(mw::ui::ltr(name));
}

QStringList DnsPageModel::nameservers() const {
  return hasDns() ? store_->dns()->config().nameservers() : QStringList();
}

QStringList DnsPageModel::searchDomains() const {
  return hasDns() ? store_->dns()->config().searchDomains() : QStringList();
}

QStringList DnsPageModel::splitDns() const {
  QStringList out;
  if (hasDns())
    for (const SplitDns& s : store_->dns()->config().split()) out << mw::dns::splitText(s);
  return out;
}

// Emits changed() whatever the values are, and gives told() the same outputs that followStore()
// later passes to tellIfChanged().
void DnsPageModel::rebuild() {
  rebuildRows();
  told(outputs());
  Q_EMIT changed();
}

// The rows come first because outputs() includes noSuggestions(), which counts them.
void DnsPageModel::followStore() {
  rebuildRows();
  tellIfChanged(outputs());
}

// The values compared to decide on a notification. A new property that follows the store belongs
// here too, or a change in it alone goes unnoticed by followStore().
QVariantList DnsPageModel::outputs() const {
  return {hasDns(),   magicDns(),        meshHint(), nameservers(),  searchDomains(),
          splitDns(), backupAvailable(), canShare(), noSuggestions()};
}

void DnsPageModel::rebuildRows() {
  const AppLocalizations& l10n = AppLanguage::texts();
  // Read once, so the ages of all rows are measured from the same moment.
  const QDateTime now = MwFormat::instance()->now();
  QList<KeyedListModel::Row> rows;
  if (store_) {
    for (const DnsSuggestion& s : store_->dnsSuggestions()) {
      QList<DnsSuggestionDiff> diffs;
      for (const DnsDiff& d : s.diff()) {
        // One entry per changed field: the old values become minus chips, the new ones plus chips.
        // A nameserver replaced by another shows one of each.
        DnsSuggestionDiff diff{mw::dns::fieldLabel(l10n, d.field()), {}, {}};
        for (const QString& v : d.before()) diff.before << mw::dns::diffChip(l10n, v, false);
        for (const QString& v : d.after()) diff.after << mw::dns::diffChip(l10n, v, true);
        diffs << diff;
      }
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

// The new config is worked out before the request starts, from the switch as it is now: on gives a
// copy with Mesh DNS off.
QCoro::Task<> DnsPageModel::toggleTask() {
  if (!hasDns()) co_return;
  QPointer<PruvelStore> store = store_;
  const DnsConfig next = store_->dns()->config().copyWith(!magicDns());
  auto busyRun = runBusy(QStringLiteral("magicDns"),
                         [store, next]() -> QCoro::Task<> { return store->setDns(next); });
  co_await std::move(busyRun);
}

// Does nothing while a request runs, so the dialog does not open on settings that are just being
// changed.
void DnsPageModel::edit() {
  if (!hasDns() || busy()) return;
  Navigator::instance()->open(RouteType::EditDnsDialog);
}

// backupAvailable() is false without a store or settings, so this one test covers those cases as
// well.
QCoro::Task<> DnsPageModel::restoreTask() {
  if (!backupAvailable()) co_return;
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      QStringLiteral("restore"), [store]() -> QCoro::Task<> { return store->restoreDns(); },
      DnsTexts::of().dnsRestored());
  co_await std::move(busyRun);
}

void DnsPageModel::share() {
  mw::common::runDetached(shareTask(), "share DNS settings");
}

// Needs settings to send, at least one friend to pick and no running request; otherwise the picker
// does not open.
QCoro::Task<> DnsPageModel::shareTask() {
  if (!hasDns() || !canShare() || busy()) co_return;
  const Liveness::Token alive = liveness_.token();
  auto waiting = Navigator::instance()->openAndWait(RouteType::DnsFriendPicker);
  const std::optional<QVariant> picked = co_await std::move(waiting);
  // The token goes first, as sendTo() uses members and the page may be gone after the wait. A
  // picker closed without a result, or with something other than a string, sends nothing.
  if (!alive || !picked || picked->typeId() != QMetaType::QString) co_return;
  auto sending = sendTo(picked->toString());
  co_await std::move(sending);
}

// Looks the friend up again, because the list may have changed while the picker was open; an id no
// longer found ends the task quietly. The friend's name goes into the success text.
QCoro::Task<> DnsPageModel::sendTo(QString userId) {
  const auto f = store_ ? store_->friendById(userId) : std::nullopt;
  if (!f) co_return;
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      QStringLiteral("share"),
      [store, userId]() -> QCoro::Task<> {
        auto call = store->shareDns(userId);
        co_await std::move(call);
      },
      DnsTexts::of().dnsSentTo(f->user().name()));
  co_await std::move(busyRun);
}

// The suggestion id is part of the busy key, so the row whose button was pressed can be told from
// the others.
QCoro::Task<> DnsPageModel::applyTask(QString suggestionId) {
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      BusyState::keyOf(QStringLiteral("apply"), suggestionId),
      [store, suggestionId]() -> QCoro::Task<> { return store->applyDnsSuggestion(suggestionId); },
      DnsTexts::of().dnsApplied());
  co_await std::move(busyRun);
}

// Uses a key apart from "apply", so the two buttons of one row stay distinct, and passes no
// success text.
QCoro::Task<> DnsPageModel::dismissTask(QString suggestionId) {
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(BusyState::keyOf(QStringLiteral("dismiss"), suggestionId),
                         [store, suggestionId]() -> QCoro::Task<> {
                           return store->dismissDnsSuggestion(suggestionId);
                         });
  co_await std::move(busyRun);
}

// The invokable methods return at once; the task goes on detached, with the label naming it.
void DnsPageModel::toggleMagicDns() {
  mw::common::runDetached(toggleTask(), "switch Mesh DNS");
}
void DnsPageModel::restore() {
  mw::common::runDetached(restoreTask(), "restore DNS settings");
}
void DnsPageModel::apply(const QString& suggestionId) {
  mw::common::runDetached(applyTask(suggestionId), "apply a DNS suggestion");
}
void DnsPageModel::dismiss(const QString& suggestionId) {
  mw::common::runDetached(dismissTask(suggestionId), "dismiss a DNS suggestion");
}
// Goes straight to the store, without a busy key.
void DnsPageModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh the DNS screen");
}
