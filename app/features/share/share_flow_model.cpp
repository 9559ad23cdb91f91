/*
 * Drives a sharing screen around one draft, from loading to closing. load() fetches the device's
 * detail and seeds the draft, whose changed() signal then leads each edit into rebuild(), where
 * QML is told to read the properties again. send() validates the draft, posts it and asks the
 * screen to close on success. Loading and sending are coroutines that can still be waiting when
 * the model goes away, so both check a liveness token before touching members again.
 */
#include "share_flow_model.h"

#include <QDebug>
#include <QMetaEnum>

#include <exception>

#include "l10n/gen/share_texts.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

namespace {

// Both parameters are taken by value so that the coroutine owns them while suspended; a reference
// could dangle by then.
QCoro::Task<> postShares(QPointer<PruvelStore> store, CreateShares request) {
  if (!store) throw ApiException(QStringLiteral("unknown"), QStringLiteral("store gone"));
  QCoro::Task<ShareBundle> sending = store->sendShares(std::move(request));
  co_await std::move(sending);
}

}  // namespace

ShareFlowModel::ShareFlowModel(QObject* parent)
    : StorePageModel(parent), durationSegments_(new KeyedListModel({"value", "label"}, this)) {}

ShareFlowModel::~ShareFlowModel() {
  // Must happen on destruction: a suspended runLoad() or runSend() sees its token go false and
  // returns without using the model.
  liveness_.end();
}

void ShareFlowModel::setDeviceId(const QString& id) {
  if (deviceId_ == id) return;
  deviceId_ = id;
  // Only refreshes what is shown; the detail for the new id is fetched when load() is called.
  rebuild();
}

void ShareFlowModel::setFriendId(const QVariant& id) {
  std::optional<QString> value;
  if (id.isValid() && !id.isNull() && !id.toString().isEmpty()) value = id.toString();
  if (friendId_ == value) return;
  // Takes effect when a draft is seeded; the recipient of an existing draft is changed through
  // chooseFriend().
  friendId_ = value;
  rebuild();
}

void ShareFlowModel::rebuild() {
  QList<KeyedListModel::Row> segments;
  const QMetaEnum names = QMetaEnum::fromType<ShareDuration>();
  for (ShareDuration d :
       {ShareDuration::TwoHours, ShareDuration::OneDay, ShareDuration::Permanent}) {
    const int value = static_cast<int>(d);
    segments.append(durationSegments_->row(QString::fromLatin1(names.valueToKey(value)),
                                           {{"value", value}, {"label", shareDurationLabel(d)}}));
  }
  durationSegments_->setRows(std::move(segments));
  Q_EMIT changed();
}

void ShareFlowModel::edit(const std::function<void(ShareDraft&)>& change) {
  // Before the draft is seeded, edits are dropped silently.
  if (draft_) draft_->update(change);
}

std::optional<Device> ShareFlowModel::shownDevice() const {
  if (store_)
    if (auto device = store_->deviceById(deviceId_)) return device;
  if (draft_) return draft_->device;
  return std::nullopt;
}

QString ShareFlowModel::deviceName() const {
  const auto device = shownDevice();
  return device ? device->name() : QString();
}

QString ShareFlowModel::title() const {
  return ShareTexts::of().shareTitle(mw::ui::ltr(deviceName()));
}

QString ShareFlowModel::friendName() const {
  if (draft_ && draft_->recipientId && store_)
    if (auto f = store_->friendById(*draft_->recipientId)) return f->user().name();
  return QString(QChar(0x2026));
}

bool ShareFlowModel::canSend() const {
  return draft_ && draft_->recipientId && store_ &&
         isFriend(store_->friends(), *draft_->recipientId) && !busy_.busy();
}

int ShareFlowModel::otherDeviceCount() const {
  if (!store_) return 0;
  const auto device = shownDevice();
  const QString id = device ? device->id() : deviceId_;
  int n = 0;
  for (const Device& d : store_->devices()) n += d.id() != id;
  return n;
}

QList<LanDevice> ShareFlowModel::lanDevices() const {
  if (!store_) return {};
  const auto detail = store_->detail(deviceId_);
  return detail ? detail->lanDevices() : QList<LanDevice>();
}

std::optional<QString> ShareFlowModel::defaultRecipient(const std::optional<QString>& friendId,
                                                        const QList<Friend>& friends) {
  // Returned without looking it up in the friends; validate() does that when sending.
  if (friendId) return friendId;
  for (const Friend& f : friends)
    if (f.online()) return f.user().id();
  if (!friends.isEmpty()) return friends.constFirst().user().id();
  return std::nullopt;
}

void ShareFlowModel::load() {
  runLoad();
}

QCoro::Task<> ShareFlowModel::runLoad() {
  const Liveness::Token alive = liveness_.token();
  // A copy to compare with store_ after the wait; being a QPointer, it turns null if the store is
  // destroyed.
  QPointer<PruvelStore> store = store_;
  if (!store) co_return;
  try {
    std::optional<DeviceDetail> detail;
    if (useCachedDetail_) detail = store->detail(deviceId_);
    if (!detail) {
      QCoro::Task<DeviceDetail> loading = store->loadDetail(deviceId_);
      detail = co_await std::move(loading);
    }
    // The page may have lost its store (a sign-out) or moved to another
    // while the detail loaded: the answer is for neither.
    if (!alive || !store || store != store_) co_return;
    seed(*detail);
  } catch (...) {
    if (!alive) co_return;
    // failed() also requires that there is no draft, so a failed reload leaves an existing draft
    // in use.
    errorText_ = describeError(std::current_exception());
    rebuild();
  }
}

void ShareFlowModel::seed(const DeviceDetail& detail) {
  draft_ =
      ShareDraft::initial(detail, detail.device(), defaultRecipient(friendId_, store_->friends()));
  // Each seeding makes a new draft object, so the connection has to be made anew; without it,
  // edits would not reach rebuild().
  connect(draft_.get(), &ShareDraft::changed, this, &ShareFlowModel::rebuild);
  rebuild();
}

void ShareFlowModel::chooseFriend(const QString& userId) {
  // Choosing the current recipient again is ignored and causes no rebuild.
  if (!draft_ || userId.isEmpty() || draft_->recipientId == userId) return;
  edit([&](ShareDraft& d) { d.recipientId = userId; });
}

void ShareFlowModel::setIncludeDevice(bool on) {
  edit([&](ShareDraft& d) { d.includeDevice = on; });
}

void ShareFlowModel::setIncludeExit(bool on) {
  if (!exitAllowed()) return;
  edit([&](ShareDraft& d) { d.includeExit = on; });
}

void ShareFlowModel::setDuration(ShareDuration duration) {
  edit([&](ShareDraft& d) { d.duration = duration; });
}

void ShareFlowModel::setDuration(int duration) {
  if (const auto d = shareDurationAt(duration)) setDuration(*d);
}

void ShareFlowModel::send() {
  runSend();
}

QCoro::Task<> ShareFlowModel::runSend() {
  if (!draft_ || !store_ || busy_.busy()) co_return;
  // Checked against the friends as they are now, since the list may have changed after the draft
  // was seeded.
  if (const auto error = draft_->validate(store_->friends())) {
    Feedback::instance()->showSnack(shareDraftErrorText(*error), true);
    co_return;
  }
  const auto request = draft_->toRequest();
  if (!request) co_return;
  const Liveness::Token alive = liveness_.token();
  // Worded before the wait, so the message names the friend this request went to even if the
  // recipient is changed meanwhile.
  const QString success = ShareTexts::of().shareSentTo(friendName());
  BusyState::Scope sending = busy_.begin(QStringLiteral("send"));
  // Named locals only: g++ 12 mishandles temporaries inside a co_await.
  QPointer<PruvelStore> store = store_;
  QPointer<QObject> context = this;
  // The lambda is no coroutine itself: it hands copies to postShares(), so the running task does
  // not depend on the lambda's captures staying alive.
  std::function<QCoro::Task<void>()> action = [store, body = *request]() {
    return postShares(store, body);
  };
  std::optional<QString> successText = success;
  QCoro::Task<bool> running = runAction(context, std::move(action), std::move(successText));
  const bool ok = co_await std::move(running);
  if (!alive) co_return;
  // The busy mark is released before the close request goes out. After a failure no close is
  // requested and the draft remains for another try.
  sending.end();
  if (ok) Q_EMIT closeRequested(QVariant());
}
