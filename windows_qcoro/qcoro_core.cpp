/*
 * Implements QCoro's awaitables for I/O devices, processes and timers on top of Qt signals. The
 * operation classes connect to signals when the coroutine suspends and resume it from a zero
 * timer, while the Task methods wait on a local SignalWait that joins several signals with a
 * timeout. The reading methods and the process waits build on this, and those that use the device
 * after a wait test mDevice again, as it may be gone by then.
 */
#include "signal_wait.h"

#include <qcoro/qcoroiodevice.h>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorotimer.h>

#include <QIODevice>
#include <QProcess>
#include <QTimer>

using namespace std::chrono_literals;
using mw::qcoro::SignalWait;

namespace QCoro::detail {

// --- I/O devices

QCoroIODevice::OperationBase::OperationBase(QIODevice* device) : mDevice(device) {}

// Disconnecting comes first, so that a second signal cannot resume the same handle again, which
// would be undefined behaviour. The zero timer lets the emitting device return from its signal
// before the coroutine goes on. A connection that was never made is harmless to disconnect.
void QCoroIODevice::OperationBase::finish(std::coroutine_handle<> awaitingCoroutine) {
  QObject::disconnect(mConn);
  QObject::disconnect(mCloseConn);
  QObject::disconnect(mFinishedConn);
  QTimer::singleShot(0, [awaitingCoroutine] { awaitingCoroutine.resume(); });
}

QCoroIODevice::ReadOperation::ReadOperation(QIODevice* device,
                                            std::function<QByteArray(QIODevice*)>&& resultCb)
    : OperationBase(device), mResultCb(std::move(resultCb)) {}

// Skips the suspension where a wait is pointless: no device, one that is closed or not readable,
// or data already buffered.
bool QCoroIODevice::ReadOperation::await_ready() const noexcept {
  return !mDevice || !mDevice->isOpen() || !mDevice->isReadable() || mDevice->bytesAvailable() > 0;
}

void QCoroIODevice::ReadOperation::await_suspend(
    std::coroutine_handle<> awaitingCoroutine) noexcept {
  mConn = QObject::connect(mDevice, &QIODevice::readyRead,
                           [this, awaitingCoroutine] { finish(awaitingCoroutine); });
  // Closing ends the wait too, or a device that closes without sending data would leave the
  // coroutine suspended.
  mCloseConn = QObject::connect(mDevice, &QIODevice::aboutToClose,
                                [this, awaitingCoroutine] { finish(awaitingCoroutine); });
}

QByteArray QCoroIODevice::ReadOperation::await_resume() {
  return mDevice ? mResultCb(mDevice) : QByteArray();
}

QCoroIODevice::ReadAllOperation::ReadAllOperation(QIODevice* device)
    : ReadOperation(device, [](QIODevice* d) { return d->readAll(); }) {}
QCoroIODevice::ReadAllOperation::ReadAllOperation(QIODevice& device) : ReadAllOperation(&device) {}

QCoroIODevice::QCoroIODevice(QIODevice* device) : mDevice(device) {}

// Waits only when nothing is buffered. The outcome of the wait is not looked at: after a timeout
// the read simply finds nothing and the result is empty.
Task<QByteArray> QCoroIODevice::readAll(std::chrono::milliseconds timeout) {
  if (mDevice && mDevice->bytesAvailable() == 0) co_await waitForReadyRead(timeout);
  co_return mDevice ? mDevice->readAll() : QByteArray();
}

Task<QByteArray> QCoroIODevice::read(qint64 maxSize, std::chrono::milliseconds timeout) {
  if (mDevice && mDevice->bytesAvailable() == 0) co_await waitForReadyRead(timeout);
  co_return mDevice ? mDevice->read(maxSize) : QByteArray();
}

// Waits for one arrival at most, not for a whole line. If only "ab" has come without a newline,
// "ab" is what is returned.
Task<QByteArray> QCoroIODevice::readLine(qint64 maxSize, std::chrono::milliseconds timeout) {
  if (mDevice && !mDevice->canReadLine()) co_await waitForReadyRead(timeout);
  co_return mDevice ? mDevice->readLine(maxSize) : QByteArray();
}

// The result is the number of bytes the device accepted, or -1 without a device or on an error.
// When some of them are still queued, it first waits for one bytesWritten or for the close.
Task<qint64> QCoroIODevice::write(const QByteArray& buffer) {
  if (!mDevice) co_return -1;
  const qint64 written = mDevice->write(buffer);
  if (written > 0 && mDevice->bytesToWrite() > 0) co_await waitForBytesWritten(-1ms);
  co_return written;
}

Task<bool> QCoroIODevice::waitForReadyRead(std::chrono::milliseconds timeout) {
  const auto ready = co_await waitForReadyReadImpl(timeout);
  // A missing device counts as not ready.
  co_return ready.value_or(false);
}

Task<bool> QCoroIODevice::waitForReadyRead(int timeout_msecs) {
  return waitForReadyRead(std::chrono::milliseconds(timeout_msecs));
}

Task<std::optional<qint64>> QCoroIODevice::waitForBytesWritten(std::chrono::milliseconds timeout) {
  co_return co_await waitForBytesWrittenImpl(timeout);
}

Task<std::optional<qint64>> QCoroIODevice::waitForBytesWritten(int timeout_msecs) {
  return waitForBytesWritten(std::chrono::milliseconds(timeout_msecs));
}

// Empty means there was no device to wait on, false that no data came, and true that there are
// bytes to read.
Task<std::optional<bool>> QCoroIODevice::waitForReadyReadImpl(std::chrono::milliseconds timeout) {
  if (!mDevice) co_return std::nullopt;
  SignalWait wait(timeout);
  wait.on(mDevice.data(), &QIODevice::readyRead).on(mDevice.data(), &QIODevice::aboutToClose);
  const bool signalled = co_await wait.done();
  // A close also counts as a signal, so the buffer decides whether data really came.
  co_return signalled&& mDevice && mDevice->bytesAvailable() > 0;
}

Task<std::optional<qint64>> QCoroIODevice::waitForBytesWrittenImpl(
    std::chrono::milliseconds timeout) {
  if (!mDevice) co_return std::nullopt;
  // The result is how far the queue shrank during the wait: 100 bytes before and 40 after give 60.
  const qint64 before = mDevice->bytesToWrite();
  SignalWait wait(timeout);
  wait.on(mDevice.data(), &QIODevice::bytesWritten).on(mDevice.data(), &QIODevice::aboutToClose);
  if (!co_await wait.done() || !mDevice) co_return std::nullopt;
  co_return before - mDevice->bytesToWrite();
}

// --- Processes

QCoroProcess::QCoroProcess(QProcess* process) : QCoroIODevice(process) {}

// Waits only while the process is starting. One that already runs gives true at once, and one that
// is not running gives false.
Task<bool> QCoroProcess::waitForStarted(std::chrono::milliseconds timeout) {
  auto* process = static_cast<QProcess*>(mDevice.data());
  if (process && process->state() == QProcess::Starting) {
    SignalWait wait(timeout);
    // The error and state signals are joined in so that a failed start ends the wait before the
    // timeout. Which signal came does not matter, since the state is read afterwards.
    wait.on(process, &QProcess::started)
        .on(process, &QProcess::errorOccurred)
        .on(process, &QProcess::stateChanged);
    co_await wait.done();
  }
  // mDevice is tested first because the plain pointer would dangle if the process was deleted
  // during the wait.
  co_return mDevice && process->state() == QProcess::Running;
}

Task<bool> QCoroProcess::waitForStarted(int timeout_msecs) {
  return waitForStarted(std::chrono::milliseconds(timeout_msecs));
}

// Needs a process that is starting or running; one that has already ended gives false without
// waiting.
Task<bool> QCoroProcess::waitForFinished(std::chrono::milliseconds timeout) {
  auto* process = static_cast<QProcess*>(mDevice.data());
  if (!process || process->state() == QProcess::NotRunning) co_return false;
  SignalWait wait(timeout);
  // Deleting the process ends the wait as well, since finished might then never come.
  wait.on(process, &QProcess::finished).on(process, &QProcess::destroyed);
  co_return co_await wait.done();
}

Task<bool> QCoroProcess::waitForFinished(int timeout_msecs) {
  return waitForFinished(std::chrono::milliseconds(timeout_msecs));
}

// Not a coroutine itself: the process is started during the call, and the task returned covers
// only the wait. A process must be set.
Task<bool> QCoroProcess::start(QIODevice::OpenMode mode, std::chrono::milliseconds timeout) {
  static_cast<QProcess*>(mDevice.data())->start(mode);
  return waitForStarted(timeout);
}

Task<bool> QCoroProcess::start(const QString& program, const QStringList& arguments,
                               QIODevice::OpenMode mode, std::chrono::milliseconds timeout) {
  static_cast<QProcess*>(mDevice.data())->start(program, arguments, mode);
  return waitForStarted(timeout);
}

// --- Timers

QCoroTimer::WaitForTimeoutOperation::WaitForTimeoutOperation(QTimer* timer) : mTimer(timer) {}
QCoroTimer::WaitForTimeoutOperation::WaitForTimeoutOperation(QTimer& timer)
    : WaitForTimeoutOperation(&timer) {}

// An inactive timer would not fire, so the coroutine goes on at once.
bool QCoroTimer::WaitForTimeoutOperation::await_ready() const noexcept {
  return !mTimer || !mTimer->isActive();
}

void QCoroTimer::WaitForTimeoutOperation::await_suspend(std::coroutine_handle<> awaitingCoroutine) {
  mConn = QObject::connect(mTimer, &QTimer::timeout, [this, awaitingCoroutine] {
    // A repeating timer fires again, so the connection is dropped at the first timeout to resume
    // the coroutine just once.
    QObject::disconnect(mConn);
    QTimer::singleShot(0, [awaitingCoroutine] { awaitingCoroutine.resume(); });
  });
}

void QCoroTimer::WaitForTimeoutOperation::await_resume() const {}

QCoroTimer::QCoroTimer(QTimer* timer) : mTimer(timer) {}

Task<void> QCoroTimer::waitForTimeout() const {
  if (mTimer && mTimer->isActive()) co_await WaitForTimeoutOperation(mTimer);
}

}  // namespace QCoro::detail
