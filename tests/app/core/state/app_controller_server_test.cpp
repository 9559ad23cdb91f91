// The controller over the real API client and the fake control server.
#include "core/state/app_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "core/data/api_repository.h"
#include "core/local/mock_local_node.h"
#include "core/models/user.h"
#include "core/state/qsettings_preferences_store.h"
#include "fake_control_server/fake_control_server.h"
#include "qt_test_support.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace {

class AppControllerServerTest : public ::testing::Test {
 protected:
  void SetUp() override { make(prefs); }
  void make(std::shared_ptr<PreferencesStore> preferences) {
    AppController::Seams seams;  // the real API client, watched
    seams.repositories = [this](const QString& url, std::optional<QString> token) {
      if (token) tokenSentTo.append(url);
      return std::make_shared<ApiRepository>(url, std::move(token));
    };
    seams.tokens = tokens;
    seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
    seams.daemon = std::make_shared<FakeDaemonClient>();
    seams.delay = delay.function();
    seams.pollInterval = 0ms;
    seams.hostname = [] { return std::optional<QString>(QStringLiteral("pc")); };
    controller =
        std::make_unique<AppController>(SettingsStore(std::move(preferences)), std::move(seams));
  }
  void TearDown() override {
    controller.reset();
    delay.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QString base() const { return QString::fromStdString(server.baseUrl()); }
  std::size_t count(const char* method, const char* path) const {
    return server.journal(method, path).size();
  }

  mwtest::FakeControlServer server;
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
  ManualDelay delay;
  std::unique_ptr<AppController> controller;
  // The server addresses a repository was given a token for.
  QStringList tokenSentTo;
};

TEST_F(AppControllerServerTest, RestoreOpensTheSavedSession) {
  tokens->token = SavedToken{QString::fromStdString(server.issueToken("alice")), base()};
  prefs->values.insert(QStringLiteral("server_url"), base() + QStringLiteral("/"));

  mwtest::await(controller->restore());
  ASSERT_TRUE(controller->signedIn());
  mwtest::await(controller->store()->refresh());

  EXPECT_FALSE(controller->store()->lastError().has_value());
  ASSERT_TRUE(controller->store()->me().has_value());
  EXPECT_EQ(controller->store()->me()->username(), QStringLiteral("alice"));
  EXPECT_EQ(controller->store()->serverKey(), base());
}

TEST_F(AppControllerServerTest, SignInSavesTheNormalisedServerAndTheIssuedToken) {
  const std::string token = server.addAccount("alice", "s3cret");
  const QString typed = QStringLiteral("  127.0.0.1:%1// ").arg(server.port());

  mwtest::await(controller->signIn(QStringLiteral(" alice "), QStringLiteral("s3cret"), typed));

  EXPECT_TRUE(controller->signedIn());
  EXPECT_EQ(prefs->values.value(QStringLiteral("server_url")).toString(), base());
  EXPECT_EQ(tokens->token, (SavedToken{QString::fromStdString(token), base()}));
  const auto logins = server.journal("POST", "/api/v1/auth/login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(logins[0].body).value("login", ""), "alice");
}

TEST_F(AppControllerServerTest, ManyUnauthorizedAnswersSignOutOnceWithOneLogout) {
  // A token the server never issued: every load of the refresh answers 401.
  tokens->token = SavedToken{QStringLiteral("stale"), base()};
  prefs->values.insert(QStringLiteral("server_url"), base());
  mwtest::await(controller->restore());
  ASSERT_TRUE(controller->signedIn());

  mwtest::await(controller->store()->refresh());
  // The sign-out lingers once its logout has answered, and every 401 of the
  // refresh was handled before the refresh ended: nothing more is to come.
  ASSERT_TRUE(mwtest::waitForEq([&] { return delay.waiting(); }, 1));

  EXPECT_GE(count("GET", "/api/v1/devices"), 1u);
  EXPECT_EQ(count("POST", "/api/v1/auth/logout"), 1u);
  EXPECT_TRUE(controller->signedOut());
  EXPECT_TRUE(controller->sessionEnded());
  EXPECT_EQ(tokens->token, std::nullopt);
}

// The settings file is garbage: the saved server is gone and the default
// one would be used. The token stays unsent and saved, the sign-in screen
// offers the token's own server, and the file is left as it was.
TEST_F(AppControllerServerTest, AGarbageSettingsFileSendsTheTokenNowhere) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("marrowin.conf"));
  static const char kGarbage[] = "\x00\xff\xfe[[[\n=\x01 server_url\x02\n\xc3(\n";
  const QByteArray garbage(kGarbage, sizeof kGarbage - 1);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
  }
  const SavedToken entry{QString::fromStdString(server.issueToken("alice")), base()};
  tokens->token = entry;
  make(std::make_shared<QSettingsPreferencesStore>(
      std::make_unique<QSettings>(file, QSettings::IniFormat)));

  mwtest::await(controller->restore());

  EXPECT_TRUE(controller->signedOut());
  EXPECT_FALSE(controller->sessionEnded());
  EXPECT_EQ(controller->signInServer(), base());
  EXPECT_TRUE(tokenSentTo.isEmpty()) << tokenSentTo.join(' ').toStdString();
  EXPECT_EQ(tokens->token, entry);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), garbage);

  // Signing in again there binds a new token, and the address is saved.
  const std::string fresh = server.addAccount("alice", "s3cret");
  mwtest::await(controller->signIn("alice", "s3cret", controller->signInServer()));
  EXPECT_TRUE(controller->signedIn());
  EXPECT_EQ(tokens->token, (SavedToken{QString::fromStdString(fresh), base()}));
  EXPECT_EQ(controller->settings().savedServerUrl(), base());
}

// Another server saved than the token's: it never sees the token, though
// the session it would open there refreshes at once.
TEST_F(AppControllerServerTest, AnotherSavedServerNeverSeesTheToken) {
  mwtest::FakeControlServer other;
  const std::string token = server.issueToken("alice");
  tokens->token = SavedToken{QString::fromStdString(token), base()};
  prefs->values.insert(QStringLiteral("server_url"), QString::fromStdString(other.baseUrl()));

  mwtest::await(controller->restore());
  if (PruvelStore* store = controller->store()) mwtest::await(store->refresh());

  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(controller->signInServer(), base());
  for (const auto& request : other.journal())
    EXPECT_NE(request.header("Authorization"), "Bearer " + token) << request.rawPath;
  EXPECT_TRUE(tokenSentTo.isEmpty());
  EXPECT_EQ(prefs->values.value(QStringLiteral("server_url")).toString(),
            QString::fromStdString(other.baseUrl()));
}

}  // namespace
