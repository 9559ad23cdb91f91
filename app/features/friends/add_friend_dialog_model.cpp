#include "add_friend_dialog_model.h"

#include "features/common/run_detached.h"
#include "l10n/gen/friends_texts.h"
#include "ui/feedback.h"

QCoro::Task<> AddFriendDialogModel::submitTask(QString text) {
  if (busy_.busy()) co_return;
  const QString query = text.left(kMaxLength).trimmed();
  if (query.isEmpty()) {
    queryError_ = FriendsTexts::of().addFriendRequired();
    Q_EMIT changed();
    co_return;
  }
  if (!store_) co_return;
  queryError_.clear();
  errorText_.clear();
  BusyState::Scope sending = busy_.begin(QStringLiteral("send"));
  const Liveness::Token alive = liveness_.token();
  QString failure;
  try {
    auto call = store_->sendFriendRequest(query);
    const FriendRequest request = co_await std::move(call);
    if (!alive) co_return;
    const QString sent = FriendsTexts::of().addFriendSent(request.to().name());
    // The view may go with the dialog: nothing of this object is touched after.
    Q_EMIT closeRequested(QVariant());
    Feedback::instance()->showSnack(sent);
    co_return;
  } catch (...) {
    failure = describeError(std::current_exception());
  }
  if (!alive) co_return;
  errorText_ = failure;
  sending.end();
}

void AddFriendDialogModel::submit(const QString& text) {
  mw::common::runDetached(submitTask(text), "send a friend request");
}
