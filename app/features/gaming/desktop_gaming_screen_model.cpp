/*
 * Feeds a QML screen with the active room, using list models for members, ping matrix and checks,
 * and plain getters for the rest. The list models live as long as this object; rebuild refills
 * them from the store, while the getters read the room afresh each time. followStore notices a
 * change of room id, clears the old check and starts runCheck, which lets one check run at a time
 * and repeats itself if the room changed while it waited. Its result lands in lastCheck_ and
 * checkedAt_, and refreshChecks turns that into rows.
 */
#include "desktop_gaming_screen_model.h"

#include "core/navigation/navigator.h"
#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "gaming_lists.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

using namespace mw::gaming;

namespace {

// Gives each kind a fixed row key that doesn't depend on the language or on the line's text. The
// switch has no default, so compilers can warn about a new kind; until it gets a case, it would
// share the directPaths key.
QString checkKey(ReadinessKind kind) {
  switch (kind) {
    case ReadinessKind::natType:
      return QStringLiteral("natType");
    case ReadinessKind::firewall:
      return QStringLiteral("firewall");
    case ReadinessKind::portOpen:
      return QStringLiteral("portOpen");
    case ReadinessKind::lanBridge:
      return QStringLiteral("lanBridge");
    case ReadinessKind::directPaths:
      break;
  }
  return QStringLiteral("directPaths");
}

// One clock for all instances, created on first use. Returning a reference lets setClock replace
// it in place.
std::function<QDateTime()>& checkClock() {
  static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  return now;
}

}  // namespace

void DesktopGamingScreenModel::setClock(std::function<QDateTime()> now) {
  // An empty function brings back the wall clock; stored as it is, it would throw when the next
  // check finishes.
  checkClock() = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}

// The models get this object as parent and are never replaced, which is what lets their properties
// be CONSTANT: QML keeps the pointer and sees only the rows change.
DesktopGamingScreenModel::DesktopGamingScreenModel(QObject* parent)
    : GamingPageModel(parent),
      members_(memberPillModel(this)),
      matrixRows_(new KeyedListModel({"name", "cells"}, this)),
      checks_(
          new KeyedListModel({"dot", "text", "before", "mono", "after", "port", "notes"}, this)) {}

std::optional<Room> DesktopGamingScreenModel::room() const {
  return store() ? store()->activeRoom() : std::nullopt;
}

QString DesktopGamingScreenModel::roomId() const {
  const auto r = room();
  return r ? r->id() : QString();
}
QString DesktopGamingScreenModel::roomName() const {
  const auto r = room();
  return r ? r->name() : QString();
}
QString DesktopGamingScreenModel::gameName() const {
  const auto r = room();
  return r ? r->game().name() : QString();
}
QString DesktopGamingScreenModel::gameAbbr() const {
  const auto r = room();
  return r ? r->game().abbr() : QString();
}
QString DesktopGamingScreenModel::liveText() const {
  const auto r = room();
  return r ? mw::gaming::liveText(AppLanguage::texts(), *r) : QString();
}
QString DesktopGamingScreenModel::serverAddress() const {
  const auto r = room();
  if (!r) return QString();
  // Only a real address goes through ltr; a room without one shows the text from
  // serverAddressText.
  return hasServerAddress(*r) ? mw::ui::ltr(r->serverAddress()) : serverAddressText(*r);
}
bool DesktopGamingScreenModel::lanEmulation() const {
  const auto r = room();
  return r && r->lanEmulation();
}
QString DesktopGamingScreenModel::hostTag() const {
  const auto r = room();
  const AppLocalizations& t = AppLanguage::texts();
  return r ? GamingTexts::of(t).gamingHostTag().arg(hostDeviceText(t, r->host().deviceName()))
           : QString();
}
bool DesktopGamingScreenModel::owner() const {
  const auto r = room();
  return r && ownsRoom(*r, myUserId());
}
bool DesktopGamingScreenModel::canHostHere() const {
  const auto r = room();
  return r && canHostFromThisDevice(*r, myUserId(), store()->thisDeviceId());
}
QStringList DesktopGamingScreenModel::matrixNames() const {
  const auto r = room();
  return r ? pingMatrixNames(*r) : QStringList();
}
QString DesktopGamingScreenModel::jitterText() const {
  const auto r = room();
  return r ? roomStats(AppLanguage::texts(), *r).jitter : QString();
}
QString DesktopGamingScreenModel::lossText() const {
  const auto r = room();
  return r ? roomStats(AppLanguage::texts(), *r).loss : QString();
}
QString DesktopGamingScreenModel::bestHostText() const {
  const auto r = room();
  return r ? roomStats(AppLanguage::texts(), *r).bestHost : QString();
}

void DesktopGamingScreenModel::rebuild() {
  const AppLocalizations& t = AppLanguage::texts();
  const auto r = room();
  QList<KeyedListModel::Row> pills, matrix;
  // Without a room both lists stay empty, and setting them below clears the rows of the room just
  // left.
  if (r) {
    pills = memberPillRows(*members_, t, *r, myUserId());
    const QStringList& ids = r->pingMatrix().userIds();
    const QStringList names = pingMatrixNames(*r);
    const auto cells = pingMatrixCells(t, *r);
    // ids, names and cells are matched by position, so all three must keep the matrix order. A row
    // is keyed by its user id and not by its name, as two members may have the same name.
    for (qsizetype j = 0; j < cells.size(); ++j) {
      QList<PingMatrixCell> row;
      for (const ToneText& c : cells[j]) row << PingMatrixCell{c.text, c.tone};
      matrix << matrixRows_->row(ids.value(j),
                                 {{"name", names.value(j)}, {"cells", QVariant::fromValue(row)}});
    }
  }
  members_->setRows(std::move(pills));
  matrixRows_->setRows(std::move(matrix));
  refreshChecks();
  GamingPageModel::rebuild();
}

// Called from rebuild, so the lines follow the current language, and from runCheck, so a new
// result shows without a full rebuild. Without a result it empties the list.
void DesktopGamingScreenModel::refreshChecks() {
  QList<KeyedListModel::Row> rows;
  if (lastCheck_) {
    for (const ReadinessLine& line : readinessLines(AppLanguage::texts(), *lastCheck_))
      rows << checks_->row(checkKey(line.kind), {{"dot", static_cast<int>(line.dot)},
                                                 {"text", line.text},
                                                 {"before", line.before},
                                                 {"mono", line.mono},
                                                 {"after", line.after},
                                                 {"port", !line.mono.isEmpty()},
                                                 {"notes", line.notes}});
  }
  checks_->setRows(std::move(rows));
}

void DesktopGamingScreenModel::followStore() {
  const QString id = roomId();
  if (id != checkedRoomId_) {
    // Another room (or none): its checks start over. A check still running
    // for the old room checks the new one when it ends.
    checkedRoomId_ = id;
    lastCheck_.reset();
    checkedAt_ = QDateTime();
    if (!id.isEmpty()) mw::common::runDetached(runCheck(), "readiness check");
  }
  GamingPageModel::followStore();
}

void DesktopGamingScreenModel::recheck() {
  if (busy_.busy() || !hasRoom()) return;
  mw::common::runDetached(runCheck(), "readiness check");
}

QString DesktopGamingScreenModel::checkedAtText() const {
  // An invalid time means no result for this room yet. The time is set only together with a
  // result, so a failed re-check leaves the earlier time standing beside the earlier lines.
  if (!checkedAt_.isValid()) return QString();
  return GamingTexts::of(AppLanguage::texts())
      .gamingCheckedAt()
      .arg(mw::ui::ltr(checkedAt_.toString(QStringLiteral("HH:mm:ss"))));
}

QCoro::Task<> DesktopGamingScreenModel::runCheck() {
  if (!room() || !myUserId()) co_return;
  // Claims the "check" action for the whole loop. When another run holds it, this one returns, and
  // the running one picks up the new room by itself.
  BusyState::Scope running = busy_.begin(QStringLiteral("check"));
  if (!running) co_return;
  Liveness::Token alive = liveness_.token();
  // Room and user are read again on each pass. Example: a check for room A is out when the user
  // moves to B; followStore sets checkedRoomId_ to B and its own runCheck returns at once. A's
  // answer then fails the comparison, and the next pass asks for B. If there is no room by then,
  // the loop ends.
  for (;;) {
    const auto r = room();
    const auto me = myUserId();
    if (!r || !me) co_return;
    QPointer<PruvelStore> store = this->store();
    std::optional<QList<ReadinessCheck>> result;
    std::exception_ptr failure;
    try {
      result = co_await store->local().checkReadiness(*r, *me);
    } catch (...) {
      failure = std::current_exception();
    }
    // Has to come before any member is touched, because the model may have been destroyed during
    // the wait.
    if (!alive) co_return;
    // The room changed meanwhile: this answer is the old room's.
    if (r->id() != checkedRoomId_) continue;
    if (result) {
      lastCheck_ = std::move(result);
      checkedAt_ = checkClock()();
      refreshChecks();
    }
    // Ended after the result is stored, so that QML, told of the change through busy_, finds the
    // new result and time already there. It also precedes the rethrow, so a failed check is no
    // longer busy when its error goes out.
    running.end();
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
}

// Values reach the outer coroutine as parameters, which its frame keeps; captures would be lost
// with the temporary lambda. With no store nothing is started.
void DesktopGamingScreenModel::runStore(std::function<QCoro::Task<>(PruvelStore&)> action,
                                        const char* what) {
  QPointer<PruvelStore> store = this->store();
  if (!store) return;
  mw::common::runDetached(
      [](QPointer<QObject> self, QPointer<PruvelStore> store,
         std::function<QCoro::Task<>(PruvelStore&)> action) -> QCoro::Task<> {
        auto running = runAction(self.data(), [store, action]() -> QCoro::Task<> {
          if (store) co_await action(*store);
        });
        co_await std::move(running);
      }(this, store, std::move(action)),
      what);
}

void DesktopGamingScreenModel::hostHere() {
  const auto r = room();
  if (!r || !canHostHere()) return;
  // Copied out because the action may run after r is gone.
  const QString id = r->id();
  const QString device = *store()->thisDeviceId();
  runStore([id, device](PruvelStore& s) { return s.setRoomHost(id, device); }, "set room host");
}

// Ownership is tested before the question is shown. The coroutine holds its own copy of the room,
// so a change of active room during the question can't redirect the close, and self is tested
// again after the answer.
void DesktopGamingScreenModel::closeRoom() {
  const auto r = room();
  if (!r || !owner()) return;
  mw::common::runDetached(
      [](QPointer<DesktopGamingScreenModel> self, Room room) -> QCoro::Task<> {
        const GamingTexts& t = GamingTexts::of();
        auto asking = mw::common::confirm(t.gamingCloseRoomTitle().arg(room.name()),
                                          t.gamingCloseRoomMessage(), t.gamingCloseRoom());
        const bool yes = co_await std::move(asking);
        if (!yes || !self) co_return;
        const QString id = room.id();
        self->runStore([id](PruvelStore& s) { return s.closeRoom(id); }, "close room");
      }(this, *r),
      "close room");
}

void DesktopGamingScreenModel::leave() {
  // An empty id stands for no room, and then no request is made.
  const QString id = roomId();
  if (id.isEmpty()) return;
  runStore([id](PruvelStore& s) { return s.leaveRoom(id); }, "leave room");
}

void DesktopGamingScreenModel::joinFriendRoom(const QString& roomId) {
  if (roomId.isEmpty()) return;
  runStore([roomId](PruvelStore& s) { return s.joinRoom(roomId); }, "join room");
}

void DesktopGamingScreenModel::invite() {
  Navigator::instance()->open(RouteType::InviteDialog, {{QStringLiteral("roomId"), roomId()}});
}
