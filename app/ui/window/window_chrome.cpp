/*
 * Mirrors the host window's state for the title bar and forwards its commands over the channel.
 * attach() registers for host calls, then asks for the first state; later "state" calls go through
 * the same apply(). Commands are sent without waiting for a result, and the maximized and active
 * flags change when the host reports them, not when a command is sent.
 */
#include "window_chrome.h"

#include <QDebug>
#include <QPointer>

namespace {

// Runs a chrome task to its end; what it lets through is logged, since a
// caption click or the root's start-up has no caller to hand it to.
void runLogged(QCoro::Task<> task, QString what) {
  // The task and name are parameters, not captures: a coroutine moves its parameters into its own
  // frame, while captures would die with this temporary lambda at the first suspension.
  [](QCoro::Task<> running, QString name) -> QCoro::Task<> {
    try {
      co_await running;
    } catch (const std::exception& e) {
      qWarning().noquote() << "window chrome:" << name << "failed:" << e.what();
    } catch (...) {
      qWarning().noquote() << "window chrome:" << name << "failed";
    }
  }(std::move(task), std::move(what));
}

}  // namespace

WindowChrome::WindowChrome(HostChannel& channel, QObject* parent)
    : QObject(parent), channel_(channel) {}

QCoro::Task<> WindowChrome::attach() {
  // Registered before the request goes out, so a state the host sends while attach() is waiting
  // still arrives.
  channel_.setCallHandler(this, [this](QString method, QVariant argument) {
    return onHostCall(std::move(method), std::move(argument));
  });
  QPointer<WindowChrome> self = this;
  bool answered = false;
  QVariant answer;
  try {
    answer = co_await channel_.invoke(QStringLiteral("attach"));
    answered = true;
  } catch (...) {
    // A host error just means not attached; other exceptions go on to the awaiting caller, which
    // is runLogged() when startAttach() began this.
    if (!HostChannel::isHostError(std::current_exception())) throw;
  }
  // The object may have been destroyed during the wait, so no member may be touched before this
  // check.
  if (!self) co_return;
  if (answered) {
    apply(answer);
    attached_ = true;
  } else {
    attached_ = false;
  }
  Q_EMIT changed();
}

void WindowChrome::startAttach() {
  runLogged(attach(), QStringLiteral("attach"));
}

void WindowChrome::apply(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return;
  const QVariantMap map = value.toMap();
  const QVariant maximized = map.value(QStringLiteral("maximized"));
  const QVariant active = map.value(QStringLiteral("active"));
  maximized_ = maximized.typeId() == QMetaType::Bool && maximized.toBool();
  // Absent or non-boolean values fall back to not maximized and active, so an empty map gives a
  // normal, active window.
  active_ = !(active.typeId() == QMetaType::Bool && !active.toBool());
  Q_EMIT changed();
}

QCoro::Task<QVariant> WindowChrome::onHostCall(QString method, QVariant argument) {
  if (method == QLatin1String("state")) apply(argument);
  co_return QVariant();
}

QCoro::Task<> WindowChrome::call(QString method, QVariant argument) {
  return channel_.invokeQuietly(std::move(method), std::move(argument));
}

void WindowChrome::send(const QString& method, QVariant argument) {
  runLogged(call(method, std::move(argument)), method);
}

void WindowChrome::minimize() {
  send(QStringLiteral("minimize"));
}
void WindowChrome::toggleMaximize() {
  send(QStringLiteral("toggleMaximize"));
}
void WindowChrome::close() {
  send(QStringLiteral("close"));
}
void WindowChrome::systemMenu() {
  send(QStringLiteral("systemMenu"));
}
void WindowChrome::startDrag() {
  send(QStringLiteral("startDrag"));
}
void WindowChrome::startResize(const QString& edge) {
  send(QStringLiteral("startResize"), edge);
}
