/*
 * Turns the session store's notifications into list rows and carries out a tap on them. rebuild()
 * hands the store's list to the rows and then announces the change; a language change has the same
 * rows read again, as data() makes titles and ages at the moment of reading. A tap takes what it
 * needs from the row first, then asks for the list to be closed and navigates last.
 */
#include "notification_list_model.h"

#include <QDebug>

#include "core/navigation/navigator.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "notification_title.h"
#include "run_detached.h"
#include "ui/format/fmt.h"
#include "ui/mw_format.h"
#include "ui/mw_tone.h"

namespace {

bool sameRow(const AppNotification& a, const AppNotification& b) {
  return a.id() == b.id();
}

}  // namespace

void NotificationRows::setRows(const QList<AppNotification>& now) {
  // The size is compared first, so the loop's index stays inside both lists. Order counts as well:
  // ids 3, 5 followed by 5, 3 differ at the first place and take the reset.
  bool sameIds = now.size() == rows_.size();
  for (qsizetype i = 0; sameIds && i < now.size(); ++i) sameIds = sameRow(now[i], rows_[i]);
  if (sameIds) {
    // Same rows: only their contents (read flags, titles) may have moved.
    rows_ = now;
    retell();
  } else {
    beginResetModel();
    rows_ = now;
    endResetModel();
  }
}

// No roles are named, which tells views that any role may have changed. An empty list is left out
// because its last index would be index(-1), which is not valid.
void NotificationRows::retell() {
  if (!rows_.isEmpty()) Q_EMIT dataChanged(index(0), index(count() - 1));
}

int NotificationRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant NotificationRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const AppNotification& n = rows_[index.row()];
  const AppLocalizations& l10n = AppLanguage::texts();
  switch (role) {
    case IdRole:
      return n.id();
    case TitleRole:
      return mw::common::notificationTitle(l10n, n);
    case BodyRole:
      return n.body();
    case ShowBodyRole:
      return !n.body().isEmpty() && !AppLanguage::instance()->rtl();
    case AgeRole:
      return mw::fmt::fmtAgo(l10n, n.createdAt(), MwFormat::instance()->now());
    case UnreadRole:
      return !n.read();
    case IconRole:
      return mw::common::notificationIcon(n.kind());
    case ToneRole:
      // A plain number, as QML compares it with `Tone.Violet`.
      return static_cast<int>(n.kind() == NotificationKind::roomInvite ? Tone::Value::Violet
                                                                       : Tone::Value::Cyan);
    default:
      return {};
  }
}

QHash<int, QByteArray> NotificationRows::roleNames() const {
  return {{IdRole, "notificationId"}, {TitleRole, "title"}, {BodyRole, "body"},
          {ShowBodyRole, "showBody"}, {AgeRole, "age"},     {UnreadRole, "unread"},
          {IconRole, "icon"},         {ToneRole, "tone"}};
}

NotificationListModel::NotificationListModel(QObject* parent)
    : StorePageModel(parent), rows_(new NotificationRows(this)) {}

bool NotificationListModel::hasUnread() const {
  return store_ && store_->notifications().unread() >= 1;
}

void NotificationListModel::rebuild() {
  // The rows are replaced before changed() goes out, because count reads them and its readers ask
  // again on that signal. Without a store the list becomes empty.
  rows_->setRows(store_ ? store_->notifications().notifications() : QList<AppNotification>());
  Q_EMIT changed();
}

void NotificationListModel::languageChanged() {
  rows_->retell();
  Q_EMIT changed();
}

void NotificationListModel::tap(int row) {
  if (row < 0 || row >= count()) return;
  // A copy, because at() returns a reference into the list that setRows() replaces.
  const AppNotification n = rows_->at(row);
  // Looked up before closing, so that the last step needs only this local value.
  const std::optional<Dest> target = mw::common::notificationTarget(n.kind());
  // Without a store, or when already read, no request is sent, but the tap still closes and
  // navigates.
  if (!n.read() && store_) mw::common::runDetached(store_->markRead(n.id()), "mark read");
  Q_EMIT closeRequested(QVariant());
  // Closing may have taken this model with it: nothing of it is read here.
  if (target) Navigator::instance()->go(*target);
}

void NotificationListModel::markAllRead() {
  if (store_) mw::common::runDetached(store_->markAllRead(), "mark all read");
}
