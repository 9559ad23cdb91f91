/*
 * Builds the controller in SetUp with seams that capture the fixture, so a test steers it
 * afterwards by changing members such as factoryFails, configureRepo or systemLocale, which are
 * read at the moment of the call. The repositories handed out are kept in order, and repo() means
 * the latest. A sign-out waits on delay until the test releases it.
 */
#pragma once

// An AppController over fakes of everything it reaches: repositories made
// per server address, tokens and preferences in memory, a browser and a
// daemon that answer at once, a delay the test ends, a system locale.

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "qt_test_support.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/fake_session_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"

namespace mwtest {

using namespace std::chrono_literals;

// Queued calls come first; deferred deletions need the explicit second step, because processEvents
// leaves them pending.
inline void drainEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives back the ApiException so its code and message can be checked. Another exception type
// passes through, and no exception at all is a logic_error.
inline ApiException thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const ApiException& e) {
    return e;
  }
  throw std::logic_error("no ApiException");
}

class AppControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { controller = make(); }
  void TearDown() override {
    // Releasing after the reset lets a sign-out still lingering come to its end before the next
    // test.
    controller.reset();
    delay.release();
    drainEvents();
  }

  std::unique_ptr<AppController> make() {
    AppController::Seams seams;
    seams.repositories = [this](const QString& url, std::optional<QString> token) {
      if (factoryFails) throw std::runtime_error("no network stack");
      auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
      // Counted before the push below, so the first repository issues token-1.
      r->defaultToken = QStringLiteral("token-%1").arg(repos.size() + 1);
      // Runs before the controller gets the repository, so scripted answers and failures already
      // hold for its first request.
      if (configureRepo) configureRepo(*r);
      repos.push_back(r);
      return r;
    };
    seams.tokens = tokens;
    seams.googleBrowser = browser;
    seams.daemon = daemon;
    seams.localNodes = [] { return std::make_unique<MockLocalNode>(); };
    seams.delay = delay.function();
    seams.systemLocale = [this] { return systemLocale; };
    seams.pollInterval = 0ms;
    seams.hostname = [] { return std::optional<QString>(QStringLiteral("pc")); };
    auto c = std::make_unique<AppController>(SettingsStore(prefs), std::move(seams));
    QObject::connect(c.get(), &AppController::changed, [this] { ++notifications; });
    return c;
  }

  // Needs a repository to have been made. The reference stays valid after later sign-ins, since
  // repos keeps them all.
  FakeSessionRepository& repo() { return *repos.back(); }
  void signIn(const QString& server = QStringLiteral("https://a.test")) {
    mwtest::await(controller->signIn(QStringLiteral("alice"), QStringLiteral("pw"), server));
  }
  QVariant pref(const QString& key) const { return prefs->values.value(key); }

  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
  std::shared_ptr<FakeGoogleBrowser> browser = std::make_shared<FakeGoogleBrowser>();
  std::shared_ptr<FakeDaemonClient> daemon = std::make_shared<FakeDaemonClient>();
  ManualDelay delay;
  QLocale systemLocale{QLocale::English, QLocale::UnitedStates};
  bool factoryFails = false;
  std::function<void(FakeSessionRepository&)> configureRepo;
  std::vector<std::shared_ptr<FakeSessionRepository>> repos;
  int notifications = 0;
  // Declared last, hence destroyed first, while the members its seams refer to still exist.
  std::unique_ptr<AppController> controller;
};

}  // namespace mwtest
