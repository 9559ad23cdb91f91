/*
 * Drives the controller through the life of a session: restore from a saved token and address,
 * sign-in by password, registration or browser, and sign-out with its lingering store; then
 * through preferences and this machine's daemon. Tests call the controller and read the outcome
 * from the fakes: the token entry, the stored settings, the recorded requests and the number of
 * change notifications. A sign-in makes a repository of its own, so repo() moves to the new
 * session with it. Work queued by an unauthorized answer needs drainEvents, and a sign-out ends
 * only after delay is released.
 */
#include "core/state/app_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app_controller_fixture.h"
#include "core/models/user.h"
#include "core/navigation/navigator.h"

using namespace std::chrono_literals;

namespace {

using mwtest::AppControllerTest;
using mwtest::drainEvents;
using mwtest::thrown;

// --- restore ---------------------------------------------------------------

const QString kA = QStringLiteral("https://a.test");

// A null server makes an entry that has a token but no address to bind it to.
SavedToken saved(const QString& token, std::optional<QString> server) {
  return SavedToken{token, std::move(server)};
}

// One row: what is saved before the restore, whether making a repository throws, and what must
// hold afterwards. tokenAfter also supplies the address that a repository given a token is checked
// against, so a signed-in row needs a server in it.
struct RestoreCase {
  const char* name;
  std::optional<SavedToken> token;
  QString savedUrl;  // empty: none saved
  bool factoryFails;
  AuthStatus status;
  std::optional<SavedToken> tokenAfter;
  QString signInServer;  // empty: the default server
};

class RestoreTest : public AppControllerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, EndsSignedInOrSignedOut) {
  const RestoreCase& c = GetParam();
  // The controller already exists, but it shares these stores with the fixture and reads them when
  // restore runs, so filling them now is early enough.
  tokens->token = c.token;
  if (!c.savedUrl.isEmpty()) prefs->values.insert(QStringLiteral("server_url"), c.savedUrl);
  factoryFails = c.factoryFails;
  EXPECT_TRUE(controller->starting());

  mwtest::await(controller->restore());

  EXPECT_EQ(controller->status(), c.status);
  // One notification whichever way the restore ends, the failing factory included.
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(tokens->token, c.tokenAfter);
  EXPECT_EQ(controller->store() != nullptr, c.status == AuthStatus::signedIn);
  // A token goes only into a repository for its own server.
  for (const auto& r : repos) {
    if (r->token) {
      EXPECT_EQ(std::optional(r->serverLabel()), c.tokenAfter->server);
    }
  }
  if (c.status == AuthStatus::signedOut) {
    // Holds trivially when no repository was made, as in the row whose factory throws before it
    // stores one.
    EXPECT_TRUE(std::none_of(repos.begin(), repos.end(), [](const auto& r) { return r->token; }));
    EXPECT_EQ(controller->signInServer(),
              c.signInServer.isEmpty() ? SettingsStore::defaultServerUrl() : c.signInServer);
  }
  // The settings are never written by a restore.
  EXPECT_EQ(pref("server_url").toString(), c.savedUrl);
}

// Asked of the settings class rather than written out, so the row that uses it follows a change of
// the default.
const QString kDefault = SettingsStore::defaultServerUrl();

// BadSavedUrl is the one row that loses an entry it started with: the ftp address deletes the
// token, yet the sign-in screen still offers the server that entry named. The lambda turns the
// row's name into the test's name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RestoreTest,
    ::testing::Values(
        // name, saved entry, saved URL, factory fails: status, entry after,
        // the sign-in screen's server (empty: the default).
        RestoreCase{"NoToken", std::nullopt, {}, false, AuthStatus::signedOut, std::nullopt, {}},
        // Present but empty: no session, and nothing deleted.
        RestoreCase{
            "EmptyToken", saved({}, kA), {}, false, AuthStatus::signedOut, saved({}, kA), {}},
        RestoreCase{
            "SavedToken", saved("t", kA), kA, false, AuthStatus::signedIn, saved("t", kA), {}},
        RestoreCase{"SameServerWrittenDifferently",
                    saved("t", kA),
                    "https://A.test:443//",
                    false,
                    AuthStatus::signedIn,
                    saved("t", kA),
                    {}},
        RestoreCase{"DefaultServer",
                    saved("t", kDefault),
                    {},
                    false,
                    AuthStatus::signedIn,
                    saved("t", kDefault),
                    {}},
        // Another server saved, or none left (the settings lost): the token
        // stays, unsent, and the sign-in screen offers its own server.
        RestoreCase{"AnotherServerSaved", saved("t", kA), "https://b.test", false,
                    AuthStatus::signedOut, saved("t", kA), kA},
        RestoreCase{
            "NoServerLeft", saved("t", kA), {}, false, AuthStatus::signedOut, saved("t", kA), kA},
        // An entry of the older version, without its server: bound to the
        // saved server when there is one, else left for the next sign-in.
        RestoreCase{"OlderEntryWithSavedServer",
                    saved("t", std::nullopt),
                    kA,
                    false,
                    AuthStatus::signedIn,
                    saved("t", kA),
                    {}},
        RestoreCase{"OlderEntryWithoutSavedServer",
                    saved("t", std::nullopt),
                    {},
                    false,
                    AuthStatus::signedOut,
                    saved("t", std::nullopt),
                    {}},
        RestoreCase{"BadSavedUrl", saved("t", kA), "ftp://a.test", false, AuthStatus::signedOut,
                    std::nullopt, kA},
        // Any other failure must not leave the splash up; the token stays.
        RestoreCase{"OtherFailure", saved("t", kA), kA, true, AuthStatus::signedOut, saved("t", kA),
                    kA}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is part of the server's identity: /sub must match between entry and setting, and it
// survives into the store's key.
TEST_F(AppControllerTest, RestoredSessionUsesSavedServerAndTokenAndDoesNotStartTheStore) {
  tokens->token = saved("saved-token", "https://a.test/sub");
  prefs->values.insert(QStringLiteral("server_url"), QStringLiteral("https://a.test/sub"));

  mwtest::await(controller->restore());

  ASSERT_NE(controller->store(), nullptr);
  EXPECT_EQ(repo().token, QStringLiteral("saved-token"));
  EXPECT_EQ(controller->store()->serverKey(), QStringLiteral("https://a.test/sub"));
  EXPECT_FALSE(controller->store()->started());
  // A restore sends no request. The session opens on the strength of the saved entry, so a token
  // the server has dropped shows up only when a later request is answered as unauthorized.
  EXPECT_TRUE(repo().calls.empty());
}

// --- sign-in ---------------------------------------------------------------

TEST_F(AppControllerTest, SignInPersistsTokenAndNormalisedServerThenOpensSession) {
  mwtest::await(controller->signIn(QStringLiteral("  alice \n"), QStringLiteral(" pw "),
                                   QStringLiteral(" Example.TEST:8080/base// ")));

  // Login is the single request: opening the session does not load the store's data.
  ASSERT_EQ(repo().calls.size(), 1u);
  EXPECT_EQ(repo().calls[0].args, (QStringList{"alice", " pw "}));
  // The typed address loses its blanks and trailing slashes, gets a lower-case host and, having no
  // scheme, http; port and path stay. Token and setting receive the same normalised text, which a
  // later restore relies on when it compares them.
  EXPECT_EQ(tokens->token, saved("token-1", "http://example.test:8080/base"));
  EXPECT_EQ(pref("server_url").toString(), QStringLiteral("http://example.test:8080/base"));
  EXPECT_TRUE(controller->signedIn());
  ASSERT_NE(controller->store(), nullptr);
  EXPECT_EQ(controller->store()->serverKey(), QStringLiteral("http://example.test:8080/base"));
  EXPECT_EQ(controller->scopeStore(), controller->store());
  EXPECT_EQ(notifications, 1);
}

TEST_F(AppControllerTest, FailedSignInPersistsNothingAndKeepsTheStatus) {
  // Leaves the starting state first, so that the status to be kept is signed out; the counter is
  // then reset to count the failed attempt alone.
  mwtest::await(controller->restore());
  notifications = 0;
  // An older address must be present for the test to show that a failed attempt does not overwrite
  // it.
  controller->settings().setServerUrl(QStringLiteral("https://old.test"));
  // The failure has to be set through the hook, because the repository that will refuse the login
  // is made inside signIn.
  configureRepo = [](FakeSessionRepository& r) {
    r.fail(QStringLiteral("login"), QStringLiteral("invalid_credentials"));
  };

  const ApiException e =
      thrown([&] { mwtest::await(controller->signIn("alice", "bad", "https://new.test")); });

  EXPECT_EQ(e.code(), QStringLiteral("invalid_credentials"));
  EXPECT_EQ(tokens->token, std::nullopt);
  EXPECT_EQ(pref("server_url").toString(), QStringLiteral("https://old.test"));
  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(controller->store(), nullptr);
  EXPECT_EQ(notifications, 0);
  // A bad address fails before any request.
  EXPECT_THROW(mwtest::await(controller->signIn("a", "b", "ftp://x")), ServerUrlError);
}

TEST_F(AppControllerTest, RegisterTrimsEverythingButThePassword) {
  mwtest::await(controller->registerAccount(" Alice A ", " a@x.test ", " INV ", " pw ",
                                            "https://a.test", " alice "));

  ASSERT_NE(repo().last("registerAccount"), nullptr);
  // The order changes on the way: the controller takes name, email, invite, password, server and
  // login, while the repository gets login, email, password, name and invite. The blanks around
  // the password must arrive, as they may belong to it.
  EXPECT_EQ(repo().last("registerAccount")->args,
            (QStringList{"alice", "a@x.test", " pw ", "Alice A", "INV"}));
  EXPECT_EQ(tokens->token, saved("token-1", kA));
  EXPECT_TRUE(controller->signedIn());
}

TEST_F(AppControllerTest, SignInAgainReplacesTheSessionAndDisposesTheOldStore) {
  signIn();
  QPointer<PruvelStore> first = controller->store();
  signIn(QStringLiteral("https://b.test"));

  // The old store is disposed during the second sign-in but deleted later through the event loop,
  // so the guarded pointer becomes null only after the drain.
  EXPECT_TRUE(first->disposed());
  EXPECT_NE(controller->store(), first.data());
  drainEvents();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(pref("server_url").toString(), QStringLiteral("https://b.test"));
}

TEST_F(AppControllerTest, CheckServerAsksTheTypedServerWithoutToken) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"name", "Home"}}));
  };
  const ServerInfo info = mwtest::await(controller->checkServer(QStringLiteral("h.test")));

  EXPECT_EQ(info.name(), QStringLiteral("Home"));
  // An address typed without a scheme is asked over http.
  EXPECT_EQ(repo().serverLabel(), QStringLiteral("http://h.test"));
  EXPECT_EQ(repo().token, std::nullopt);
  EXPECT_FALSE(controller->signedIn());
}

// --- Google ----------------------------------------------------------------

TEST_F(AppControllerTest, GoogleSignInRefusedWhenTheServerDoesNotOfferIt) {
  const ApiException e =
      thrown([&] { mwtest::await(controller->signInWithGoogle(std::nullopt, "https://a.test")); });

  EXPECT_EQ(e.code(), QStringLiteral("google_disabled"));
  EXPECT_TRUE(e.message().isEmpty());
  // The server's providers are looked at before the browser opens, so a refusal costs the user no
  // browser page.
  EXPECT_TRUE(browser->servers.isEmpty());
}

TEST_F(AppControllerTest, GoogleSignInExchangesTheBrowserCode) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"auth_providers", {"google"}}}));
  };

  mwtest::await(controller->signInWithGoogle(QStringLiteral(" INV "), "https://a.test/sub/"));

  // The browser gets the normalised address, with the trailing slash gone but the path kept.
  EXPECT_EQ(browser->servers, (QList<QUrl>{QUrl("https://a.test/sub")}));
  ASSERT_NE(repo().last("googleSignIn"), nullptr);
  EXPECT_EQ(repo().last("googleSignIn")->args,
            (QStringList{"g-code", "g-verifier", "http://127.0.0.1:1/callback", "INV"}));
  EXPECT_TRUE(controller->signedIn());
  EXPECT_EQ(pref("server_url").toString(), QStringLiteral("https://a.test/sub"));

  // Without an invite code none is sent; a browser failure passes unchanged.
  mwtest::await(controller->signInWithGoogle(std::nullopt, "https://a.test"));
  // The fake records a missing invite as this marker, which tells it apart from an empty one.
  EXPECT_EQ(repo().last("googleSignIn")->args.last(), QStringLiteral("<none>"));
  browser->failWith = QStringLiteral("google_cancelled");
  EXPECT_EQ(thrown([&] {
              mwtest::await(controller->signInWithGoogle(std::nullopt, "https://a.test"));
            }).code(),
            QStringLiteral("google_cancelled"));
  // repo() is now the repository of the cancelled attempt, not that of the successful one before
  // it. Zero therefore means the exchange was never tried after the browser failed.
  EXPECT_EQ(repo().count("googleSignIn"), 0);
}

TEST_F(AppControllerTest, ConnectGoogleLinksOnTheSessionRepository) {
  // Without a session this ends quietly, with no exception and no browser, unlike connectThisPc,
  // which throws.
  mwtest::await(controller->connectGoogle());
  EXPECT_TRUE(browser->servers.isEmpty());

  signIn();
  mwtest::await(controller->connectGoogle());

  EXPECT_EQ(browser->servers, (QList<QUrl>{QUrl("https://a.test")}));
  EXPECT_EQ(repo().count("connectGoogle"), 1);
  // setMe refreshes the store.
  EXPECT_EQ(repo().count("me"), 1);
}

// --- sign-out --------------------------------------------------------------

TEST_F(AppControllerTest, SignOutShowsSignInAtOnceAndRetiresTheStoreFor600ms) {
  signIn();
  QPointer<PruvelStore> store = controller->store();
  RouteStack navigator(Route{0, Route::Kind::Page, "Root", {}});
  navigator.push(int(Route::Kind::Dialog), "Confirm");
  navigator.push(int(Route::Kind::Page), "Device");
  // The controller closes routes through the shared Navigator, so the test's stack has to be
  // attached there. A dialog and a page above the root show that both are cleared.
  Navigator::instance()->attachStack(&navigator);
  notifications = 0;

  // Kept unawaited: the call runs as far as its delay and returns, which lets the checks below
  // look at the state in the middle of a sign-out. Awaiting it here would never finish, since
  // nobody has released the delay.
  auto running = controller->signOut();

  EXPECT_TRUE(controller->signedOut());
  EXPECT_TRUE(controller->signingOut());
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_EQ(controller->store(), nullptr);
  EXPECT_EQ(controller->retiringStore(), store.data());
  // scopeStore falls back to the retiring store when there is no current one, so it becomes null
  // only once the linger is over.
  EXPECT_EQ(controller->scopeStore(), store.data());
  // The token is gone and the logout sent before the linger starts, so neither depends on the
  // delay ever ending.
  EXPECT_EQ(tokens->token, std::nullopt);
  EXPECT_EQ(repo().count("logout"), 1);
  EXPECT_EQ(delay.asked, (std::vector<std::chrono::milliseconds>{600ms}));
  // Views of the retiring store read its local node until the linger ends.
  EXPECT_FALSE(store->disposed());
  EXPECT_FALSE(store->local().disposed());

  delay.release();
  mwtest::await(std::move(running));

  EXPECT_EQ(controller->retiringStore(), nullptr);
  EXPECT_EQ(controller->scopeStore(), nullptr);
  // The store is disposed but its object still exists at this point, so it can be asked through
  // the guarded pointer.
  EXPECT_TRUE(store->disposed());
  EXPECT_TRUE(store->local().disposed());
  EXPECT_FALSE(controller->signingOut());
  // One notification when the sign-in screen takes over, and a second when the retiring store is
  // let go.
  EXPECT_EQ(notifications, 2);
}

TEST_F(AppControllerTest, FailedLogoutStillSignsOut) {
  signIn();
  repo().fail(QStringLiteral("logout"), QStringLiteral("network"));
  auto running = controller->signOut();
  delay.release();
  // The await would rethrow if the logout's failure escaped; it must not, because the user is
  // signed out locally whatever the server says.
  mwtest::await(std::move(running));

  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(controller->retiringStore(), nullptr);
  EXPECT_EQ(tokens->token, std::nullopt);
}

TEST_F(AppControllerTest, TwoUnauthorizedAnswersSignOutOnce) {
  signIn();
  repo().unauthorized();
  // Both answers are queued before either is handled, as happens when parallel requests fail
  // together. The second must find the session already ending and do nothing.
  repo().unauthorized();
  // Queued: nothing happens inside the failing request.
  EXPECT_TRUE(controller->signedIn());

  drainEvents();

  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(repo().count("logout"), 1);
  // A single pending delay shows that one sign-out ran, not two of which one went unnoticed.
  EXPECT_EQ(delay.waiting(), 1);
}

TEST_F(AppControllerTest, UnauthorizedInASessionOpenedDuringALingeringSignOutSignsItOut) {
  signIn();
  auto first = controller->signOut();
  ASSERT_EQ(delay.waiting(), 1);
  QPointer<PruvelStore> retired = controller->retiringStore();

  // The new session opens while the first sign-out still waits. Its store becomes current and the
  // retiring one is dropped at once, without waiting for the delay.
  signIn(QStringLiteral("https://b.test"));
  QPointer<PruvelStore> second = controller->store();
  EXPECT_EQ(controller->retiringStore(), nullptr);
  EXPECT_EQ(controller->scopeStore(), second.data());
  // This comes from the second server's repository. A sign-out still in its linger must not make
  // the controller ignore it.
  repo().unauthorized();
  drainEvents();

  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(repo().count("logout"), 1);
  EXPECT_EQ(controller->retiringStore(), second.data());
  // The first sign-out's wait and the second's are pending side by side.
  EXPECT_EQ(delay.waiting(), 2);

  // Ends both waits. Only the first task is held here; the second was started by the unauthorized
  // answer, so the drain below has to let it finish and delete the stores.
  delay.release();
  mwtest::await(std::move(first));
  drainEvents();
  EXPECT_TRUE(retired.isNull());
  EXPECT_TRUE(second.isNull());
  EXPECT_FALSE(controller->signingOut());
}

TEST_F(AppControllerTest, LateUnauthorizedOfAnEarlierSessionLeavesTheNewOneSignedIn) {
  signIn();
  // Taken before the next sign-in, after which repo() would mean the new server's repository.
  auto& old = repo();
  auto first = controller->signOut();
  signIn(QStringLiteral("https://b.test"));
  QPointer<PruvelStore> current = controller->store();

  // An unauthorized answer counts only for the session it came from. Acting on this one would
  // throw the user out of a server whose token still works.
  old.unauthorized();
  drainEvents();
  delay.release();
  mwtest::await(std::move(first));

  EXPECT_TRUE(controller->signedIn());
  EXPECT_EQ(controller->store(), current.data());
  EXPECT_FALSE(current->disposed());
  // Counts on the new repository alone; the logout of the first session went to the old one.
  EXPECT_EQ(repo().count("logout"), 0);
}

// --- preferences -----------------------------------------------------------

TEST_F(AppControllerTest, LocaleIsSavedAndSentOnlyWhenChosenInASession) {
  controller->setLocaleCode(QStringLiteral("ar"));
  EXPECT_EQ(pref("locale").toString(), QStringLiteral("ar"));
  EXPECT_EQ(controller->effectiveLocaleCode(), QStringLiteral("ar"));
  EXPECT_TRUE(controller->rtl());
  ASSERT_TRUE(controller->locale().has_value());
  EXPECT_EQ(controller->locale()->language(), QLocale::Arabic);
  EXPECT_EQ(notifications, 1);

  signIn();
  controller->setLocaleCode(std::nullopt);
  // No choice is stored as a missing key, not as an empty value, and the locale goes back to
  // following the system.
  EXPECT_FALSE(prefs->values.contains(QStringLiteral("locale")));
  EXPECT_EQ(controller->locale(), std::nullopt);
  // setLocaleCode stays local even with a session open; chooseLocale is the call that also tells
  // the server.
  EXPECT_EQ(repo().count("updateMe"), 0);

  controller->chooseLocale(QStringLiteral("en"));
  ASSERT_EQ(repo().count("updateMe"), 1);
  // The dash is how the fake records the argument that was left out, so the update carries the
  // locale and nothing else.
  EXPECT_EQ(repo().last("updateMe")->args, (QStringList{"-", "en"}));
  EXPECT_FALSE(controller->rtl());

  // A failed update changes nothing and reaches no one.
  repo().fail(QStringLiteral("updateMe"), QStringLiteral("network"));
  controller->chooseLocale(QStringLiteral("ar"));
  EXPECT_EQ(pref("locale").toString(), QStringLiteral("ar"));
}

TEST_F(AppControllerTest, EffectiveLocaleFollowsTheSystemWhenNothingIsSaved) {
  // Hebrew is here because it is also written right to left: the choice goes by language, not by
  // direction, so it ends at "en" like French. The region plays no part, as the two Arabic rows
  // show.
  const struct {
    QLocale system;
    const char* expected;
  } cases[] = {
      {QLocale(QLocale::Arabic, QLocale::Egypt), "ar"},
      {QLocale(QLocale::Arabic, QLocale::SaudiArabia), "ar"},
      {QLocale(QLocale::Hebrew, QLocale::Israel), "en"},
      {QLocale(QLocale::French, QLocale::France), "en"},
      {QLocale::c(), "en"},
  };
  for (const auto& c : cases) {
    // The seam is asked again on each reading, so the same controller serves all the cases.
    systemLocale = c.system;
    EXPECT_EQ(controller->effectiveLocaleCode(), QLatin1String(c.expected))
        << c.system.name().toStdString();
  }
  // A saved choice wins over the system: Arabic would give "ar" here without it.
  systemLocale = QLocale(QLocale::Arabic, QLocale::Egypt);
  controller->setLocaleCode(QStringLiteral("en"));
  EXPECT_EQ(controller->effectiveLocaleCode(), QStringLiteral("en"));
}

TEST_F(AppControllerTest, ThemeAndTrayChoicesAreSavedAndNotified) {
  EXPECT_EQ(controller->themeModeName(), QStringLiteral("dark"));
  EXPECT_TRUE(controller->dark());

  controller->chooseThemeMode(QStringLiteral("light"));
  EXPECT_EQ(pref("theme").toString(), QStringLiteral("light"));
  EXPECT_FALSE(controller->dark());

  controller->setThemeMode(ThemeMode::system);
  // In system mode the result follows the last reported system state, which starts as not dark.
  EXPECT_FALSE(controller->dark());
  controller->setSystemDark(true);
  EXPECT_TRUE(controller->dark());

  // An unknown name is ignored: the mode stays as it was and no notification is sent.
  controller->chooseThemeMode(QStringLiteral("neon"));
  EXPECT_EQ(controller->themeMode(), ThemeMode::system);

  controller->setKeepInTray(false);
  EXPECT_FALSE(controller->keepInTray());
  EXPECT_EQ(pref("keep_in_tray").toBool(), false);
  // The four are light, system, the system turning dark, and the tray choice.
  EXPECT_EQ(notifications, 4);
}

TEST_F(AppControllerTest, CancelGoogleSignInReachesTheBrowser) {
  controller->cancelGoogleSignIn();
  EXPECT_EQ(browser->cancels, 1);
}

// --- this PC ---------------------------------------------------------------

TEST_F(AppControllerTest, ConnectThisPcNeedsASession) {
  const ApiException e = thrown([&] { mwtest::await(controller->connectThisPc()); });
  EXPECT_EQ(e.code(), QStringLiteral("forbidden"));
  EXPECT_EQ(e.message(), QStringLiteral("Sign in to a server first"));
  EXPECT_TRUE(daemon->calls.isEmpty());
}

TEST_F(AppControllerTest, ConnectThisPcRegistersWithAOneTimeKeyAndRefreshesWithoutWaiting) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("createAuthKey"), AuthKey::fromJson({{"key", "k-1"}}));
  };
  signIn(QStringLiteral("https://a.test/sub"));
  // The refresh that follows waits until released.
  daemon->onUp = [this] { repo().hold = true; };

  const DaemonStatus status = mwtest::await(controller->connectThisPc());

  EXPECT_EQ(repo().last("createAuthKey")->args, QStringList{"600"});
  EXPECT_EQ(daemon->calls, QStringList{"up https://a.test/sub k-1 desktop"});
  EXPECT_EQ(status.deviceId, QStringLiteral("pc-1"));
  // The task has already returned its status while the refresh is still under way, so a slow
  // server does not delay the answer to the user.
  EXPECT_TRUE(controller->store()->refreshing());
  EXPECT_GT(repo().waiting(), 0);
  // Cleared before the release, so that requests the refresh makes from then on are not held as
  // well.
  repo().hold = false;
  repo().release();
  EXPECT_FALSE(controller->store()->refreshing());
}

// One row: the daemon's state, the scripted failure and the expected effects. deletes and logsOut
// mean that the call was made, not that it succeeded.
struct RemoveCase {
  const char* name;
  bool running;
  QString server;  // the daemon's
  bool owner;
  QString deleteFails;  // code; empty: succeeds
  bool deletes;
  bool logsOut;
  QString error;  // empty: succeeds
};

class RemoveThisPcTest : public AppControllerTest,
                         public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveThisPcTest, DeletesOnlyWhatTheDaemonIsRegisteredTo) {
  const RemoveCase& c = GetParam();
  signIn(QStringLiteral("https://a.test"));
  daemon->running = c.running;
  daemon->current.state = QStringLiteral("running");
  daemon->current.server = c.server;
  daemon->current.deviceId = QStringLiteral("pc-1");
  daemon->current.owner = QStringLiteral("PC\\bob");
  daemon->current.youAreOwner = c.owner;
  if (!c.deleteFails.isEmpty()) {
    repo().fail(QStringLiteral("deleteDevice"), c.deleteFails);
  }

  // Stays empty on success, which lets one comparison cover both the succeeding and the failing
  // rows.
  QString error;
  try {
    mwtest::await(controller->removeThisPc());
  } catch (const ApiException& e) {
    error = e.code();
  }

  EXPECT_EQ(error, c.error);
  EXPECT_EQ(repo().count("deleteDevice"), c.deletes ? 1 : 0);
  EXPECT_EQ(daemon->calls.contains("logout"), c.logsOut);
  // A refresh follows only a successful logout.
  EXPECT_EQ(repo().count("me") > 0, c.logsOut && error.isEmpty());
}

// The device is deleted first and the daemon logged out after it, so a failing server stops the
// work with the daemon still registered. A daemon registered elsewhere is logged out without a
// deletion, and a caller without rights gets neither. With no daemon running, the logout is still
// attempted, and its failure is what the caller sees.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveThisPcTest,
    ::testing::Values(
        RemoveCase{"SameServer", true, "https://a.test", true, {}, true, true, {}},
        RemoveCase{"OtherServer", true, "https://b.test", true, {}, false, true, {}},
        // The same server written differently is another server here.
        RemoveCase{
            "SameServerWrittenDifferently", true, "https://a.test/", true, {}, false, true, {}},
        RemoveCase{
            "NotOwnerNorAdmin", true, "https://a.test", false, {}, false, false, "forbidden"},
        RemoveCase{"ServerFails", true, "https://a.test", true, "internal", true, false,
                   "internal"},
        RemoveCase{"NoDaemon", false, "https://a.test", true, {}, false, true, "daemon_missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppControllerTest, RemoveThisPcIgnoresADeviceTheServerNoLongerHas) {
  signIn(QStringLiteral("https://a.test"));
  daemon->current.state = QStringLiteral("running");
  daemon->current.server = QStringLiteral("https://a.test");
  daemon->current.deviceId = QStringLiteral("pc-1");
  // Built in full to carry the HTTP status as well as the code. Unlike the "internal" failure in
  // the table, this one means the goal is already reached, so the logout must still follow.
  repo().failWith(QStringLiteral("deleteDevice"),
                  ApiException(QStringLiteral("not_found"), QStringLiteral("HTTP 404"), 404));

  mwtest::await(controller->removeThisPc());

  EXPECT_EQ(repo().last("deleteDevice")->args, QStringList{"pc-1"});
  EXPECT_TRUE(daemon->calls.contains("logout"));
}

}  // namespace
