/*
 * Lists the friends who can still be invited to one room and sends a single invite request for the
 * ticked ones. Ticks are kept by user id apart from the rows, so they survive each rebuild;
 * `toInvite()` filters them against the present candidates when they are needed. `toggle()` and
 * `setRoomId()` rebuild at once, and `send()` marks the model busy, which makes `canInvite()`
 * false until the request ends.
 */
#include "invite_dialog_model.h"

#include <QSet>

#include "features/common/run_detached.h"
#include "l10n/gen/gaming_texts.h"
#include "ui/feedback.h"

InviteDialogModel::InviteDialogModel(QObject* parent)
    : StorePageModel(parent),
      candidates_(new KeyedListModel({"name", "avatar", "online", "ticked"}, this)) {}

void InviteDialogModel::setRoomId(const QString& id) {
  if (roomId_ == id) return;
  roomId_ = id;
  rebuild();
}

// Searches my rooms before the friends' rooms, and returns a copy that does not depend on the
// store's lists.
std::optional<Room> InviteDialogModel::room() const {
  if (!store_) return std::nullopt;
  for (const QList<Room>* list : {&store_->rooms().mine(), &store_->rooms().friends()})
    for (const Room& r : *list)
      if (r.id() == roomId_) return r;
  return std::nullopt;
}

QString InviteDialogModel::title() const {
  const auto r = room();
  return GamingTexts::of().gamingInviteTo().arg(r ? r->name() : QString());
}

// An unknown room gives no candidates at all, as its members cannot be told from the other
// friends.
QList<Friend> InviteDialogModel::candidateFriends() const {
  QList<Friend> out;
  const auto r = room();
  if (!store_ || !r) return out;
  QSet<QString> members;
  for (const RoomMember& m : r->members()) members.insert(m.user().id());
  for (const Friend& f : store_->friends())
    if (!members.contains(f.user().id())) out << f;
  return out;
}

void InviteDialogModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  for (const Friend& f : candidateFriends())
    rows << candidates_->row(f.user().id(), {{"name", f.user().name()},
                                             {"avatar", f.user().avatar()},
                                             {"online", f.online()},
                                             {"ticked", ticked_.contains(f.user().id())}});
  candidates_->setRows(std::move(rows));
  Q_EMIT changed();
}

// A ticked friend may have joined or left the friend list since. With ticks b, a, c and a now a
// member, the result is b, c.
QStringList InviteDialogModel::toInvite() const {
  QSet<QString> open;
  for (const Friend& f : candidateFriends()) open.insert(f.user().id());
  QStringList ids;
  for (const QString& id : ticked_)
    if (open.contains(id)) ids << id;
  return ids;
}

// Unticking and ticking again moves a friend to the end of the order.
void InviteDialogModel::toggle(const QString& userId) {
  if (userId.isEmpty()) return;
  if (!ticked_.removeOne(userId)) ticked_.append(userId);
  rebuild();
}

void InviteDialogModel::invite() {
  if (!canInvite()) return;
  mw::common::runDetached(send(toInvite()), "invite to room");
}

QCoro::Task<> InviteDialogModel::send(QStringList ids) {
  QPointer<InviteDialogModel> self = this;
  QPointer<PruvelStore> store = store_;
  // Copied before the wait, so the request keeps its room even if `setRoomId()` is called
  // meanwhile.
  const QString roomId = roomId_;
  BusyState::Scope inviting = busy_.begin(QStringLiteral("invite"));
  auto running = runAction(self.data(), [store, roomId, ids]() -> QCoro::Task<> {
    if (store) co_await store->inviteToRoom(roomId, ids);
  });
  const bool ok = co_await std::move(running);
  // Members must not be touched after the wait unless the model still lives.
  if (!self) co_return;
  inviting.end();
  // After a failure the dialog stays open with its ticks, so the user can try again.
  if (ok) Q_EMIT self->closeRequested(QVariant());
}
