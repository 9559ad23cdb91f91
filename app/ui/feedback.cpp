/*
 * Holds the state of the one snack message and reports every change of it, and of the theme,
 * through a single signal. Showing a snack starts a timer that hides it again; detaching the host
 * or a reset takes it down early. runAction awaits an action and passes the outcome to settle,
 * which stays silent once the context object is gone.
 */
#include "ui/feedback.h"

#include <QJSEngine>
#include <QtGlobal>

#include <QQmlEngine>
#include <algorithm>

#include "l10n/app_language.h"
#include "l10n/gen/common_texts.h"
#include "l10n/gen/kit_texts.h"
#include "ui/describe_error.h"
#include "ui/mw_theme.h"
#include "ui/rich_message.h"
#include "ui/widgets/snack_style.h"

Feedback::Feedback(QObject* parent) : QObject(parent) {
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &Feedback::hideSnack);
  connect(MwTheme::instance(), &MwTheme::changed, this, &Feedback::changed);
}

Feedback* Feedback::instance() {
  // Has no parent and is not deleted, so the pointer stays valid until the process ends.
  static Feedback* feedback = new Feedback();
  return feedback;
}

Feedback* Feedback::create(QQmlEngine*, QJSEngine*) {
  Feedback* f = instance();
  // Keeps the QML engine from deleting an object that C++ callers go on using.
  QJSEngine::setObjectOwnership(f, QJSEngine::CppOwnership);
  return f;
}

QString Feedback::localeCode() const {
  return AppLanguage::instance()->code();
}

int Feedback::snackDurationMs() const {
  return mw::ui::snack::durationMs(snackError_);
}

QString Feedback::cancelLabel() const {
  return CommonTexts::of().cancel();
}

QString Feedback::retryLabel() const {
  return KitTexts::of().retry();
}

void Feedback::attachMessenger(QObject* host) {
  messenger_ = host;
  Q_EMIT changed();
}

void Feedback::detachMessenger(QObject* host) {
  // A host that leaves after another has attached must not take the newer one down.
  if (messenger_ != host) return;
  messenger_ = nullptr;
  hideTimer_.stop();
  snackShown_ = false;
  Q_EMIT changed();
}

void Feedback::reset() {
  if (messenger_) detachMessenger(messenger_);
  hideTimer_.stop();
  snackShown_ = false;
  snackText_.clear();
  snackError_ = false;
  Q_EMIT changed();
}

void Feedback::showSnack(const QString& text, bool error) {
  if (!hasMessenger()) return;
  // Goes up even for the same text, so a repeated message can be told from the one before.
  ++snackSerial_;
  snackShown_ = true;
  snackText_ = text;
  snackError_ = error;
  // Starting a running timer restarts it, so a snack that replaces another gets its full time.
  hideTimer_.start(mw::ui::snack::durationMs(error));
  Q_EMIT changed();
}

void Feedback::hideSnack() {
  hideTimer_.stop();
  if (!snackShown_) return;
  snackShown_ = false;
  Q_EMIT changed();
}

QString Feedback::describe(const QString& code, const QString& message) const {
  return describeErrorCode(code, message, localeCode());
}

QString Feedback::richMessage(const QString& text, const QColor& boldColor) const {
  // The leading :: is needed: without it the call would find this method and recurse without end.
  return ::richMessage(text, boldColor);
}

void Feedback::setSnackLift(double lift) {
  lift = std::max(0.0, lift);
  // qFuzzyCompare does not work against zero, so both sides are raised by 1: a lift of 0 against 0
  // compares 1 with 1.
  if (qFuzzyCompare(snackLift_ + 1, lift + 1)) return;
  snackLift_ = lift;
  Q_EMIT changed();
}

double Feedback::snackWidth(double windowWidth) const {
  return mw::ui::snack::width(windowWidth).value_or(-1);
}

void Feedback::settle(const QPointer<QObject>& context, bool ok, const QString& success,
                      const QString& failure) {
  if (context.isNull()) return;
  // An empty success text means success goes unannounced; a failure is shown regardless.
  if (ok && !success.isEmpty()) showSnack(success);
  if (!ok) showSnack(failure, true);
}

QString describeError(const std::exception_ptr& error) {
  return describeError(error, Feedback::instance()->localeCode());
}

// The parameters are taken by value, so the coroutine keeps its own copies alive across the
// co_await.
QCoro::Task<bool> runAction(QPointer<QObject> context, std::function<QCoro::Task<void>()> action,
                            std::optional<QString> success) {
  QString failure;
  try {
    co_await action();
    Feedback::instance()->settle(context, true, success.value_or(QString()), {});
    co_return true;
  } catch (...) {
    failure = describeError(std::current_exception());
  }
  Feedback::instance()->settle(context, false, {}, failure);
  co_return false;
}
