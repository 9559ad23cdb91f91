#include "friends_screen_model.h"

#include "core/navigation/navigator.h"
#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "friend_rows.h"
#include "l10n/app_language.h"
#include "l10n/gen/friends_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/mw_format.h"

FriendsScreenModel::FriendsScreenModel(QObject* parent)
    : RequestPageModel(parent),
      friends_(new KeyedListModel({"name", "username", "avatar", "online", "status", "statusTone",
                                   "statusMuted", "canJoin", "shareLabel"},
                                  this)),
      incoming_(new KeyedListModel({"name", "avatar", "line"}, this)),
      outgoing_(new KeyedListModel({"name", "avatar"}, this)) {}

bool FriendsScreenModel::showList() const {
  return store_ && (store_->loaded() || !store_->friends().isEmpty());
}

bool FriendsScreenModel::noFriends() const {
  return !store_ || store_->friends().isEmpty();
}

bool FriendsScreenModel::noRequests() const {
  return !store_ || (store_->friendRequests().incoming().isEmpty() &&
                     store_->friendRequests().outgoing().isEmpty());
}

QString FriendsScreenModel::countText() const {
  return FriendsTexts::of().friendsCount(store_ ? static_cast<int>(store_->friends().size()) : 0);
}

void FriendsScreenModel::rebuild() {
  rebuildRows();
  told(outputs());
  Q_EMIT changed();
}

void FriendsScreenModel::followStore() {
  rebuildRows();
  tellIfChanged(outputs());
}

QVariantList FriendsScreenModel::outputs() const {
  // What the store moves; the layout's own switch tells the page itself.
  return {showList(), noFriends(), noRequests(), countText()};
}

void FriendsScreenModel::rebuildRows() {
  const AppLocalizations& l10n = AppLanguage::texts();
  const QDateTime now = MwFormat::instance()->now();
  QList<KeyedListModel::Row> rows, in, out;
  if (store_) {
    for (const Friend& f : mw::friends::orderFriends(store_->friends())) {
      const auto status = mw::friends::statusLine(l10n, f, now);
      rows.append(friends_->row(
          f.user().id(),
          {{"name", f.user().name()},
           {"username", QStringLiteral("@") + f.user().username()},
           {"avatar", f.user().avatar()},
           {"online", f.online()},
           {"status", status.text},
           {"statusTone", static_cast<int>(status.tone)},
           {"statusMuted", status.muted},
           {"canJoin", mw::friends::canJoin(f)},
           {"shareLabel", FriendsTexts::of(l10n).friendsShareWith(f.user().name())}}));
    }
    for (const FriendRequest& r : store_->friendRequests().incoming()) {
      in.append(incoming_->row(
          r.id(), {{"name", r.from().name()},
                   {"avatar", r.from().avatar()},
                   {"line", FriendsTexts::of(l10n).friendsWantsToBe() + QStringLiteral(" · ") +
                                mw::fmt::fmtAgo(l10n, r.createdAt(), now)}}));
    }
    for (const FriendRequest& r : store_->friendRequests().outgoing())
      out.append(outgoing_->row(r.id(), {{"name", r.to().name()}, {"avatar", r.to().avatar()}}));
  }
  friends_->setRows(std::move(rows));
  incoming_->setRows(std::move(in));
  outgoing_->setRows(std::move(out));
}

void FriendsScreenModel::addFriend() {
  Navigator::instance()->open(RouteType::AddFriendDialog);
}

QCoro::Task<> FriendsScreenModel::joinTask(QString userId) {
  if (busy() || !store_) co_return;
  const auto f = store_->friendById(userId);
  if (!f || !mw::friends::canJoin(*f)) co_return;
  const QString roomId = f->playing()->roomId();
  const Liveness::Token alive = liveness_.token();
  QPointer<PruvelStore> store = store_;
  BusyState::Scope joining = busy_.begin(BusyState::keyOf(QStringLiteral("join"), userId));
  std::function<QCoro::Task<>()> action = [store, roomId]() -> QCoro::Task<> {
    return store->joinRoom(roomId);
  };
  auto run = runAction(this, std::move(action));
  const bool ok = co_await std::move(run);
  if (!alive) co_return;
  joining.end();
  if (ok) {
    Navigator::instance()->openRoom(roomId);
  }
}

void FriendsScreenModel::join(const QString& userId) {
  mw::common::runDetached(joinTask(userId), "join a friend's room");
}

void FriendsScreenModel::shareWith(const QString& userId) {
  mw::common::runDetached(shareTask(userId), "share with a friend");
}

QCoro::Task<> FriendsScreenModel::shareTask(QString userId) {
  if (!store_ || !store_->friendById(userId)) co_return;
  const Liveness::Token alive = liveness_.token();
  auto waiting = Navigator::instance()->openAndWait(RouteType::ShareDevicePicker);
  const std::optional<QVariant> picked = co_await std::move(waiting);
  if (!alive || !picked || picked->typeId() != QMetaType::QString || !store_) co_return;
  // Only a device the dialog could offer: one still there and approved.
  const auto device = store_->deviceById(picked->toString());
  if (!device || !device->approved()) co_return;
  Navigator::instance()->share(device->id(), std::optional<QString>(userId));
}

QCoro::Task<> FriendsScreenModel::removeTask(QString userId) {
  if (busy() || !store_) co_return;
  const auto f = store_->friendById(userId);
  if (!f) co_return;
  const AppLocalizations& l10n = AppLanguage::texts();
  const Liveness::Token alive = liveness_.token();
  auto question = mw::common::confirm(FriendsTexts::of(l10n).friendsRemoveTitle(f->user().name()),
                                      FriendsTexts::of(l10n).friendsRemoveMessage(),
                                      FriendsTexts::of(l10n).friendsRemove());
  const bool confirmed = co_await std::move(question);
  if (!confirmed || !alive) co_return;
  QPointer<PruvelStore> store = store_;
  std::function<QCoro::Task<>()> action = [store, userId]() -> QCoro::Task<> {
    return store->removeFriend(userId);
  };
  auto run = runBusy(BusyState::keyOf(QStringLiteral("remove"), userId), std::move(action));
  co_await std::move(run);
}

void FriendsScreenModel::removeFriend(const QString& userId) {
  mw::common::runDetached(removeTask(userId), "remove a friend");
}

void FriendsScreenModel::accept(const QString& requestId) {
  QPointer<PruvelStore> store = store_;
  mw::common::runDetached(runBusy(BusyState::keyOf(QStringLiteral("accept"), requestId),
                                  [store, requestId]() -> QCoro::Task<> {
                                    return store->acceptFriendRequest(requestId);
                                  }),
                          "accept a friend request");
}

void FriendsScreenModel::decline(const QString& requestId) {
  QPointer<PruvelStore> store = store_;
  mw::common::runDetached(runBusy(BusyState::keyOf(QStringLiteral("decline"), requestId),
                                  [store, requestId]() -> QCoro::Task<> {
                                    return store->declineFriendRequest(requestId);
                                  }),
                          "decline a friend request");
}

void FriendsScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh the friends page");
}
