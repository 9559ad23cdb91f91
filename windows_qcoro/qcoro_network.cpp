/*
 * Lets coroutines wait on a network reply, either by awaiting its end directly or through waits
 * with a timeout. The direct wait connects its own handlers, while the timed ones give their
 * signals to SignalWait. Both kinds check first for a missing or finished reply and then don't
 * suspend.
 */
#include "signal_wait.h"

#include <qcoro/qcoronetworkreply.h>

#include <QNetworkReply>
#include <QTimer>

using mw::qcoro::SignalWait;

namespace QCoro::detail {

QCoroNetworkReply::WaitForFinishedOperation::WaitForFinishedOperation(QPointer<QNetworkReply> reply)
    : mReply(std::move(reply)) {}

bool QCoroNetworkReply::WaitForFinishedOperation::await_ready() const noexcept {
  return !mReply || mReply->isFinished();
}

void QCoroNetworkReply::WaitForFinishedOperation::await_suspend(
    std::coroutine_handle<> awaitingCoroutine) {
  // One resumption, whichever comes first: the reply finishing or its end.
  auto resumed = std::make_shared<bool>(false);
  auto resume = [resumed, awaitingCoroutine] {
    // Finished and destroyed can both fire before the posted resume runs; the shared flag stops a
    // second resume of the same handle.
    if (std::exchange(*resumed, true)) return;
    QTimer::singleShot(0, [awaitingCoroutine] { awaitingCoroutine.resume(); });
  };
  QObject::connect(mReply, &QNetworkReply::finished, mReply, resume, Qt::SingleShotConnection);
  QObject::connect(mReply, &QObject::destroyed, mReply, resume, Qt::SingleShotConnection);
}

QNetworkReply* QCoroNetworkReply::WaitForFinishedOperation::await_resume() const noexcept {
  // Null if the reply was destroyed during the wait.
  return mReply.data();
}

Task<bool> QCoroNetworkReply::waitForFinished(std::chrono::milliseconds timeout) {
  auto* reply = static_cast<QNetworkReply*>(mDevice.data());
  if (!reply) co_return false;
  // Finished won't fire again, so a timeout of -1 would wait forever.
  if (reply->isFinished()) co_return true;
  SignalWait wait(timeout);
  wait.on(reply, &QNetworkReply::finished);
  co_return co_await wait.done();
}

Task<std::optional<bool>> QCoroNetworkReply::waitForReadyReadImpl(
    std::chrono::milliseconds timeout) {
  auto* reply = static_cast<QNetworkReply*>(mDevice.data());
  if (!reply || reply->isFinished()) co_return false;
  SignalWait wait(timeout);
  wait.on(reply, &QIODevice::readyRead).on(reply, &QNetworkReply::finished);
  const bool signalled = co_await wait.done();
  // Test mDevice first, as reply dangles once destroyed. Finishing with 0 bytes left gives false.
  co_return signalled&& mDevice && reply->bytesAvailable() > 0;
}

Task<std::optional<qint64>> QCoroNetworkReply::waitForBytesWrittenImpl(std::chrono::milliseconds) {
  // A reply is read only: nothing is ever written to it.
  co_return std::nullopt;
}

}  // namespace QCoro::detail
