/*
 * Passes calls between the app and its host by looking up the handler that the opposite side
 * registered. invoke reads the host's side and callApp the app's, and both end in deliver, which
 * fails when that side is unset or its owner is gone.
 */
#include "core/desktop/host_channel.h"

#include <QHash>

HostChannelError::HostChannelError(Kind kind, QString code, QString message)
    : kind_(kind), code_(std::move(code)), message_(std::move(message)) {
  // Built once here because what() hands out a pointer into this string and may not throw.
  what_ = (code_ + QStringLiteral(": ") + message_).toStdString();
}

HostChannelError HostChannelError::noHandler(const QString& channel, const QString& method) {
  return HostChannelError(Kind::noHandler, QStringLiteral("no_handler"),
                          QStringLiteral("no handler for %1 on channel %2").arg(method, channel));
}

HostChannelError HostChannelError::platform(QString code, QString message) {
  return HostChannelError(Kind::platform, std::move(code), std::move(message));
}

HostChannel::HostChannel(QString name) : name_(std::move(name)) {}

HostChannel& HostChannel::named(const QString& name) {
  // Leaked on purpose: hosts and views may still hold a channel while the
  // process ends, after static destructors would have run.
  static auto* const channels = new QHash<QString, HostChannel*>;
  // A new name gets a null entry, and the reference writes the created channel straight into the
  // table.
  HostChannel*& channel = (*channels)[name];
  if (channel == nullptr) channel = new HostChannel(name);
  return *channel;
}

// Takes the side by value, so the running coroutine keeps its own copy of the handler even if
// serve or setCallHandler replaces it meanwhile. The missing-handler exception is thrown inside
// the coroutine, so it surfaces when the task is awaited.
QCoro::Task<QVariant> HostChannel::deliver(Side side, QString channel, QString method,
                                           QVariant argument) {
  if (side.owner.isNull() || !side.handler) throw HostChannelError::noHandler(channel, method);
  co_return co_await side.handler(std::move(method), std::move(argument));
}

QCoro::Task<QVariant> HostChannel::invoke(QString method, QVariant argument) {
  return deliver(host_, name_, std::move(method), std::move(argument));
}

QCoro::Task<> HostChannel::invokeQuietly(QString method, QVariant argument) {
  try {
    co_await invoke(std::move(method), std::move(argument));
  } catch (...) {
    // isHostError rethrows and catches the exception internally; by the time it returns, the one
    // caught here is current again, so the bare throw passes it on unchanged.
    if (!isHostError(std::current_exception())) throw;
  }
}

void HostChannel::setCallHandler(QObject* owner, Handler handler) {
  app_ = Side{owner, std::move(handler)};
}

void HostChannel::serve(QObject* owner, Handler handler) {
  host_ = Side{owner, std::move(handler)};
}

QCoro::Task<QVariant> HostChannel::callApp(QString method, QVariant argument) {
  return deliver(app_, name_, std::move(method), std::move(argument));
}

bool HostChannel::isHostError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HostChannelError&) {
    return true;
  } catch (...) {
    return false;
  }
}
