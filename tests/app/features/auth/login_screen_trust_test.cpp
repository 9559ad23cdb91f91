// The sign-in screen over the real API client: a server whose certificate
// is refused is named as such, not as one that cannot be reached.
#include "features/auth/login_screen_model.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/state/app_controller.h"
#include "fake_control_server/fake_tls_server.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace {

// Makes a throwaway authority acceptable to the whole process for the length of a test, so a
// refusal comes from the served certificate's own state and not from an unknown issuer.
class LoginScreenTrustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from sharing, and then deleting,
    // each other's certificates.
    folder =
        std::filesystem::temp_directory_path() / ("mw-login-tls-" + std::to_string(::getpid()));
    ca = mwtest::makeTestCa(folder);
    // Starts from the saved configuration, so the usual authorities stay and the test one is added
    // to them.
    QSslConfiguration config = untrusted;
    config.addCaCertificates(
        QSslCertificate::fromPath(QString::fromStdString(ca.ca_file.string()), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(config);

    AppController::Seams seams;  // the real API client
    seams.tokens = std::make_shared<MemoryTokenStore>();
    seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
    seams.daemon = std::make_shared<FakeDaemonClient>();
    seams.delay = delay.function();
    seams.pollInterval = 0ms;
    seams.hostname = [] { return std::optional<QString>(QStringLiteral("pc")); };
    controller = std::make_unique<AppController>(
        SettingsStore(std::make_shared<MemoryPreferencesStore>()), std::move(seams));
    model.setController(controller.get());
  }
  void TearDown() override {
    // The model holds a plain pointer to the controller, so it lets go before the controller is
    // destroyed.
    model.setController(nullptr);
    controller.reset();
    delay.release();
    // Deferred deletes wait for an event loop, and none runs here; sending them by hand frees
    // those objects before the default configuration and the folder go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSslConfiguration::setDefaultConfiguration(untrusted);
    std::filesystem::remove_all(folder);
  }

  // Read while the fixture is constructed, before SetUp changes the process-wide default, so
  // TearDown can put the same value back.
  const QSslConfiguration untrusted = QSslConfiguration::defaultConfiguration();
  std::filesystem::path folder;
  mwtest::TestCa ca;
  ManualDelay delay;
  std::unique_ptr<AppController> controller;
  LoginScreenModel model;
};

TEST_F(LoginScreenTrustTest, AnExpiredCertificateIsNamedOnCheckAndOnSignIn) {
  // The handler would answer any request with 200, so an accepted handshake would show up in the
  // request count checked at the end.
  mwtest::FakeTlsServer server(
      ca, [](const mwtest::RecordedRequest&) { return mwtest::Answer::json(200, "{}"); },
      mwtest::ServedCert::Expired);
  const QString sentence =
      QStringLiteral("The server’s certificate isn’t trusted: it has expired.");
  model.setServer(QString::fromStdString(server.baseUrl()));

  model.check();
  ASSERT_TRUE(mwtest::waitFor([&] { return model.hasServerLine(); }, 20s));
  EXPECT_FALSE(model.serverLineOk());
  EXPECT_EQ(model.serverLine(), sentence);

  model.setLogin(QStringLiteral("ann"));
  model.setPassword(QStringLiteral("secret"));
  model.submit();
  // submit() finishes later; the wait ends when the model is no longer busy, and only then is the
  // error text final.
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.busy(); }, 20s));
  EXPECT_EQ(model.errorText(), sentence);
  // Neither the check nor the password went out.
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_FALSE(controller->signedIn());
}

}  // namespace
