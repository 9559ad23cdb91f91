/*
 * Shows one room, looked up anew in the store by its id at each call, so no getter holds a stale
 * copy. `rebuild()` turns the room's members into player rows and emits `changed()` for the other
 * properties. The actions check the room first, copy the ids they need and run detached; those
 * that change the room go through `run()`, which reports whether the action worked and the model
 * still lives. When the room is not found, texts turn empty, flags false and the player list is
 * cleared.
 */
#include "mobile_room_screen_model.h"

#include <QClipboard>
#include <QGuiApplication>

#include "features/common/common_views.h"
#include "features/common/run_detached.h"
#include "gaming_lists.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

using namespace mw::gaming;

MobileRoomScreenModel::MobileRoomScreenModel(QObject* parent)
    : StorePageModel(parent),
      players_(new KeyedListModel({"name", "avatar", "userName", "path", "pathTone", "mono", "rtt",
                                   "relay", "live", "badge", "ready", "mine", "toggleLabel"},
                                  this)) {}

// Rebuilds at once, as the rows of the former room would otherwise stay until the next store
// change.
void MobileRoomScreenModel::setRoomId(const QString& id) {
  if (roomId_ == id) return;
  roomId_ = id;
  rebuild();
}

// Looks through my rooms before the friends' rooms, so a room in both lists is taken from mine.
std::optional<Room> MobileRoomScreenModel::room() const {
  if (!store_ || roomId_.isEmpty()) return std::nullopt;
  for (const QList<Room>* list : {&store_->rooms().mine(), &store_->rooms().friends()})
    for (const Room& r : *list)
      if (r.id() == roomId_) return r;
  return std::nullopt;
}

std::optional<QString> MobileRoomScreenModel::myUserId() const {
  // A user without an id is not known yet.
  if (!store_ || !store_->me() || store_->me()->id().isEmpty()) return std::nullopt;
  return store_->me()->id();
}

QString MobileRoomScreenModel::name() const {
  const auto r = room();
  return r ? r->name() : QString();
}
QString MobileRoomScreenModel::abbr() const {
  const auto r = room();
  return r ? r->game().abbr() : QString();
}
QString MobileRoomScreenModel::gameLine() const {
  const auto r = room();
  if (!r) return {};
  return r->game().name() + (r->lanEmulation() ? GamingTexts::of().gamingLanOn() : QString());
}
QString MobileRoomScreenModel::liveText() const {
  const auto r = room();
  return r ? mw::gaming::liveText(AppLanguage::texts(), *r) : QString();
}
QString MobileRoomScreenModel::serverAddress() const {
  const auto r = room();
  return r ? serverAddressText(*r) : QString();
}
bool MobileRoomScreenModel::hasAddress() const {
  const auto r = room();
  return r && hasServerAddress(*r);
}
// Counts zero players while the room is not found.
QString MobileRoomScreenModel::playersTitle() const {
  const auto r = room();
  return GamingTexts::of().gamingPlayers().arg(r ? r->members().size() : 0);
}

void MobileRoomScreenModel::rebuild() {
  players_->setRows(playerRows());
  Q_EMIT changed();
}

// Makes one row for each member, with the path and ping from me to that member. Without a known
// user of my own, no row is marked as mine and none has a ping.
QList<KeyedListModel::Row> MobileRoomScreenModel::playerRows() const {
  QList<KeyedListModel::Row> rows;
  const auto r = room();
  if (!r) return rows;
  const AppLocalizations& t = AppLanguage::texts();
  const auto me = myUserId();
  for (const RoomMember& m : r->members()) {
    const bool mine = me && m.user().id() == *me;
    std::optional<PingCell> cell;
    // Looked up from me to the other member; my own row has no cell, so its `live` is false and
    // its `rtt` 0.
    if (me && !mine) cell = r->pingMatrix().cell(*me, m.user().id());
    const QString device = m.device() ? m.device()->name() : QString();
    QString path;
    MwTone tone = MwTone::Muted;
    bool mono = true;
    // Comes before the ping cases: the host's row names the host device instead of the path. Its
    // `rtt`, `relay` and `live` still come from the cell, so a host with a ping to me keeps those
    // values.
    if (m.isHost()) {
      path = GamingTexts::of(t).gamingPathHost().arg(
          hostDeviceText(t, m.device() ? device : r->host().deviceName()));
      tone = MwTone::Violet;
      mono = false;
    } else if (!cell) {
      // With no ping the row shows the member's device name, which is empty when the member has no
      // device, in the muted tone set above.
      path = device;
    } else if (cell->path() == PingPath::direct) {
      // A direct cell of 12 ms gives the direct text with the formatted 12 ms in green, `rtt` 12,
      // `relay` false and `live` true; a relayed one takes the other text, amber and `relay` true.
      path = GamingTexts::of(t).gamingPathDirect().arg(mw::fmt::fmtMs(t, cell->rttMs()));
      tone = MwTone::Green;
    } else {
      path = GamingTexts::of(t).gamingPathRelay().arg(mw::fmt::fmtMs(t, cell->rttMs()));
      tone = MwTone::Amber;
    }
    // Any state other than ready or joining falls through to the invited badge.
    const bool ready = m.state() == MemberState::ready;
    const QString badge = ready ? GamingTexts::of(t).gamingPillReady()
                          : m.state() == MemberState::joining
                              ? GamingTexts::of(t).gamingPillJoining()
                              : GamingTexts::of(t).gamingPillInvited();
    // `name` is replaced by the "you" text in my own row, while `userName` keeps the real name.
    rows << players_->row(m.user().id(),
                          {{"name", mine ? GamingTexts::of(t).gamingYou() : m.user().name()},
                           {"avatar", m.user().avatar()},
                           {"userName", m.user().name()},
                           {"path", path},
                           {"pathTone", static_cast<int>(tone)},
                           {"mono", mono},
                           {"rtt", cell ? static_cast<int>(cell->rttMs()) : 0},
                           {"relay", cell && cell->path() == PingPath::relay},
                           {"live", cell.has_value()},
                           {"badge", badge},
                           {"ready", ready},
                           {"mine", mine},
                           {"toggleLabel", ready ? GamingTexts::of(t).gamingReady()
                                                 : GamingTexts::of(t).gamingNotReady()}});
  }
  return rows;
}

// The hint is worked out anew here and in the two text getters, so all three agree as long as the
// store does not change between the reads.
bool MobileRoomScreenModel::betterHost() const {
  const auto r = room();
  return r && betterHostHint(AppLanguage::texts(), *r).has_value();
}
QString MobileRoomScreenModel::betterHostTitle() const {
  const auto r = room();
  const auto hint = r ? betterHostHint(AppLanguage::texts(), *r) : std::nullopt;
  return hint ? hint->title : QString();
}
QString MobileRoomScreenModel::betterHostText() const {
  const auto r = room();
  const auto hint = r ? betterHostHint(AppLanguage::texts(), *r) : std::nullopt;
  return hint ? hint->text : QString();
}
// Needs a better host to switch to and me as the room's owner; other members can see the hint but
// not act on it.
bool MobileRoomScreenModel::canSwitchHost() const {
  const auto r = room();
  return r && betterHost() && ownsRoom(*r, myUserId());
}
bool MobileRoomScreenModel::member() const {
  const auto r = room();
  return r && memberOfRoom(*r, myUserId());
}

// Common path of the actions that change the room. The action gets the store by reference only
// after the QPointer was checked, and the result is false when the action failed or the model was
// destroyed during the wait.
QCoro::Task<bool> MobileRoomScreenModel::run(std::function<QCoro::Task<>(PruvelStore&)> action) {
  QPointer<MobileRoomScreenModel> self = this;
  QPointer<PruvelStore> store = store_;
  auto running = runAction(self.data(), [store, action]() -> QCoro::Task<> {
    if (store) co_await action(*store);
  });
  const bool ok = co_await std::move(running);
  co_return ok&& self;
}

void MobileRoomScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh");
}

// Copies the room's raw address, not the display text of `serverAddress()`, which is a dash while
// there is no address.
void MobileRoomScreenModel::copyAddress() {
  const auto r = room();
  if (r && hasServerAddress(*r))
    mw::common::runDetached(mw::common::copyToClipboard(this, r->serverAddress()), "copy");
}

// Asks for the opposite of my present state: ready becomes not ready, and joining or invited
// becomes ready. Does nothing while the room or my id is unknown.
void MobileRoomScreenModel::toggleReady() {
  const auto r = room();
  const auto me = myUserId();
  if (!r || !me) return;
  bool ready = true;
  for (const RoomMember& m : r->members())
    if (m.user().id() == *me) ready = m.state() != MemberState::ready;
  const QString id = r->id();
  // The raw `self` is read only before the first suspension, as a QCoro task starts at once;
  // `run()` holds its own QPointer for the time after.
  mw::common::runDetached(
      [](MobileRoomScreenModel* self, QString id, bool ready) -> QCoro::Task<> {
        auto running = self->run([id, ready](PruvelStore& s) { return s.setReady(id, ready); });
        co_await std::move(running);
      }(this, id, ready),
      "set ready");
}

void MobileRoomScreenModel::switchHost() {
  const auto r = room();
  // Checked again here, since the hint or the ownership may have changed after the button was
  // shown.
  if (!r || !canSwitchHost()) return;
  const QString id = r->id();
  const QString device = r->bestHost()->deviceId();
  mw::common::runDetached(
      [](MobileRoomScreenModel* self, QString id, QString device) -> QCoro::Task<> {
        auto running =
            self->run([id, device](PruvelStore& s) { return s.setRoomHost(id, device); });
        co_await std::move(running);
      }(this, id, device),
      "switch host");
}

void MobileRoomScreenModel::join() {
  const auto r = room();
  if (!r) return;
  const QString id = r->id();
  mw::common::runDetached(
      [](MobileRoomScreenModel* self, QString id) -> QCoro::Task<> {
        auto running = self->run([id](PruvelStore& s) { return s.joinRoom(id); });
        co_await std::move(running);
      }(this, id),
      "join room");
}

// Only a leave that worked closes the page; after a failure it stays open on the room.
void MobileRoomScreenModel::leave() {
  const auto r = room();
  if (!r) return;
  const QString id = r->id();
  // Unlike the other room actions this one uses the model after the wait, to emit the signal, so
  // it holds a QPointer rather than a raw pointer.
  mw::common::runDetached(
      [](QPointer<MobileRoomScreenModel> self, QString id) -> QCoro::Task<> {
        auto running = self->run([id](PruvelStore& s) { return s.leaveRoom(id); });
        const bool ok = co_await std::move(running);
        if (ok && self) Q_EMIT self->closeRequested(QVariant());
      }(this, id),
      "leave room");
}

void MobileRoomScreenModel::launch() {
  const auto r = room();
  if (r && hasServerAddress(*r)) mw::common::runDetached(launchGame(*r), "launch game");
}

// Takes the room by value, so the fallback below has the address and texts of the room that was
// launched, even if the store's rooms or `roomId_` change during the wait.
QCoro::Task<> MobileRoomScreenModel::launchGame(Room room) {
  QPointer<MobileRoomScreenModel> self = this;
  QPointer<PruvelStore> store = store_;
  if (!store) co_return;
  const bool started = co_await store->local().launchGame();
  // Ends here when the game started, and also when the page is gone, so that a closed page neither
  // overwrites the clipboard nor shows a message.
  if (started || !self) co_return;
  // The game could not be started from here: the address goes on the
  // clipboard and the user is told how to join by hand.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(room.serverAddress());
  Feedback::instance()->showSnack(launchFallbackText(AppLanguage::texts(), room));
}
