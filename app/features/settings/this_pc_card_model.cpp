/*
 * Shows the state of the local daemon and runs actions on it. The first controller starts a status
 * read, a start-up read and the poll timer; each status read ends by storing its result and
 * emitting changed(), from which the page asks the getters again. An action passes its guard, then
 * run() and runTask(), which hold the busy state, carry it out and ask for a fresh status.
 * Coroutines check a liveness token or a QPointer after a wait, since the card may be gone by
 * then.
 */
#include "this_pc_card_model.h"

#include "core/desktop/tray_menu.h"
#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/settings_texts.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

namespace {

// The card's actions as plain coroutines: a lambda that is itself a
// coroutine is not used for them (its captures and by-value parameters are
// not reliably kept alive by the compiler this builds with).
QCoro::Task<> thisPcInstall(QPointer<AppController> c) {
  // The pointer is tested when the task runs, not when it was made, so a controller that has gone
  // in between turns the action into nothing.
  if (c) co_await c->daemon().installService();
}
QCoro::Task<> thisPcUninstall(QPointer<AppController> c) {
  if (c) co_await c->daemon().uninstallService();
}
QCoro::Task<> thisPcConnect(QPointer<AppController> c) {
  if (c) co_await c->connectThisPc();
}
QCoro::Task<> thisPcUp(QPointer<AppController> c, QString server) {
  if (c) co_await c->daemon().up(server);
}
QCoro::Task<> thisPcDown(QPointer<AppController> c) {
  if (c) co_await c->daemon().down();
}
QCoro::Task<> thisPcUnattended(QPointer<AppController> c, bool on) {
  if (c) co_await c->daemon().setUnattended(on);
}
// The question is part of the action, so the busy state covers it. A card or controller that
// vanished while it was open cancels the removal even if the answer was yes.
QCoro::Task<> thisPcRemove(QPointer<AppController> c, QPointer<QObject> card, QString title,
                           QString message) {
  const bool confirmed = co_await mw::common::confirm(title, message, title);
  if (!confirmed || !card || !c) co_return;
  co_await c->removeThisPc();
}

}  // namespace

// The timer is only set up here; it starts with the first controller, as there is no daemon to ask
// before that.
ThisPcCardModel::ThisPcCardModel(QObject* parent) : StorePageModel(parent) {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &ThisPcCardModel::poll);
}

ThisPcCardModel::~ThisPcCardModel() {
  liveness_.end();
}

void ThisPcCardModel::setController(AppController* controller) {
  if (controller_ == controller) return;
  disconnect(controllerChanged_);
  controller_ = controller;
  if (controller) {
    controllerChanged_ =
        connect(controller, &AppController::changed, this, &ThisPcCardModel::changed);
  }
  Q_EMIT changed();
  // Runs once in the card's life. A later controller starts nothing here; the running poll picks
  // it up at its next tick, since each read looks up the daemon anew.
  if (controller && !started_) {
    started_ = true;
    refresh();
    mw::common::runDetached(loadStartup(), "start-up entry read");
    timer_.start();
  }
}

bool ThisPcCardModel::managedByInstaller() const {
  return controller_ && controller_->daemon().managedByInstaller();
}

QString ThisPcCardModel::statusLine() const {
  return trayStatusLine(AppLanguage::texts(), status_);
}

// Needs a registered daemon that reports an owner; otherwise the line is empty.
QString ThisPcCardModel::ownerLine() const {
  if (!status_ || !status_->registered() || !status_->owner) return {};
  return SettingsTexts::of().thisPcConnectedBy() + mw::ui::ltr(status_->shownOwner());
}

// A registered daemon that names no server counts as another server, even without a store: both
// sides would then compare as empty strings and look equal, so the missing server is tested
// separately.
bool ThisPcCardModel::showOtherServer() const {
  if (!status_ || !status_->registered()) return false;
  const QString session = store_ ? store_->repository().serverLabel() : QString();
  return status_->server.value_or(QString()) != session || !status_->server;
}

QString ThisPcCardModel::otherServerLine() const {
  if (!showOtherServer()) return {};
  return SettingsTexts::of().thisPcOtherServer() + mw::ui::ltr(status_->shownServer());
}

// No status gives no key, an unregistered daemon "connect", and a registered one the opposite of
// what it currently wants. mainLabel(), mainEnabled() and pressMain() all decide by this key.
QString ThisPcCardModel::mainKey() const {
  if (!status_) return {};
  if (!status_->registered()) return QStringLiteral("connect");
  return status_->wantsUp() ? QStringLiteral("down") : QStringLiteral("up");
}

QString ThisPcCardModel::mainLabel() const {
  const QString key = mainKey();
  const SettingsTexts& t = SettingsTexts::of();
  if (key == QLatin1String("down")) return t.thisPcDisconnect();
  if (key == QLatin1String("up")) return t.thisPcConnect();
  if (key == QLatin1String("connect")) return t.thisPcConnectThisPc();
  return {};
}

// "connect" is allowed before canControl() is asked, so an unregistered daemon needs only an idle
// card. A non-empty key implies a status, which makes the dereferences below valid.
bool ThisPcCardModel::mainEnabled() const {
  const QString key = mainKey();
  if (!idle() || key.isEmpty()) return false;
  if (key == QLatin1String("connect")) return true;
  if (!status_->canControl()) return false;
  // The daemon refuses an "up" without a server as malformed.
  if (key == QLatin1String("up")) return status_->server.has_value() && !status_->server->isEmpty();
  return true;
}

void ThisPcCardModel::poll() {
  if (reading_) return;
  startRead();
}

// Several requests during one read collapse into a single further read, because only a flag is
// kept.
void ThisPcCardModel::refresh() {
  if (reading_) {
    readAgain_ = true;
    return;
  }
  startRead();
}

void ThisPcCardModel::startRead() {
  if (!controller_) return;
  // Set before the coroutine starts: without a daemon read() finishes at once and clears the flag,
  // and setting it afterwards would block every later read.
  reading_ = true;
  mw::common::runDetached(read(), "daemon status read");
}

QCoro::Task<> ThisPcCardModel::read() {
  const Liveness::Token alive = liveness_.token();
  std::optional<DaemonStatus> status;
  try {
    if (DaemonClient* d = daemon()) status = co_await d->status();
  } catch (...) {
    // A refusing daemon counts as none.
    status.reset();
  }
  // reading_ is cleared on every path on which the card still exists, the failing one included, or
  // polling would stop for good.
  if (!alive) co_return;
  reading_ = false;
  if (readAgain_) {
    // A newer read was asked for while this one ran: that one decides.
    readAgain_ = false;
    startRead();
    co_return;
  }
  // The poll reads every few seconds and the answer rarely moves: an
  // unchanged one must not re-evaluate the whole card.
  if (loaded_ && status == status_) co_return;
  status_ = std::move(status);
  loaded_ = true;
  Q_EMIT changed();
}

// A missing daemon or a failed read counts as off.
QCoro::Task<> ThisPcCardModel::loadStartup() {
  const Liveness::Token alive = liveness_.token();
  bool on = false;
  try {
    if (DaemonClient* d = daemon()) on = co_await d->launchAtSignIn();
  } catch (...) {
    on = false;
  }
  if (!alive) co_return;
  startup_ = on;
  Q_EMIT changed();
}

// The guard shared by all actions: while one is running, another is dropped, not queued.
void ThisPcCardModel::run(const QString& key, std::function<QCoro::Task<>()> action) {
  if (!idle() || !controller_) return;
  mw::common::runDetached(runTask(key, std::move(action)), "this PC action");
}

QCoro::Task<> ThisPcCardModel::runTask(QString key, std::function<QCoro::Task<>()> action) {
  BusyState::Scope running = busy_.begin(std::move(key));
  const Liveness::Token alive = liveness_.token();
  co_await runAction(QPointer<QObject>(this), std::move(action));
  if (!alive) co_return;
  // Ended by hand before the refresh, so the card is idle again without waiting for the status
  // read.
  running.end();
  refresh();
}

void ThisPcCardModel::install() {
  if (!showInstall()) return;
  QPointer<AppController> c = controller_;
  run(QStringLiteral("install"), [c] { return thisPcInstall(c); });
}

// mainEnabled() has already made sure that "up" comes with a server, so the optional can be
// dereferenced below. The server is copied, as a later read may replace status_.
void ThisPcCardModel::pressMain() {
  if (!mainEnabled()) return;
  const QString key = mainKey();
  QPointer<AppController> c = controller_;
  if (key == QLatin1String("connect")) {
    run(key, [c] { return thisPcConnect(c); });
  } else if (key == QLatin1String("up")) {
    const QString server = *status_->server;
    run(key, [c, server] { return thisPcUp(c, server); });
  } else {
    run(key, [c] { return thisPcDown(c); });
  }
}

// The texts are put together before the action starts, so the question names the device as it was
// when the button was pressed.
void ThisPcCardModel::remove() {
  if (!removeEnabled()) return;
  const SettingsTexts& t = SettingsTexts::of();
  const QString message = t.thisPcRemoveMessageStart() + mw::ui::ltr(status_->shownDeviceName()) +
                          t.thisPcRemoveMessageEnd();
  const QString title = t.thisPcRemove();
  QPointer<AppController> c = controller_;
  QPointer<QObject> self = this;
  run(QStringLiteral("remove"),
      [c, self, title, message] { return thisPcRemove(c, self, title, message); });
}

void ThisPcCardModel::changeUnattended(bool on) {
  if (!unattendedEnabled()) return;
  QPointer<AppController> c = controller_;
  run(QStringLiteral("unattended"), [c, on] { return thisPcUnattended(c, on); });
}

void ThisPcCardModel::changeStartup(bool on) {
  if (!idle() || !controller_) return;
  QPointer<ThisPcCardModel> self = this;
  run(QStringLiteral("startup"), [self, on] { return changeStartupTask(self, on); });
}

// Static, with the card passed as a guarded pointer, because the card may go while the daemon
// writes the entry. The entry is then read back, so the switch shows what the daemon reports and
// not what was asked for.
QCoro::Task<> ThisPcCardModel::changeStartupTask(QPointer<ThisPcCardModel> self, bool on) {
  if (!self || !self->controller_) co_return;
  co_await self->controller_->daemon().setLaunchAtSignIn(on);
  if (self) co_await self->loadStartup();
}

QString ThisPcCardModel::keepInTraySubtitle() const {
  const SettingsTexts& t = SettingsTexts::of();
  return keepInTrayAvailable() ? t.thisPcKeepInTraySub() : t.thisPcKeepInTrayNone();
}

// keepInTrayAvailable() is false without a controller, so it also guards the dereference.
void ThisPcCardModel::changeKeepInTray(bool keep) {
  if (keepInTrayAvailable()) controller_->setKeepInTray(keep);
}

void ThisPcCardModel::uninstall() {
  if (!idle() || !uninstallShown()) return;
  mw::common::runDetached(askAndUninstall(), "service removal");
}

// The busy state begins only after the answer. run() checks for idleness again, so if another
// action started while the question was open, the removal is dropped.
QCoro::Task<> ThisPcCardModel::askAndUninstall() {
  const Liveness::Token alive = liveness_.token();
  const SettingsTexts& t = SettingsTexts::of();
  const bool confirmed = co_await mw::common::confirm(
      t.thisPcUninstall(), t.thisPcUninstallMessage(), t.thisPcUninstall());
  if (!confirmed || !alive) co_return;
  QPointer<AppController> c = controller_;
  run(QStringLiteral("uninstall"), [c] { return thisPcUninstall(c); });
}
