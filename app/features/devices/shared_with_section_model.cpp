/*
 * Fills two lists for one device: the people the user shares it with, and the members of the
 * user's rooms hosted on it. rebuild() reads the device's detail from the store, has shareGroups()
 * sort the shares by recipient and shareGroupSummary() word each group, then hands the rows to the
 * two models. stop() starts stopFlow(), which finds the recipient in the groups of the last
 * rebuild, asks, revokes and reloads the detail.
 */
#include "shared_with_section_model.h"

#include <algorithm>

#include "core/navigation/navigator.h"
#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/devices_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

// Without a user id no share can be told to be the user's own, so the result is empty. Shares to
// Ann, Bob and Ann again give two groups: Ann with two shares, then Bob with one.
QList<ShareGroup> shareGroups(const DeviceDetail& detail, const std::optional<QString>& meId) {
  QList<ShareGroup> groups;
  if (!meId) return groups;
  for (const Share& s : detail.shares()) {
    if (s.owner().id() != *meId) continue;
    if (s.status() != ShareStatus::pending && s.status() != ShareStatus::active) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const ShareGroup& g) { return g.user.id() == s.recipient().id(); });
    if (it == groups.end()) {
      groups.append({s.recipient(), {s}});
    } else {
      it->shares.append(s);
    }
  }
  return groups;
}

// Joins the parts in a fixed order: what is shared, whether it is pending, when it ends. An
// unlimited device share plus an exit-node share, both pending and without expiry, gives device,
// exit node, pending, permanent.
QString shareGroupSummary(const AppLocalizations& l10n, const ShareGroup& group,
                          const DeviceDetail& detail, const QDateTime& now) {
  QList<Share> devices, subnets;
  bool exit = false;
  for (const Share& s : group.shares) {
    if (s.kind() == ShareKind::device) devices.append(s);
    if (s.kind() == ShareKind::subnet) subnets.append(s);
    exit = exit || s.kind() == ShareKind::exitNode;
  }
  QStringList parts;
  // The ports-only text stands only when the group has neither a LAN nor an exit-node share. The
  // isEmpty() test has to come first, since first() needs a non-empty list. Port texts "80" and
  // "443" become ":80 :443".
  if (!devices.isEmpty() && subnets.isEmpty() && !exit && devices.first().ports()) {
    QStringList ports;
    for (const PortRule& p : *devices.first().ports()) ports << QStringLiteral(":") + p.portText();
    parts << DevicesTexts::of(l10n).devPortsOnly(mw::ui::ltr(ports.join(QLatin1Char(' '))));
  } else {
    if (!devices.isEmpty()) parts << DevicesTexts::of(l10n).devShareDevice();
    if (subnets.size() == 1) {
      const std::optional<ShareLan>& lan = subnets.first().lan();
      if (!lan) {
        parts << DevicesTexts::of(l10n).devShareLanDevice();
      } else {
        // The detail's LAN device with the same IP gives the label of its kind; when the detail
        // lists none, the name stored in the share stands in.
        const auto& lans = detail.lanDevices();
        auto it = std::find_if(lans.begin(), lans.end(),
                               [&](const LanDevice& d) { return d.ip() == lan->ip(); });
        parts << (it != lans.end() ? mw::fmt::lanKindLabel(l10n, it->kind()) : lan->name());
      }
    } else if (subnets.size() > 1) {
      parts << DevicesTexts::of(l10n).kindLanDevices(static_cast<int>(subnets.size()));
    }
    if (exit) parts << DevicesTexts::of(l10n).devExitNode();
  }
  // One active share is enough to drop the pending mark. all_of is true for an empty range too,
  // but shareGroups() starts each group with a share.
  const bool allPending = std::all_of(group.shares.begin(), group.shares.end(), [](const Share& s) {
    return s.status() == ShareStatus::pending;
  });
  if (allPending) parts << DevicesTexts::of(l10n).devPending();
  // The soonest expiry counts for the whole group, and shares without one are skipped: one ending
  // tomorrow beside an open-ended one reads as ending tomorrow.
  std::optional<QDateTime> earliest;
  for (const Share& s : group.shares)
    if (s.expiresAt() && (!earliest || *s.expiresAt() < *earliest)) earliest = s.expiresAt();
  parts << (earliest ? mw::fmt::fmtEnds(l10n, earliest, false, now)
                     : DevicesTexts::of(l10n).devPermanent());
  return parts.join(QStringLiteral(" · "));
}

SharedWithSectionModel::SharedWithSectionModel(QObject* parent)
    : StorePageModel(parent),
      recipients_(new KeyedListModel({"name", "avatar", "summary", "stopLabel"}, this)),
      members_(new KeyedListModel({"roomId", "name", "avatar", "line"}, this)) {}

void SharedWithSectionModel::setDeviceId(const QString& id) {
  if (deviceId_ == id) return;
  deviceId_ = id;
  rebuild();
}

// Clears the old detail and groups first, so without a store, a device id or a detail both lists
// end up empty and loading() is true.
void SharedWithSectionModel::rebuild() {
  detail_.reset();
  groups_.clear();
  QList<KeyedListModel::Row> recipients;
  QList<KeyedListModel::Row> members;
  if (store_ && !deviceId_.isEmpty()) detail_ = store_->detail(deviceId_);
  if (detail_) {
    const auto& l10n = AppLanguage::texts();
    const QDateTime now = MwFormat::instance()->now();
    // With no known user the recipients stay empty, while the room members are still listed and
    // nobody is left out as oneself.
    const std::optional<QString> meId =
        store_->me() ? std::optional<QString>(store_->me()->summary().id()) : std::nullopt;
    groups_ = shareGroups(*detail_, meId);
    for (const ShareGroup& g : groups_)
      recipients.append(recipients_->row(
          g.user.id(), {{"name", g.user.name()},
                        {"avatar", g.user.avatar()},
                        {"summary", shareGroupSummary(l10n, g, *detail_, now)},
                        {"stopLabel", DevicesTexts::of(l10n).devStopSharingWith(g.user.name())}}));
    for (const Room& room : store_->rooms().mine()) {
      if (room.host().deviceId() != deviceId_) continue;
      for (const RoomMember& m : room.members()) {
        if (meId && m.user().id() == *meId) continue;
        // The same person can sit in two rooms on this device, so the user id alone would not be a
        // unique key.
        members.append(members_->row(
            room.id() + QLatin1Char('/') + m.user().id(),
            {{"roomId", room.id()},
             {"name", m.user().name()},
             {"avatar", m.user().avatar()},
             {"line", room.game().shortName() + QStringLiteral(" · ") + room.name()}}));
      }
    }
  }
  recipients_->setRows(std::move(recipients));
  members_->setRows(std::move(members));
  // Comes after both setRows() calls because empty() reads the row counts.
  Q_EMIT changed();
}

void SharedWithSectionModel::stop(const QString& userId) {
  mw::common::runDetached(stopFlow(userId), "stop sharing");
}

// The id is taken by value: a reference could dangle once the coroutine suspends.
QCoro::Task<> SharedWithSectionModel::stopFlow(QString userId) {
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const ShareGroup& g) { return g.user.id() == userId; });
  if (it == groups_.end() || !detail_) co_return;
  // Copied before the dialog opens, since a rebuild during the wait clears groups_ and leaves the
  // iterator invalid.
  const ShareGroup group = *it;
  const QString deviceName = detail_->device().name();
  const QString id = deviceId_;
  const Liveness::Token alive = liveness_.token();
  const auto& l10n = AppLanguage::texts();
  QString title = DevicesTexts::of(l10n).devStopSharingTitle(group.user.name());
  QString message =
      DevicesTexts::of(l10n).devLosesAccess(group.user.name(), mw::ui::ltr(deviceName));
  QString label = DevicesTexts::of(l10n).devStop();
  const bool confirmed =
      co_await mw::common::confirm(std::move(title), std::move(message), std::move(label));
  // The token is tested before store_ is read: the model may have been destroyed while the dialog
  // was open.
  if (!confirmed || !alive) co_return;
  QStringList ids;
  for (const Share& s : group.shares) ids << s.id();
  QPointer<PruvelStore> store = store_;
  std::function<QCoro::Task<>()> action = [store, ids]() -> QCoro::Task<> {
    // The pointer turns null when the store is destroyed, and the action then fails with an
    // exception instead of calling through it.
    if (!store) throw std::runtime_error("the session ended");
    co_await store->revokeShares(ids);
  };
  QPointer<QObject> context = this;
  co_await runAction(context, std::move(action));
  // The reload uses the id saved before the dialog, so it stays with the device that was asked
  // about even if deviceId_ has changed since.
  if (!alive || !store) co_return;
  try {
    co_await store->loadDetail(id);
  } catch (...) {
    // The section keeps the detail it had.
  }
}

void SharedWithSectionModel::openRoom(const QString& roomId) {
  Navigator::instance()->openRoom(roomId);
}
