#include "core/state/app_controller.h"

#include <QDebug>
#include <QMetaObject>

#include <qcoro/qcorotimer.h>

#include <exception>
#include <typeinfo>
#include <utility>

#include "core/auth/loopback_google_browser.h"
#include "core/data/api_exception.h"
#include "core/data/api_repository.h"
#include "core/data/server_url.h"
#include "core/local/daemon/windows_daemon_client.h"
#include "core/local/mock_local_node.h"
#include "core/models/auth_key.h"
#include "core/models/auth_result.h"
#include "core/models/user.h"
#include "core/navigation/navigator.h"
#include "core/state/secure_token_store.h"
#include "l10n/app_localizations.h"
#include "l10n/language_code.h"

namespace {

// The type of an error, never its text: texts may carry what a server or
// the secure store said.
const char* errorType(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    return "ApiException";
  } catch (const std::exception& e) {
    return typeid(e).name();
  } catch (...) {
    return "unknown error";
  }
}

// The key a server address is known by (`SessionRepository::serverLabel`);
// none when it does not parse.
std::optional<QString> serverKeyOf(const QString& url) {
  try {
    return QString::fromUtf8(normalizeServerUrl(url).toEncoded());
  } catch (const ServerUrlError&) {
    return std::nullopt;
  }
}

void fillDefaults(AppController::Seams& seams) {
  if (!seams.repositories) {
    seams.repositories = [](const QString& url, std::optional<QString> token) {
      return std::make_shared<ApiRepository>(url, std::move(token));
    };
  }
  if (!seams.tokens) seams.tokens = std::make_shared<SecureTokenStore>();
  if (!seams.googleBrowser) seams.googleBrowser = createGoogleBrowser();
  if (!seams.daemon) seams.daemon = createDaemonClient();
  if (!seams.localNodes) {
    seams.localNodes = []() -> std::unique_ptr<LocalNode> {
      return std::make_unique<MockLocalNode>();
    };
  }
  if (!seams.delay) {
    seams.delay = [](std::chrono::milliseconds d) -> QCoro::Task<> { return QCoro::sleepFor(d); };
  }
  if (!seams.systemLocale) seams.systemLocale = [] { return QLocale::system(); };
}

}  // namespace

AppController::Seams AppController::Seams::defaults() {
  Seams seams;
  fillDefaults(seams);
  return seams;
}

AppController::AppController(SettingsStore settings, QObject* parent)
    : AppController(std::move(settings), Seams{}, parent) {}

AppController::AppController(SettingsStore settings, Seams seams, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), seams_(std::move(seams)) {
  fillDefaults(seams_);
  systemDark_ = seams_.systemDark;
}

AppController::~AppController() {
  // Sign-outs still lingering find the controller gone and stop.
  liveness_.end();
  for (PruvelStore* s : {store_.data(), retiringStore_.data()}) {
    if (s) s->dispose();
  }
}

void AppController::notify() {
  Q_EMIT changed();
}

std::shared_ptr<SessionRepository> AppController::repositoryFor(
    const QString& server, std::optional<QString> token) const {
  auto repository = seams_.repositories(server, std::move(token));
  if (!repository) throw ApiException(QStringLiteral("internal"), QStringLiteral("No repository"));
  return repository;
}

void AppController::detach(QCoro::Task<> task, const char* what) {
  [](QCoro::Task<> running, const char* name) -> QCoro::Task<> {
    try {
      co_await running;
    } catch (...) {
      qDebug("%s failed: %s", name, errorType(std::current_exception()));
    }
  }(std::move(task), what);
}

void AppController::release(PruvelStore* store) {
  if (!store) return;
  store->dispose();
  // A store may be released from inside one of its own calls.
  store->deleteLater();
}

QCoro::Task<> AppController::restore() {
  Liveness::Token alive = liveness_.token();
  auto tokens = seams_.tokens;
  const std::optional<SavedToken> saved = co_await tokens->read();
  if (!alive) co_return;
  if (saved && !saved->token.isEmpty()) {
    const QString url = settings_.serverUrl();
    const std::optional<QString> server = serverKeyOf(url);
    const std::optional<QString> issuer =
        saved->server ? serverKeyOf(*saved->server) : std::nullopt;
    if (!server) {
      // A saved address that does not parse: the token goes, its server
      // is still offered.
      signInServer_ = saved->server;
      co_await tokens->write(std::nullopt);
      if (!alive) co_return;
    } else if (saved->server && issuer != server) {
      // Another server than the one that issued the token (the settings
      // lost or not yet saved): the token is kept but never sent there.
      signInServer_ = saved->server;
    } else if (!saved->server && !settings_.savedServerUrl()) {
      // An older entry and no saved server: nothing says who issued it.
    } else {
      try {
        auto repository = repositoryFor(url, saved->token);
        // An older entry is bound to the saved server it was used with.
        if (!saved->server) {
          std::optional<SavedToken> bound = SavedToken{saved->token, repository->serverLabel()};
          co_await tokens->write(std::move(bound));
          if (!alive) co_return;
        }
        openSession(std::move(repository));
        co_return;
      } catch (...) {
        // The token may be fine: keep it, and let the user sign in meanwhile.
        qWarning("restore failed: %s; signing out", errorType(std::current_exception()));
      }
    }
  }
  status_ = AuthStatus::signedOut;
  notify();
}

QString AppController::signInServer() const {
  return signInServer_.value_or(settings_.serverUrl());
}

void AppController::openSession(std::shared_ptr<SessionRepository> repository) {
  const QString serverKey = repository->serverLabel();
  auto* store = new PruvelStore(seams_.localNodes(), seams_.pollInterval, repository, serverKey,
                                settings_, seams_.hostname, this);
  QPointer<AppController> self(this);
  QPointer<PruvelStore> session(store);
  // Queued: the sign-out must not run inside the request that failed.
  repository->setOnUnauthorized([self, session] {
    if (!self) return;
    QMetaObject::invokeMethod(
        self,
        [self, session] {
          if (self) self->detach(self->signOutSession(session), "sign-out");
        },
        Qt::QueuedConnection);
  });
  release(store_);
  // A sign-out still lingering disposes its own store when it ends.
  retiringStore_ = nullptr;
  store_ = store;
  signInServer_.reset();
  sessionEnded_ = false;
  repository_ = std::move(repository);
  status_ = AuthStatus::signedIn;
  notify();
}

QCoro::Task<> AppController::persistAndOpen(std::shared_ptr<SessionRepository> repository,
                                            QString token) {
  Liveness::Token alive = liveness_.token();
  auto tokens = seams_.tokens;
  // A named entry, not a braced temporary inside the await: g++ 12 destroys
  // such a temporary while the call still reads it.
  std::optional<SavedToken> entry = SavedToken{std::move(token), repository->serverLabel()};
  co_await tokens->write(std::move(entry));
  if (!alive) co_return;
  // The normalised address, not the one typed.
  settings_.setServerUrl(repository->serverLabel());
  openSession(std::move(repository));
}

QCoro::Task<ServerInfo> AppController::checkServer(QString url) {
  auto repository = repositoryFor(url, std::nullopt);
  co_return co_await repository->info();
}

QCoro::Task<> AppController::signIn(QString login, QString password, QString server) {
  attempting();
  Liveness::Token alive = liveness_.token();
  auto repository = repositoryFor(server, std::nullopt);
  const AuthResult result = co_await repository->login(login.trimmed(), password);
  if (!alive) co_return;
  co_await persistAndOpen(std::move(repository), result.token());
}

QCoro::Task<> AppController::registerAccount(QString displayName, QString email, QString inviteCode,
                                             QString password, QString server, QString username) {
  attempting();
  Liveness::Token alive = liveness_.token();
  auto repository = repositoryFor(server, std::nullopt);
  const AuthResult result = co_await repository->registerAccount(
      username.trimmed(), email.trimmed(), password, displayName.trimmed(), inviteCode.trimmed());
  if (!alive) co_return;
  co_await persistAndOpen(std::move(repository), result.token());
}

QCoro::Task<> AppController::signInWithGoogle(std::optional<QString> inviteCode, QString server) {
  attempting();
  Liveness::Token alive = liveness_.token();
  auto repository = repositoryFor(server, std::nullopt);
  const ServerInfo info = co_await repository->info();
  if (!alive) co_return;
  if (!info.authProviders().contains(QStringLiteral("google")))
    throw ApiException(QStringLiteral("google_disabled"), QString());
  auto browser = seams_.googleBrowser;
  const GoogleCode code = co_await browser->signIn(repository->baseUrl());
  if (!alive) co_return;
  if (inviteCode) inviteCode = inviteCode->trimmed();
  const AuthResult result = co_await repository->googleSignIn(code, inviteCode);
  if (!alive) co_return;
  co_await persistAndOpen(std::move(repository), result.token());
}

QCoro::Task<> AppController::connectGoogle() {
  if (!store_) co_return;
  Liveness::Token alive = liveness_.token();
  QPointer<PruvelStore> store = store_;
  auto repository = repository_;
  auto browser = seams_.googleBrowser;
  const GoogleCode code = co_await browser->signIn(repository->baseUrl());
  const User user = co_await repository->connectGoogle(code);
  if (!alive || !store || store->disposed()) co_return;
  co_await store->setMe(user);
}

void AppController::attempting() {
  if (!sessionEnded_) return;
  sessionEnded_ = false;
  notify();
}

QCoro::Task<> AppController::signOutSession(QPointer<PruvelStore> session) {
  // A late 401 of a session already gone (retired, or replaced by a new
  // sign-in) must not end the session that is open now.
  if (!session || session != store_) co_return;
  sessionEnded_ = true;
  co_await signOut();
}

QCoro::Task<> AppController::signOut() {
  // One sign-out per session: a second one meanwhile has nothing to do,
  // unless a new session was opened while the first one lingers.
  if (signOutsRunning_ > 0 && !store_) co_return;
  Liveness::Token alive = liveness_.token();
  ++signOutsRunning_;
  QPointer<PruvelStore> retiring = store_;
  auto repository = std::exchange(repository_, nullptr);
  store_ = nullptr;
  retiringStore_ = retiring;
  Navigator::instance()->popToFirst();
  status_ = AuthStatus::signedOut;
  notify();

  auto tokens = seams_.tokens;
  auto delay = seams_.delay;
  std::exception_ptr error;
  try {
    co_await tokens->write(std::nullopt);
    if (retiring && repository) {
      try {
        co_await repository->logout();
      } catch (...) {
        // A failed logout never stops a sign-out.
      }
      co_await delay(kSignOutLinger);
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (!alive) co_return;
  if (retiring) {
    if (retiringStore_ == retiring) retiringStore_ = nullptr;
    release(retiring);
    notify();
  }
  --signOutsRunning_;
  if (error) std::rethrow_exception(error);
}

QString AppController::effectiveLocaleCode() const {
  return resolveLocaleCode(settings_.localeCode().value_or(QString()), seams_.systemLocale());
}

// Right to left exactly when the texts are Arabic, as the language object
// decides for the views.
bool AppController::rtl() const {
  return lookupAppLocalizations(effectiveLocaleCode()).arabic();
}

std::optional<QLocale> AppController::locale() const {
  const auto code = settings_.localeCode();
  if (!code) return std::nullopt;
  return QLocale(QLocale::codeToLanguage(canonicalLanguageCode(*code)));
}

bool AppController::dark() const {
  switch (themeMode()) {
    case ThemeMode::light:
      return false;
    case ThemeMode::dark:
      return true;
    case ThemeMode::system:
      return systemDark_;
  }
  return true;
}

void AppController::setSystemDark(bool dark) {
  if (systemDark_ == dark) return;
  systemDark_ = dark;
  notify();
}

void AppController::setLocaleCode(const std::optional<QString>& code) {
  const std::optional<QString> chosen =
      code && !code->trimmed().isEmpty() ? std::optional(code->trimmed()) : std::nullopt;
  settings_.setLocaleCode(chosen);
  notify();
  if (store_ && repository_ && chosen) {
    auto send = [](std::shared_ptr<SessionRepository> repository, QString locale) -> QCoro::Task<> {
      co_await repository->updateMe(std::nullopt, locale);
    };
    detach(send(repository_, *chosen), "locale update");
  }
}

void AppController::setThemeMode(ThemeMode mode) {
  settings_.setThemeMode(mode);
  notify();
}

void AppController::setTrayAvailable(bool available) {
  if (trayAvailable_ == available) return;
  trayAvailable_ = available;
  notify();
}

void AppController::setKeepInTray(bool keep) {
  settings_.setKeepInTray(keep);
  notify();
}

void AppController::chooseLocale(const QString& code) {
  setLocaleCode(code.isEmpty() ? std::nullopt : std::optional(code));
}

void AppController::chooseThemeMode(const QString& mode) {
  for (ThemeMode m : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) {
    if (mode == ::themeModeName(m)) {
      setThemeMode(m);
      return;
    }
  }
  qWarning("no theme mode \"%s\"; the theme stays", qPrintable(mode.left(16)));
}

void AppController::cancelGoogleSignIn() {
  seams_.googleBrowser->cancel();
}

QCoro::Task<DaemonStatus> AppController::connectThisPc() {
  if (!store_ || !repository_)
    throw ApiException(QStringLiteral("forbidden"), QStringLiteral("Sign in to a server first"));
  Liveness::Token alive = liveness_.token();
  QPointer<PruvelStore> store = store_;
  auto repository = repository_;
  auto daemon = seams_.daemon;
  const AuthKey key = co_await repository->createAuthKey(kThisPcKeySeconds);
  const DaemonStatus status =
      co_await daemon->up(repository->serverLabel(), key.key(), QStringLiteral("desktop"));
  if (alive && store && !store->disposed()) {
    // The server may have replaced the device this PC was before.
    if (status.deviceId)
      store->thisPcRegistered(*status.deviceId, status.deviceName.value_or(QString()),
                              status.meshIp.value_or(QString()));
    detach(store->refresh(), "refresh");
  }
  co_return status;
}

QCoro::Task<> AppController::removeThisPc() {
  Liveness::Token alive = liveness_.token();
  auto daemon = seams_.daemon;
  const std::optional<DaemonStatus> status = co_await daemon->status();
  if (!alive) co_return;
  // Refused here rather than by the daemon afterwards: the server's device
  // must not be deleted while the daemon stays registered.
  if (status && !status->canControl()) {
    throw ApiException(QStringLiteral("forbidden"),
                       QStringLiteral("Only this PC's owner or an administrator can remove it."));
  }
  auto repository = repository_;
  if (status && status->deviceId && store_ && repository &&
      status->server == repository->serverLabel()) {
    try {
      co_await repository->deleteDevice(*status->deviceId);
    } catch (const ApiException& e) {
      if (e.status() != 404) throw;
    }
    if (!alive) co_return;
  }
  co_await daemon->logout();
  if (!alive) co_return;
  if (store_) detach(store_->refresh(), "refresh");
}
