// The controller over the real API client and the fake control server.
#include "core/state/app_controller.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "core/local/mock_local_node.h"
#include "core/models/user.h"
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
  void SetUp() override {
    AppController::Seams seams;  // the real API client
    seams.tokens = tokens;
    seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
    seams.daemon = std::make_shared<FakeDaemonClient>();
    seams.delay = delay.function();
    seams.pollInterval = 0ms;
    seams.hostname = [] { return std::optional<QString>(QStringLiteral("pc")); };
    controller = std::make_unique<AppController>(SettingsStore(prefs), std::move(seams));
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
};

TEST_F(AppControllerServerTest, RestoreOpensTheSavedSession) {
  tokens->token = QString::fromStdString(server.issueToken("alice"));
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
  EXPECT_EQ(tokens->token, QString::fromStdString(token));
  const auto logins = server.journal("POST", "/api/v1/auth/login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(logins[0].body).value("login", ""), "alice");
}

TEST_F(AppControllerServerTest, ManyUnauthorizedAnswersSignOutOnceWithOneLogout) {
  // A token the server never issued: every load of the refresh answers 401.
  tokens->token = QStringLiteral("stale");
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
  EXPECT_EQ(tokens->token, std::nullopt);
}

}  // namespace
