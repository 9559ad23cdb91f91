/*
 * Feeds the shares page from the store and runs its requests. rebuild() turns the store's bundles
 * and shares into three keyed row models, with shareText() and kindIcon() supplying wording and
 * icons. The invokable methods only start work, as detached tasks; accept, decline and revoke go
 * through runBusy() under a key made of the action and the id, and revoke first asks the user.
 */
#include "shares_screen_model.h"

#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/shares_texts.h"
#include "share_text.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/mw_format.h"

namespace {

ShareEntry shareEntry(const AppLocalizations& l10n, const Share& s, bool incoming,
                      const QDateTime& now) {
  const auto text = mw::shares::shareText(l10n, s);
  QStringList line;
  // Only received shares name the owner here; the user's own rows sit in a group that already
  // carries the recipient's name.
  if (incoming) line << SharesTexts::of(l10n).sharesFrom(s.owner().name());
  line << mw::fmt::fmtEnds(l10n, s.expiresAt(), false, now);
  return {s.id(),      mw::shares::kindIcon(s.kind()),     text.title,
          text.detail, s.status() == ShareStatus::pending, line.join(QStringLiteral(" · "))};
}

std::optional<Share> findShare(const QList<Share>& shares, const QString& id) {
  for (const Share& s : shares)
    if (s.id() == id) return s;
  return std::nullopt;
}

}  // namespace

SharesScreenModel::SharesScreenModel(QObject* parent)
    : RequestPageModel(parent),
      bundles_(new KeyedListModel({"name", "avatar", "title", "line", "items"}, this)),
      incoming_(new KeyedListModel({"icon", "title", "detail", "pending", "line"}, this)),
      groups_(new KeyedListModel({"name", "avatar", "shares"}, this)) {}

// Refills all three lists from the store on each call; with no store_ they end up empty.
void SharesScreenModel::rebuild() {
  const AppLocalizations& l10n = AppLanguage::texts();
  // One reading of the clock serves the whole pass, so the ages and end times on different rows
  // agree.
  const QDateTime now = MwFormat::instance()->now();
  QList<KeyedListModel::Row> bundles, incoming, groups;
  if (store_) {
    for (const ShareBundle& b : store_->pendingBundles()) {
      QList<BundleItem> items;
      for (const Share& s : b.shares()) {
        const auto text = mw::shares::shareText(l10n, s);
        items << BundleItem{mw::shares::kindIcon(s.kind()), text.title, text.detail};
      }
      bundles.append(bundles_->row(
          b.id(), {{"name", b.owner().name()},
                   {"avatar", b.owner().avatar()},
                   {"title", SharesTexts::of(l10n).bundleTitle(
                                 b.owner().name(), static_cast<int>(b.shares().size()))},
                   {"line", mw::fmt::fmtAgo(l10n, b.createdAt(), now) + QStringLiteral(" · ") +
                                mw::fmt::fmtEnds(l10n, b.expiresAt(), false, now)},
                   {"items", QVariant::fromValue(items)}}));
    }
    for (const Share& s : store_->incomingShares()) {
      // Since only active shares pass, `pending` is false on each row of this list.
      if (s.status() != ShareStatus::active) continue;
      const ShareEntry e = shareEntry(l10n, s, true, now);
      incoming.append(incoming_->row(e.id, {{"icon", e.icon},
                                            {"title", e.title},
                                            {"detail", e.detail},
                                            {"pending", e.pending},
                                            {"line", e.line}}));
    }
    // Filtering comes before grouping, so a recipient with no pending or active share gets no
    // group at all.
    QList<Share> mine;
    for (const Share& s : store_->outgoingShares())
      if (s.status() == ShareStatus::pending || s.status() == ShareStatus::active) mine << s;
    for (const QList<Share>& group : mw::shares::groupByRecipient(mine)) {
      QList<ShareEntry> entries;
      for (const Share& s : group) entries << shareEntry(l10n, s, false, now);
      // first() needs a non-empty list; groupByRecipient() creates a group only together with its
      // first share.
      const UserSummary& to = group.first().recipient();
      groups.append(groups_->row(to.id(), {{"name", to.name()},
                                           {"avatar", to.avatar()},
                                           {"shares", QVariant::fromValue(entries)}}));
    }
  }
  // The rows go in before changed() because hasBundles, noIncoming and noOutgoing read their
  // counts from these models.
  bundles_->setRows(std::move(bundles));
  incoming_->setRows(std::move(incoming));
  groups_->setRows(std::move(groups));
  Q_EMIT changed();
}

// The id is taken by value, so the coroutine holds its own copy; the reference acceptBundle()
// received may be gone once this resumes.
QCoro::Task<> SharesScreenModel::acceptTask(QString bundleId) {
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      BusyState::keyOf(QStringLiteral("accept"), bundleId),
      [store, bundleId]() -> QCoro::Task<> { return store->acceptBundle(bundleId); },
      SharesTexts::of().sharesAccepted());
  co_await std::move(busyRun);
}

QCoro::Task<> SharesScreenModel::declineTask(QString bundleId) {
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      BusyState::keyOf(QStringLiteral("decline"), bundleId),
      [store, bundleId]() -> QCoro::Task<> { return store->declineBundle(bundleId); },
      SharesTexts::of().sharesDeclined());
  co_await std::move(busyRun);
}

QCoro::Task<> SharesScreenModel::revokeTask(QString shareId) {
  // While a request runs, this returns before the question appears.
  if (busy() || !store_) co_return;
  const AppLocalizations& l10n = AppLanguage::texts();
  const auto received = findShare(store_->incomingShares(), shareId);
  // The received shares are searched first; the user's own count only when the id isn't there, so
  // at most one of the two is set.
  const auto given = received ? std::nullopt : findShare(store_->outgoingShares(), shareId);
  if (!received && !given) co_return;
  const QString title = mw::shares::shareText(l10n, received ? *received : *given).title;
  // The wording is complete before the wait: leaving names the share, stopping also names the
  // person who loses it.
  QString question, message, label;
  if (received) {
    question = SharesTexts::of(l10n).sharesLeave() + QStringLiteral(" — ") + title;
    message = title;
    label = SharesTexts::of(l10n).sharesLeave();
  } else {
    const QString person = given->recipient().name();
    question = SharesTexts::of(l10n).sharesStopTitle(person);
    message = SharesTexts::of(l10n).sharesLosesAccess(person, title);
    label = SharesTexts::of(l10n).sharesStop();
  }
  // Taken before the wait, since the model may be destroyed while the question is open; the token
  // lives in the coroutine, so it can still be read then.
  const Liveness::Token alive = liveness_.token();
  auto asked = mw::common::confirm(question, message, label);
  const bool confirmed = co_await std::move(asked);
  // A dead token must end the task here, because the lines below use members of this object.
  if (!confirmed || !alive) co_return;
  QPointer<PruvelStore> store = store_;
  auto busyRun = runBusy(
      BusyState::keyOf(QStringLiteral("revoke"), shareId),
      [store, shareId]() -> QCoro::Task<> { return store->revokeShares(QStringList(shareId)); });
  co_await std::move(busyRun);
}

void SharesScreenModel::acceptBundle(const QString& bundleId) {
  mw::common::runDetached(acceptTask(bundleId), "accept a bundle");
}

void SharesScreenModel::declineBundle(const QString& bundleId) {
  mw::common::runDetached(declineTask(bundleId), "decline a bundle");
}

void SharesScreenModel::revoke(const QString& shareId) {
  mw::common::runDetached(revokeTask(shareId), "end a share");
}

void SharesScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh the shares page");
}
