#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/auth/google_browser.h"
#include "core/data/session_repository.h"
#include "core/local/daemon/daemon_client.h"
#include "core/local/daemon/daemon_status.h"
#include "core/local/local_node.h"
#include "core/models/server_info.h"
#include "core/state/auth_status.h"
#include "core/state/liveness.h"
#include "core/state/pruvel_store.h"
#include "core/state/settings_store.h"
#include "core/state/theme_mode.h"
#include "core/state/token_store.h"

// The app-wide state above the signed-in session: whether the user is
// signed in, the sessions (one PruvelStore each, with its own simulated
// local node), sign-in of every kind, the language, theme and keep-in-tray
// choices, and this PC's node daemon. Everything runs on the UI thread.
// `changed` is the one change notifier; views bind to the properties below.
// Failures reach callers as ApiException (a server address that does not
// parse: ServerUrlError).
class AppController : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool starting READ starting NOTIFY changed FINAL)
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed FINAL)
  Q_PROPERTY(bool signedOut READ signedOut NOTIFY changed FINAL)
  // "ar" or "en": the saved language, else the system's.
  Q_PROPERTY(QString effectiveLocaleCode READ effectiveLocaleCode NOTIFY changed FINAL)
  // The saved language code; empty while the app follows the system.
  Q_PROPERTY(QString savedLocaleCode READ savedLocaleCode NOTIFY changed FINAL)
  // Right-to-left text: the effective language is Arabic.
  Q_PROPERTY(bool rtl READ rtl NOTIFY changed FINAL)
  // "light", "dark" or "system".
  Q_PROPERTY(QString themeMode READ themeModeName NOTIFY changed FINAL)
  // The palette to show: the chosen mode, with "system" following
  // `systemDark`.
  Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
  // The platform's own light/dark choice; the UI host keeps it current.
  Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY changed FINAL)
  Q_PROPERTY(bool keepInTray READ keepInTray NOTIFY changed FINAL)
  Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY changed FINAL)
  Q_PROPERTY(bool signingOut READ signingOut NOTIFY changed FINAL)
  // The last session was ended by the server (an answer of 401), not by the
  // user; true until the next sign-in attempt.
  Q_PROPERTY(bool sessionEnded READ sessionEnded NOTIFY changed FINAL)
  Q_PROPERTY(PruvelStore* store READ store NOTIFY changed FINAL)
  Q_PROPERTY(PruvelStore* retiringStore READ retiringStore NOTIFY changed FINAL)
  // The store views read: the current one, else the retiring one, else none.
  Q_PROPERTY(PruvelStore* scopeStore READ scopeStore NOTIFY changed FINAL)

 public:
  // A repository for a server address as typed or saved, with or without a
  // token. Throws ServerUrlError when the address does not parse.
  using RepositoryFactory = std::function<std::shared_ptr<SessionRepository>(
      const QString& serverUrl, std::optional<QString> token)>;
  using LocalNodeFactory = std::function<std::unique_ptr<LocalNode>()>;
  // Waits `duration` (the sign-out's 600 ms linger).
  using Delay = std::function<QCoro::Task<>(std::chrono::milliseconds duration)>;

  // Everything the controller reaches outside itself. Unset members take
  // the app's real ones (see `Seams::defaults`).
  struct Seams {
    RepositoryFactory repositories;
    std::shared_ptr<TokenStore> tokens;
    std::shared_ptr<GoogleBrowser> googleBrowser;
    std::shared_ptr<DaemonClient> daemon;
    LocalNodeFactory localNodes;
    Delay delay;
    std::function<QLocale()> systemLocale;
    // For each session's store: its poll interval and this PC's name.
    std::chrono::milliseconds pollInterval{std::chrono::seconds(30)};
    PruvelStore::HostnameSource hostname;
    bool systemDark = false;

    // ApiRepository, SecureTokenStore, the loopback browser, the service
    // pipe's daemon client, MockLocalNode, a timer, QLocale::system().
    static Seams defaults();
  };

  static constexpr std::chrono::milliseconds kSignOutLinger{600};
  // The one-time key that registers this PC with the daemon.
  static constexpr int kThisPcKeySeconds = 600;

  // No I/O; the status is starting.
  explicit AppController(SettingsStore settings, QObject* parent = nullptr);
  AppController(SettingsStore settings, Seams seams, QObject* parent = nullptr);
  ~AppController() override;

  AuthStatus status() const { return status_; }
  bool starting() const { return status_ == AuthStatus::starting; }
  bool signedIn() const { return status_ == AuthStatus::signedIn; }
  bool signedOut() const { return status_ == AuthStatus::signedOut; }
  bool signingOut() const { return signOutsRunning_ > 0; }
  bool sessionEnded() const { return sessionEnded_; }
  // The address the sign-in screen starts from: the server of a saved token
  // that restore did not use, else the saved (or default) server.
  QString signInServer() const;

  SettingsStore& settings() { return settings_; }
  const SettingsStore& settings() const { return settings_; }
  GoogleBrowser& googleBrowser() const { return *seams_.googleBrowser; }
  DaemonClient& daemon() const { return *seams_.daemon; }
  PruvelStore* store() const { return store_; }
  PruvelStore* retiringStore() const { return retiringStore_; }
  PruvelStore* scopeStore() const { return store_ ? store_.data() : retiringStore_.data(); }
  // The current session's repository; none without a session.
  SessionRepository* repository() const { return repository_.get(); }

  // Reads the saved token and opens its session, or signs out. The token is
  // sent only to the server that issued it: when the saved server is
  // another one (or, for a token saved without its server, when no server
  // is saved), it signs out and keeps the token. Never fails: a saved
  // server address that does not parse deletes the token; any other failure
  // signs out and keeps the token for the next start.
  QCoro::Task<> restore();
  QCoro::Task<ServerInfo> checkServer(QString url);
  QCoro::Task<> signIn(QString login, QString password, QString server);
  // `register` in the server's terms (a C++ keyword).
  QCoro::Task<> registerAccount(QString displayName, QString email, QString inviteCode,
                                QString password, QString server, QString username);
  // Fails with "google_disabled" when the server does not offer Google, and
  // with the browser's codes ("google_cancelled", "google_timeout", ...).
  QCoro::Task<> signInWithGoogle(std::optional<QString> inviteCode, QString server);
  // Links Google to the signed-in account; nothing without a session.
  QCoro::Task<> connectGoogle();
  // Shows the sign-in screen at once; the session's store stays in scope,
  // retiring, until its logout has ended and 600 ms have passed.
  QCoro::Task<> signOut();

  QString effectiveLocaleCode() const;
  // The saved language as a locale of that language only; none: follow the
  // system.
  std::optional<QLocale> locale() const;
  QString savedLocaleCode() const { return settings_.localeCode().value_or(QString()); }
  bool rtl() const;
  ThemeMode themeMode() const { return settings_.themeMode(); }
  QString themeModeName() const { return ::themeModeName(themeMode()); }
  bool dark() const;
  bool systemDark() const { return systemDark_; }
  void setSystemDark(bool dark);
  bool keepInTray() const { return settings_.keepInTray(); }
  // Whether the desktop has a notification area the app's icon lives in
  // (the tray host's finding, told once at start-up). Without one, closing
  // the window ends the app whatever keepInTray says.
  bool trayAvailable() const { return trayAvailable_; }
  void setTrayAvailable(bool available);

  // None (or an empty code) follows the system. A chosen language is also
  // sent to the server of a signed-in session, without waiting.
  void setLocaleCode(const std::optional<QString>& code);
  void setThemeMode(ThemeMode mode);
  void setKeepInTray(bool keep);
  // For QML: an empty code follows the system; a mode that is not "light",
  // "dark" or "system" is refused with a warning.
  Q_INVOKABLE void chooseLocale(const QString& code);
  Q_INVOKABLE void chooseThemeMode(const QString& mode);
  // Ends a Google sign-in that waits for the browser.
  Q_INVOKABLE void cancelGoogleSignIn();

  // Registers this PC with the daemon under the signed-in account. Fails
  // with "forbidden" without a session.
  QCoro::Task<DaemonStatus> connectThisPc();
  // Unregisters this PC: deletes its device at the server when the daemon
  // is registered there, then logs the daemon out. Fails with "forbidden"
  // before anything changes when this user may not control the daemon.
  QCoro::Task<> removeThisPc();

 Q_SIGNALS:
  void changed();

 private:
  void notify();
  std::shared_ptr<SessionRepository> repositoryFor(const QString& server,
                                                   std::optional<QString> token) const;
  QCoro::Task<> persistAndOpen(std::shared_ptr<SessionRepository> repository, QString token);
  void openSession(std::shared_ptr<SessionRepository> repository);
  // Disposes a store and lets it go once no call on the stack uses it.
  void release(PruvelStore* store);
  // A detached task: runs `task` and logs what it throws.
  void detach(QCoro::Task<> task, const char* what);
  // A sign-in attempt starts: the server's sign-out is no longer news.
  void attempting();
  // The unauthorized callback of one session: signs out only while that
  // session is the current one.
  QCoro::Task<> signOutSession(QPointer<PruvelStore> session);

  SettingsStore settings_;
  Seams seams_;
  AuthStatus status_ = AuthStatus::starting;
  int signOutsRunning_ = 0;
  bool systemDark_ = false;
  bool trayAvailable_ = true;
  bool sessionEnded_ = false;
  std::optional<QString> signInServer_;
  QPointer<PruvelStore> store_;
  QPointer<PruvelStore> retiringStore_;
  std::shared_ptr<SessionRepository> repository_;
  Liveness liveness_;
};
