/*
 * Turns the store's active room into plain values for QML and runs the readiness check for that
 * room. The getters cache nothing: each read asks room() again and falls back to an empty value or
 * false when there is none. The check does keep state: storeChanged starts one when the room's id
 * changes, recheck starts one on demand, and checkSerial_ decides whether an answer still counts.
 * The actions copy the ids they need and hand the store call to runStore, which starts it as a
 * detached task and returns at once.
 */
#include "desktop_gaming_model.h"

#include "features/common/common_views.h"
#include "gaming_lists.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

using namespace mw::gaming;

DesktopGamingModel::DesktopGamingModel(QObject* parent) : GamingPageModel(parent) {}

// No store reads as no room. A caller that got a room may therefore use store() without a null
// check, as canHostHere and runCheck do.
std::optional<Room> DesktopGamingModel::room() const {
  return store() ? store()->activeRoom() : std::nullopt;
}

QString DesktopGamingModel::roomId() const {
  const auto r = room();
  return r ? r->id() : QString();
}
QString DesktopGamingModel::roomName() const {
  const auto r = room();
  return r ? r->name() : QString();
}
QString DesktopGamingModel::gameName() const {
  const auto r = room();
  return r ? r->game().name() : QString();
}
QString DesktopGamingModel::gameAbbr() const {
  const auto r = room();
  return r ? r->game().abbr() : QString();
}
QString DesktopGamingModel::liveText() const {
  const auto r = room();
  // The namespace has to be spelled out: inside this class, plain liveText would find the member
  // function and not the free one.
  return r ? mw::gaming::liveText(AppLanguage::texts(), *r) : QString();
}
QString DesktopGamingModel::serverAddress() const {
  const auto r = room();
  return r ? mw::ui::ltr(r->serverAddress()) : QString();
}
bool DesktopGamingModel::lanEmulation() const {
  const auto r = room();
  return r && r->lanEmulation();
}
QString DesktopGamingModel::hostTag() const {
  const auto r = room();
  return r ? GamingTexts::of().gamingHostTag().arg(mw::ui::ltr(r->host().deviceName())) : QString();
}
QVariantList DesktopGamingModel::members() const {
  const auto r = room();
  return r ? memberPills(AppLanguage::texts(), *r, myUserId()) : QVariantList();
}
bool DesktopGamingModel::owner() const {
  const auto r = room();
  return r && ownsRoom(*r, myUserId());
}
bool DesktopGamingModel::canHostHere() const {
  const auto r = room();
  return r && canHostFromThisDevice(*r, myUserId(), store()->thisDeviceId());
}
QStringList DesktopGamingModel::matrixNames() const {
  const auto r = room();
  return r ? pingMatrixNames(*r) : QStringList();
}
QVariantList DesktopGamingModel::matrixRows() const {
  const auto r = room();
  if (!r) return {};
  const QStringList names = pingMatrixNames(*r);
  const auto cells = pingMatrixCells(AppLanguage::texts(), *r);
  QVariantList rows;
  // Row j of the cells belongs to name j. Should there be fewer names than rows, value(j) gives an
  // empty name where operator[] would be out of range.
  for (qsizetype j = 0; j < cells.size(); ++j) {
    QVariantList row;
    for (const ToneText& c : cells[j])
      row << QVariantMap{{QStringLiteral("text"), c.text},
                         {QStringLiteral("tone"), toneName(c.tone)}};
    rows << QVariantMap{{QStringLiteral("name"), names.value(j)}, {QStringLiteral("cells"), row}};
  }
  return rows;
}
QString DesktopGamingModel::jitterText() const {
  const auto r = room();
  return r ? roomStats(AppLanguage::texts(), *r).jitter : QString();
}
QString DesktopGamingModel::lossText() const {
  const auto r = room();
  return r ? roomStats(AppLanguage::texts(), *r).loss : QString();
}
QString DesktopGamingModel::bestHostText() const {
  const auto r = room();
  return r ? roomStats(AppLanguage::texts(), *r).bestHost : QString();
}

QVariantList DesktopGamingModel::checks() const {
  QVariantList out;
  // No result yet and a result without lines both give an empty list; checked() tells the two
  // apart.
  if (!checks_) return out;
  for (const ReadinessLine& line : readinessLines(AppLanguage::texts(), *checks_)) {
    out << QVariantMap{
        {QStringLiteral("dot"), toneName(line.dot)}, {QStringLiteral("text"), line.text},
        {QStringLiteral("before"), line.before},     {QStringLiteral("mono"), line.mono},
        {QStringLiteral("after"), line.after},       {QStringLiteral("port"), !line.mono.isEmpty()},
        {QStringLiteral("notes"), line.notes}};
  }
  return out;
}

void DesktopGamingModel::storeChanged() {
  const QString id = roomId();
  // A store change that keeps the same room ends here, so its finished check stays and no second
  // one starts.
  if (id == checkedRoomId_) return;
  // Another room (or none): its checks start over.
  checkedRoomId_ = id;
  checks_.reset();
  checking_ = false;
  // Disowns a check still waiting for its answer, even when no new one follows. With a check out
  // under serial 4, leaving the room makes it 5 and the late answer is dropped; moving to another
  // room makes it 5 here and 6 in runCheck.
  ++checkSerial_;
  if (!id.isEmpty()) mw::common::runDetached(runCheck(), "readiness check");
}

void DesktopGamingModel::recheck() {
  if (checking_ || !hasRoom()) return;
  mw::common::runDetached(runCheck(), "readiness check");
}

QCoro::Task<> DesktopGamingModel::runCheck() {
  const auto r = room();
  const auto me = myUserId();
  if (!r || !me) co_return;
  // Everything needed after the wait is taken now, since this model may be destroyed before the
  // answer comes. The request's arguments, r and me, live in the coroutine frame until then.
  QPointer<DesktopGamingModel> self = this;
  QPointer<PruvelStore> store = this->store();
  const int serial = ++checkSerial_;
  // Set before the first co_await, so a recheck made while the request is out returns at once.
  checking_ = true;
  Q_EMIT changed();
  std::optional<QList<ReadinessCheck>> result;
  std::exception_ptr failure;
  try {
    result = co_await store->local().checkReadiness(*r, *me);
  } catch (...) {
    // Held back until checking_ is cleared and the change announced; only then does the error go
    // on to the caller. A failed check leaves the earlier result in checks_.
    failure = std::current_exception();
  }
  // self comes first because the serial is read through it. An outdated check leaves checking_
  // alone, as that flag now belongs to a newer check or was already cleared, and its error is
  // dropped with its answer.
  if (!self || serial != self->checkSerial_) co_return;
  if (result) self->checks_ = std::move(result);
  self->checking_ = false;
  Q_EMIT self->changed();
  if (failure) std::rethrow_exception(failure);
}

// The coroutine lambda captures nothing and gets its values as parameters: parameters are copied
// into the coroutine frame, while captures would die with the temporary lambda at the first
// suspension.
void DesktopGamingModel::runStore(std::function<QCoro::Task<>(PruvelStore&)> action,
                                  const char* what) {
  QPointer<PruvelStore> store = this->store();
  if (!store) return;
  mw::common::runDetached(
      [](QPointer<QObject> self, QPointer<PruvelStore> store,
         std::function<QCoro::Task<>(PruvelStore&)> action) -> QCoro::Task<> {
        // The store is tested again inside, as it can be gone by the time the action runs.
        auto running = runAction(self.data(), [store, action]() -> QCoro::Task<> {
          if (store) co_await action(*store);
        });
        co_await std::move(running);
      }(this, store, std::move(action)),
      what);
}

void DesktopGamingModel::hostHere() {
  const auto r = room();
  if (!r || !canHostHere()) return;
  const QString id = r->id();
  const QString device = *store()->thisDeviceId();
  runStore([id, device](PruvelStore& s) { return s.setRoomHost(id, device); }, "set room host");
}

// The room is passed by value, so the title asked about and the id closed are the same room even
// if the active one changes while the question is open.
void DesktopGamingModel::closeRoom() {
  const auto r = room();
  if (!r || !owner()) return;
  mw::common::runDetached(
      [](QPointer<DesktopGamingModel> self, Room room) -> QCoro::Task<> {
        const GamingTexts& t = GamingTexts::of();
        auto asking =
            Feedback::instance()->confirmAsync(t.gamingCloseRoomTitle().arg(room.name()),
                                               t.gamingCloseRoomMessage(), t.gamingCloseRoom());
        const bool yes = co_await std::move(asking);
        if (!yes || !self) co_return;
        const QString id = room.id();
        self->runStore([id](PruvelStore& s) { return s.closeRoom(id); }, "close room");
      }(this, *r),
      "close room");
}

void DesktopGamingModel::leave() {
  const QString id = roomId();
  if (id.isEmpty()) return;
  runStore([id](PruvelStore& s) { return s.leaveRoom(id); }, "leave room");
}

void DesktopGamingModel::joinFriendRoom(const QString& roomId) {
  if (roomId.isEmpty()) return;
  runStore([roomId](PruvelStore& s) { return s.joinRoom(roomId); }, "join room");
}
