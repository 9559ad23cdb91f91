/*
 * Keeps the sign-in form's text, messages and mode, and runs its requests through an AppController
 * as detached coroutines. An action such as submit() first makes sure that no request of its kind
 * is running and that the input passes, then starts a coroutine that holds a BusyState scope while
 * it waits and turns an exception into a message. Apart from the mode rows, the properties share
 * the one signal changed(), and many getters work out their text on demand from info_, the fields
 * and the current language. After waiting, a coroutine must test its liveness token before it
 * writes to the model, which may be gone by then.
 */
#include "login_screen_model.h"

#include "core/data/server_url.h"
#include "features/auth/login_validation.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/auth_texts.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/errors_texts.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

using namespace mw::auth;

LoginScreenModel::LoginScreenModel(QObject* parent)
    : QObject(parent), modes_(new KeyedListModel({"value", "label"}, this)) {
  // Labels computed in getters need only changed() to be read again, but the mode rows hold copies
  // of their texts and have to be rebuilt first.
  connect(AppLanguage::instance(), &AppLanguage::changed, this, [this] {
    refreshModes();
    Q_EMIT changed();
  });
  refreshModes();
}

void LoginScreenModel::refreshModes() {
  const AuthTexts& t = AuthTexts::of();
  modes_->setRows(
      {modes_->row(QStringLiteral("signIn"), {{"value", false}, {"label", t.loginSignIn()}}),
       modes_->row(QStringLiteral("create"),
                   {{"value", true}, {"label", t.loginCreateAccount()}})});
}

LoginScreenModel::~LoginScreenModel() {
  // Marks the tokens held by suspended coroutines as ended, so that a late answer does not write
  // into a destroyed model.
  liveness_.end();
}

void LoginScreenModel::setController(AppController* controller) {
  if (controller_ == controller) return;
  // Drops the old controller's link, so that only the current one makes the page refresh.
  disconnect(controllerChanged_);
  controller_ = controller;
  if (controller) {
    controllerChanged_ =
        connect(controller, &AppController::changed, this, &LoginScreenModel::changed);
    // Only the first controller fills the field, and not if setServer() has already run, so typed
    // text is not overwritten.
    if (!serverSeeded_) {
      serverSeeded_ = true;
      server_ = controller->signInServer();
    }
  }
  Q_EMIT changed();
}

void LoginScreenModel::setServer(const QString& text) {
  serverSeeded_ = true;
  setField(server_, text);
}

void LoginScreenModel::setField(QString& field, const QString& text) {
  // Writing the same text back emits nothing, which stops the page and the model from triggering
  // each other in a loop.
  if (field == text) return;
  field = text;
  Q_EMIT changed();
}

QString LoginScreenModel::errorText() const {
  // A failure stored by this form takes precedence over the controller's notice of an ended
  // session.
  if (!errorText_.isEmpty()) return errorText_;
  // Said until the next attempt, which the controller marks.
  if (controller_ && controller_->sessionEnded()) return ErrorsTexts::of().errUnauthorized();
  return QString();
}

QString LoginScreenModel::serverLine() const {
  if (info_) {
    return info_->name() + QLatin1Char(' ') + mw::ui::ltr(info_->version()) +
           AuthTexts::of().loginRegistration() + info_->registration();
  }
  return checkError_;
}

QString LoginScreenModel::serverHelper() const {
  return isInsecureRemote(server_) ? AuthTexts::of().loginInsecure() : QString();
}

QString LoginScreenModel::codeLabel() const {
  const AuthTexts& t = AuthTexts::of();
  // Setup comes before the invite rule. Before a successful check info_ is empty and the code is
  // labelled as optional, in line with codeRequired() being false.
  if (info_ && info_->setupRequired()) return t.loginSetupCode();
  if (info_ && info_->registration() == QLatin1String("invite")) return t.loginInviteCode();
  return t.loginInviteCodeOptional();
}

QString LoginScreenModel::codeHelper() const {
  return info_ && info_->setupRequired() ? AuthTexts::of().loginSetupHelper() : QString();
}

bool LoginScreenModel::codeRequired() const {
  return info_ && (info_->setupRequired() || info_->registration() == QLatin1String("invite"));
}

QString LoginScreenModel::googleLabel() const {
  return isBusy(QStringLiteral("google")) ? CommonViewsTexts::of().googleFinishInBrowser()
                                          : AuthTexts::of().loginContinueGoogle();
}

QString LoginScreenModel::mainLabel() const {
  return create_ ? AuthTexts::of().loginCreateAccount() : AuthTexts::of().loginSignIn();
}

QString LoginScreenModel::localeCode() const {
  return controller_ ? controller_->effectiveLocaleCode() : QStringLiteral("en");
}

void LoginScreenModel::setCreateMode(bool create) {
  create_ = create;
  errorText_.clear();
  Q_EMIT changed();
  // The server's answer decides whether a code is needed. A failed check leaves info_ empty, so a
  // later switch to create mode asks again.
  if (create && !info_ && !check_.busy()) check();
}

void LoginScreenModel::check() {
  if (check_.busy() || !controller_) return;
  const QString message = validateServerUrl(server_);
  if (!message.isEmpty()) {
    serverError_ = message;
    Q_EMIT changed();
    return;
  }
  // A good address ends the last one's error, which would hide the line
  // and the plain-http warning.
  serverError_.clear();
  info_.reset();
  checkError_.clear();
  // The address is passed by value, so typing during the check does not alter the request.
  mw::common::runDetached(runCheck(server_), "server check");
}

QCoro::Task<> LoginScreenModel::runCheck(QString server) {
  const BusyState::Scope checking = check_.begin(QStringLiteral("check"));
  const Liveness::Token alive = liveness_.token();
  QPointer<AppController> controller = controller_;
  try {
    // Thrown inside the try block so that a missing controller ends in the same message path as a
    // failed request.
    if (!controller) throw std::runtime_error("no controller");
    ServerInfo info = co_await controller->checkServer(server);
    if (alive) info_ = std::move(info);
  } catch (...) {
    if (alive) checkError_ = describeError(std::current_exception());
  }
}

// Every validator for the current mode runs before the result is formed, so all messages appear
// together. Messages of the other mode are cleared, because one left on a hidden field would keep
// the form from ever passing.
bool LoginScreenModel::validate() {
  serverError_ = validateServerUrl(server_);
  if (create_) {
    loginError_.clear();
    usernameError_ = validateRequired(username_);
    emailError_ = validateEmail(email_);
    codeError_ = codeRequired() ? validateRequired(code_) : QString();
  } else {
    loginError_ = validateRequired(login_);
    usernameError_.clear();
    emailError_.clear();
    codeError_.clear();
  }
  passwordError_ = validatePassword(password_, create_);
  Q_EMIT changed();
  return serverError_.isEmpty() && loginError_.isEmpty() && usernameError_.isEmpty() &&
         emailError_.isEmpty() && codeError_.isEmpty() && passwordError_.isEmpty();
}

void LoginScreenModel::submit() {
  // The keyboard's done key reaches here too: one request at a time.
  if (request_.busy() || !controller_) return;
  if (!validate()) return;
  errorText_.clear();
  mw::common::runDetached(runSubmit(), "sign-in");
}

QCoro::Task<> LoginScreenModel::runSubmit() {
  const BusyState::Scope submitting = request_.begin(QStringLiteral("submit"));
  const Liveness::Token alive = liveness_.token();
  QPointer<AppController> controller = controller_;
  try {
    if (!controller) throw std::runtime_error("no controller");
    if (create_) {
      // All six arguments are strings, so a swapped pair would still compile; the order must
      // follow registerAccount's parameters.
      co_await controller->registerAccount(displayName_, email_, code_, password_, server_,
                                           username_);
    } else {
      co_await controller->signIn(login_, password_, server_);
    }
  } catch (...) {
    // Only failure is recorded here; after a success the page learns of the new session through
    // the controller's changed signal.
    if (alive) errorText_ = describeError(std::current_exception());
  }
}

void LoginScreenModel::google() {
  if (request_.busy() || !controller_) return;
  // Only the address matters for this request. When it is bad, validate() is run for its side
  // effect of showing the message, and it fills in those of the other fields too.
  if (!validateServerUrl(server_).isEmpty()) {
    validate();
    return;
  }
  errorText_.clear();
  mw::common::runDetached(runGoogle(), "Google sign-in");
}

QCoro::Task<> LoginScreenModel::runGoogle() {
  const BusyState::Scope signingIn = request_.begin(QStringLiteral("google"));
  const Liveness::Token alive = liveness_.token();
  QPointer<AppController> controller = controller_;
  try {
    if (!controller) throw std::runtime_error("no controller");
    std::optional<QString> invite;
    // Sign-in mode sends no invite at all, while create mode sends the code field even when it is
    // empty.
    if (create_) invite = code_;
    co_await controller->signInWithGoogle(invite, server_);
  } catch (...) {
    if (alive) errorText_ = describeError(std::current_exception());
  }
}

void LoginScreenModel::cancelGoogle() {
  // This only asks the controller to stop; the busy scope belongs to runGoogle() and lasts until
  // its wait ends.
  if (isBusy(QStringLiteral("google")) && controller_) controller_->cancelGoogleSignIn();
}

void LoginScreenModel::chooseLanguage(const QString& code) {
  if (controller_) controller_->chooseLocale(code);
}
