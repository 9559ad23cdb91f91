/*
 * Fills the profile, friend, common-game and friend-room lists from the store and carries out the
 * actions on them. `followStore()` starts the lookup of the featured friend's common games, then
 * `rebuild()` sets the rows and emits `changed()`, on which the properties are read again. The
 * getters work everything out from the store at each call and keep nothing themselves. Actions run
 * as detached coroutines that hold the model and the store by QPointer, since either may be gone
 * by the time a request ends.
 */
#include "gaming_page_model.h"

#include "core/navigation/navigator.h"
#include "features/common/run_detached.h"
#include "friend_rules.h"
#include "gaming_lists.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "ui/feedback.h"

using namespace mw::gaming;

GamingPageModel::GamingPageModel(QObject* parent)
    : StorePageModel(parent),
      profiles_(profileModel(this)),
      friends_(presenceModel(this)),
      commonGames_(new KeyedListModel({"name"}, this)),
      friendRooms_(friendRoomModel(this)) {}

// Forgets the last looked-up friend first: if the new store features the same friend,
// `loadCommonGames()` would otherwise return early and not ask this store.
void GamingPageModel::storeReplaced() {
  featuredId_.reset();
  followStore();
}

// The lookup is detached, so the rebuild does not wait for its answer and shows only what the
// cache holds by now.
void GamingPageModel::followStore() {
  loadCommonGames();
  rebuild();
}

void GamingPageModel::rebuild() {
  const AppLocalizations& t = AppLanguage::texts();
  profiles_->setRows(store_ ? profileRows(*profiles_, t, store_->games())
                            : QList<KeyedListModel::Row>());
  friends_->setRows(store_ ? presenceRows(*friends_, t, store_->friends())
                           : QList<KeyedListModel::Row>());
  // Stays empty without a store, without a featured friend or while nothing is cached, which also
  // clears the rows of a previously featured friend.
  QList<KeyedListModel::Row> games;
  const auto featured = store_ ? featuredFriend(store_->friends()) : std::nullopt;
  if (featured)
    if (const auto cached = store_->commonGamesCached(featured->user().id()))
      for (const GameProfile& g : *cached)
        games.append(commonGames_->row(g.id(), {{"name", g.shortName()}}));
  commonGames_->setRows(std::move(games));
  friendRooms_->setRows(
      store_ ? friendRoomRows(*friendRooms_, t, store_->rooms().friends(), friendRoomGames_)
             : QList<KeyedListModel::Row>());
  Q_EMIT changed();
}

std::optional<QString> GamingPageModel::myUserId() const {
  // A user without an id is not known yet.
  if (!store_ || !store_->me() || store_->me()->id().isEmpty()) return std::nullopt;
  return store_->me()->id();
}

// A missing store counts as loading too; one known room of mine ends it even while `loaded()` is
// still false.
bool GamingPageModel::loading() const {
  return !store_ || (!store_->loaded() && store_->rooms().mine().isEmpty());
}

bool GamingPageModel::commonGamesPresent() const {
  return store_ && featuredFriend(store_->friends()).has_value();
}

QString GamingPageModel::commonGamesTitle() const {
  const auto featured = store_ ? featuredFriend(store_->friends()) : std::nullopt;
  return featured ? GamingTexts::of().gamingBothOwn().arg(featured->user().name()) : QString();
}

// An empty cached list counts as loaded, which tells "nothing in common" from "not read yet".
bool GamingPageModel::commonGamesLoaded() const {
  const auto featured = store_ ? featuredFriend(store_->friends()) : std::nullopt;
  return featured && store_->commonGamesCached(featured->user().id()).has_value();
}

void GamingPageModel::loadCommonGames() {
  const auto featured = store_ ? featuredFriend(store_->friends()) : std::nullopt;
  if (!featured) return;
  const QString id = featured->user().id();
  // Once per featured friend: a failed load is asked again only for another friend.
  if (featuredId_ == id) return;
  // Set before the request goes out, so that store changes arriving meanwhile do not start a
  // second one for the same friend.
  featuredId_ = id;
  if (store_->commonGamesCached(id)) return;
  // Store and id go in as parameters, not captures: parameters are copied into the coroutine's
  // frame, while captures would die with the temporary lambda at the first suspension.
  mw::common::runDetached(
      [](QPointer<PruvelStore> store, QString userId) -> QCoro::Task<> {
        if (store) co_await store->commonGames(userId);
      }(store_, id),
      "common games");
}

// Does nothing for an id the store does not list. The profile is copied into the coroutine, so a
// later change of the store's list cannot affect it.
void GamingPageModel::applyProfile(const QString& profileId) {
  if (!store_) return;
  for (const GameProfile& g : store_->games()) {
    if (g.id() != profileId) continue;
    QPointer<PruvelStore> store = store_;
    mw::common::runDetached(
        [](QPointer<QObject> self, QPointer<PruvelStore> store,
           GameProfile profile) -> QCoro::Task<> {
          auto running = runAction(
              self,
              [store, profile]() -> QCoro::Task<> {
                if (store) co_await store->local().applyGameProfile(profile);
              },
              profileAppliedText(AppLanguage::texts(), profile));
          co_await std::move(running);
        }(this, store, g),
        "apply game profile");
    return;
  }
}

// Takes the id by value, as a reference could dangle once the coroutine suspends. A join that
// worked still gives false when the model was destroyed meanwhile, so callers may use the model
// after true.
QCoro::Task<bool> GamingPageModel::join(QString roomId) {
  QPointer<GamingPageModel> self = this;
  QPointer<PruvelStore> store = store_;
  auto running = runAction(self.data(), [store, roomId]() -> QCoro::Task<> {
    if (store) co_await store->joinRoom(roomId);
  });
  const bool ok = co_await std::move(running);
  co_return ok&& self;
}

void GamingPageModel::joinAndOpen(const QString& roomId) {
  if (!store_ || roomId.isEmpty()) return;
  mw::common::runDetached(
      [](QPointer<GamingPageModel> self, QString id) -> QCoro::Task<> {
        const bool ok = co_await self->join(id);
        if (ok && self) self->openRoom(id);
      }(this, roomId),
      "join room");
}

void GamingPageModel::openRoom(const QString& roomId) {
  if (!roomId.isEmpty()) Navigator::instance()->openRoom(roomId);
}

void GamingPageModel::createRoom() {
  Navigator::instance()->open(RouteType::CreateRoomDialog);
}
