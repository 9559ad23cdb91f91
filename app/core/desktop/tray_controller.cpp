/*
 * Keeps the tray in step with the daemon and turns menu choices into daemon calls. A timer tick or
 * start() runs refresh(), which stores the answer in last_ and then calls push(); a change in the
 * app goes straight to push(), which reuses last_. A choice comes from the host through
 * onHostCall() and run() to command(), and apart from quit it ends in a new read so that the menu
 * shows the result. Members can change across a co_await, and the controller itself may be gone,
 * hence the QPointer checks after waits.
 */
#include "core/desktop/tray_controller.h"

#include <QDebug>
#include <QPointer>

#include "core/desktop/tray_menu.h"
#include "core/state/app_controller.h"
#include "l10n/app_localizations.h"

namespace {

// Rethrows the stored exception to get its type back. The pointer must not be null, as rethrowing
// a null one is undefined.
void logFailure(const char* what, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    qWarning().noquote() << "tray:" << what << "failed:" << e.what();
  } catch (...) {
    qWarning().noquote() << "tray:" << what << "failed";
  }
}

}  // namespace

TrayController::TrayController(AppController& app, std::function<void()> onSetup,
                               HostChannel& channel, std::chrono::milliseconds period,
                               QObject* parent)
    : QObject(parent), app_(app), onSetup_(std::move(onSetup)), channel_(channel) {
  timer_.setInterval(period);
  connect(&timer_, &QTimer::timeout, this, &TrayController::tick);
}

TrayController::~TrayController() = default;

void TrayController::start() {
  channel_.setCallHandler(this, [this](QString method, QVariant argument) {
    return onHostCall(std::move(method), std::move(argument));
  });
  appListener_ = connect(&app_, &AppController::changed, this, &TrayController::onAppChanged);
  timer_.start();
  detach(refresh(), "refresh");
  detach(applyHideOnClose(), "setHideOnClose");
}

void TrayController::dispose() {
  // Reads and commands already waiting are not cancelled here; they run on to their end.
  timer_.stop();
  disconnect(appListener_);
}

void TrayController::detach(QCoro::Task<> task, const char* what) {
  // The task becomes a parameter of the lambda, so it lives in the coroutine's frame until it
  // finishes. A capture would die with the lambda object at the end of this statement. The name is
  // kept as a bare pointer, so callers pass string literals.
  [](QCoro::Task<> running, const char* name) -> QCoro::Task<> {
    try {
      co_await running;
    } catch (...) {
      logFailure(name, std::current_exception());
    }
  }(std::move(task), what);
}

void TrayController::tick() {
  // The daemon can take seconds to answer; ticks meanwhile would only pile
  // up reads.
  if (readsWaiting_ > 0) return;
  detach(refresh(), "refresh");
}

void TrayController::onAppChanged() {
  detach(push(), "update");
  detach(applyHideOnClose(), "setHideOnClose");
}

QCoro::Task<> TrayController::refresh() {
  QPointer<TrayController> self = this;
  const quint64 read = ++readsStarted_;
  ++readsWaiting_;
  std::optional<DaemonStatus> status;
  try {
    status = co_await app_.daemon().status();
  } catch (...) {
    status.reset();
  }
  // If the controller was deleted during the wait, even the counter below no longer exists.
  if (!self) co_return;
  // Counted down before the age check, so that a dropped answer also lets the timer read again.
  --readsWaiting_;
  // With reads 1 and 2 under way and 2 answering first, readApplied_ is 2, and the late answer of
  // 1 is dropped because 1 < 2.
  if (read < readApplied_) co_return;
  readApplied_ = read;
  last_ = std::move(status);
  co_await push();
}

QVariantMap TrayController::updateArgument(const QString& localeCode,
                                           const std::optional<DaemonStatus>& status) {
  const AppLocalizations& l10n = lookupAppLocalizations(localeCode);
  return QVariantMap{
      {QStringLiteral("tooltip"), QStringLiteral("Marrowin · ") + trayStatusLine(l10n, status)},
      {QStringLiteral("connected"), status ? status->online : false},
      {QStringLiteral("rtl"), localeCode == QLatin1String("ar")},
      {QStringLiteral("items"), trayItemsToVariant(buildTrayMenu(l10n, status))},
  };
}

QCoro::Task<> TrayController::push() {
  // Where there is no tray, nothing shows the menu.
  if (!channel_.served()) co_return;
  QVariantMap update = updateArgument(app_.effectiveLocaleCode(), last_);
  // The host keeps what it was sent, so a read that changed nothing sends
  // nothing; one that did not reach the host is sent again next time.
  if (pushed_ && *pushed_ == update) co_return;
  QPointer<TrayController> self = this;
  // Recorded before the wait, so that a second push of the same map meanwhile returns early
  // instead of sending it twice.
  pushed_ = update;
  try {
    co_await channel_.invoke(QStringLiteral("update"), std::move(update));
  } catch (...) {
    if (self) pushed_.reset();
    // A host error ends here; any other goes on to the caller, which for a detached push is the
    // log.
    if (!HostChannel::isHostError(std::current_exception())) throw;
  }
}

QCoro::Task<> TrayController::applyHideOnClose() {
  return channel_.invokeQuietly(QStringLiteral("setHideOnClose"), app_.settings().keepInTray());
}

QCoro::Task<QVariant> TrayController::onHostCall(QString method, QVariant argument) {
  if (method == QLatin1String("menu")) {
    try {
      co_await run(argument.toString());
    } catch (...) {
      logFailure("menu command", std::current_exception());
      // The host hears of it as an error of its call.
      throw HostChannelError::platform(QStringLiteral("command_failed"),
                                       QStringLiteral("the tray command failed"));
    }
  }
  co_return QVariant();
}

QCoro::Task<> TrayController::run(QString id) {
  // A choice dropped here still gets a normal, empty answer from onHostCall().
  if (busy_) co_return;
  busy_ = true;
  QPointer<TrayController> self = this;
  // The command acts on the status it was chosen from, whatever a refresh
  // meanwhile brings.
  const std::optional<DaemonStatus> status = last_;

  if (id == QLatin1String("quit")) {
    // A daemon already stopped, or one this user may not control, is left as it is.
    if (status && status->wantsUp() && status->canControl()) {
      try {
        co_await app_.daemon().down();
      } catch (...) {
        // Quitting goes on: the user asked to leave.
      }
      if (!self) co_return;
    }
    try {
      co_await channel_.invokeQuietly(QStringLiteral("quit"));
    } catch (...) {
      if (self) busy_ = false;
      throw;
    }
    if (self) busy_ = false;
    co_return;
  }

  // C++ does not allow co_await in a catch block, so the failure is carried out of it in a flag
  // and the window is shown afterwards.
  bool failed = false;
  try {
    co_await command(id, status);
  } catch (...) {
    failed = true;
  }
  if (!self) co_return;
  if (failed) {
    try {
      co_await channel_.invokeQuietly(QStringLiteral("show"));
    } catch (...) {
      if (self) busy_ = false;
      throw;
    }
    if (!self) co_return;
  }
  // Cleared before the read, so that a slow daemon does not block the next choice.
  busy_ = false;
  co_await refresh();
}

QCoro::Task<> TrayController::command(QString id, std::optional<DaemonStatus> status) {
  QPointer<TrayController> self = this;
  if (id == QLatin1String("connect")) {
    if (status && status->server) co_await app_.daemon().up(*status->server);
  } else if (id == QLatin1String("disconnect")) {
    co_await app_.daemon().down();
  } else if (id == QLatin1String("unattended")) {
    if (status) co_await app_.daemon().setUnattended(!status->unattended);
  } else if (id == QLatin1String("setup")) {
    if (onSetup_) onSetup_();
    // The callback is outside code that may delete the controller, and channel_ is reached through
    // it.
    if (!self) co_return;
    co_await channel_.invokeQuietly(QStringLiteral("show"));
  } else if (id == QLatin1String("open")) {
    co_await channel_.invokeQuietly(QStringLiteral("show"));
  }
}
