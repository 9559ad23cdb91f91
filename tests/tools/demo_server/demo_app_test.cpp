// The app over the demo server, as a user meets it: connecting this PC and
// sharing a LAN device with a friend.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>

#include <memory>

#include <nlohmann/json.hpp>

#include "core/data/api_repository.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "demo_control_server.h"
#include "features/share/desktop_share_screen_model.h"
#include "qt_test_support.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/feedback.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// Given to the server and typed at sign-in; the two must match.
const std::string kPassword = "correct horse 42";

// Every test has its own server in this process and a controller that talks to it over HTTP. The
// daemon, browser, stores and delay are the fakes.
class DemoAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppController::Seams seams;  // the real API client
    seams.tokens = std::make_shared<MemoryTokenStore>();
    seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
    // Shared with the fixture, so a test can script the daemon after the controller has been
    // built.
    seams.daemon = daemon;
    // The returned function points back at `delay`, so `delay` must outlive whatever calls it.
    seams.delay = delay.function();
    seams.pollInterval = 0ms;
    // The same name as in the server's options below, so the app and the demo world agree on which
    // machine this is.
    seams.hostname = [] { return std::optional<QString>(QStringLiteral("vm")); };
    controller = std::make_unique<AppController>(
        SettingsStore(std::make_shared<MemoryPreferencesStore>()), std::move(seams));
  }
  void TearDown() override {
    // The controller goes first, while the delay it uses still exists. Releasing then lets
    // coroutines parked in the delay run to their end, and the last step carries out `deleteLater`
    // calls that no event loop would pick up any more.
    controller.reset();
    delay.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The returned store belongs to the controller, so the reference is good until `TearDown`.
  PruvelStore& signIn(const char* user) {
    mwtest::await(controller->signIn(QString::fromUtf8(user), QString::fromStdString(kPassword),
                                     QString::fromStdString(server.baseUrl())));
    PruvelStore* store = controller->store();
    store->setDesktopLayout(true);
    // A store can be loaded and already refreshing again; waiting for both gives the test a
    // settled state.
    EXPECT_TRUE(mwtest::waitFor([&] { return store->loaded() && !store->refreshing(); }));
    return *store;
  }

  // Members are destroyed in reverse order, so the controller goes before the delay, daemon and
  // server it works with.
  mwdemo::DemoControlServer server{{kPassword, 0, "vm"}};
  std::shared_ptr<FakeDaemonClient> daemon = std::make_shared<FakeDaemonClient>();
  ManualDelay delay;
  std::unique_ptr<AppController> controller;
};

TEST_F(DemoAppTest, ConnectingThisPcKeepsItThisDevice) {
  PruvelStore& store = signIn("demo");
  ASSERT_TRUE(store.thisDevice());
  // Taken now, because `thisDevice()` answers with another device once the PC is registered.
  const QString standIn = store.thisDevice()->id();

  // The daemon registers this PC with the key the app made for it.
  json registered;
  // Runs while `connectThisPc` is awaited below, so the locals it captures by reference are still
  // alive.
  daemon->onUp = [&] {
    // The logged call is split at blanks; its third part, index 2, is the key sent as `auth_key`.
    const QStringList up = daemon->calls.constLast().split(QLatin1Char(' '));
    httplib::Client machine("127.0.0.1", server.port());
    const json body = {{"name", "vm"},
                       {"os", "linux"},
                       {"os_version", "Debian 12"},
                       {"kind", "desktop"},
                       {"node_key", "nk-this"},
                       {"hostname", "vm"},
                       {"auth_key", up.value(2).toStdString()}};
    auto r = machine.Post("/api/v1/machine/register", body.dump(), "application/json");
    // A failed ASSERT leaves just this lambda. `registered` then stays null, and the check after
    // `connectThisPc` stops the test.
    ASSERT_TRUE(r && r->status == 200);
    registered = json::parse(r->body)["device"];
    // From here the fake daemon reports the id the server handed out.
    daemon->current.deviceId = QString::fromStdString(registered["id"]);
    daemon->current.deviceName = QStringLiteral("vm");
    daemon->current.meshIp = QString::fromStdString(registered.value("mesh_ip", ""));
  };
  mwtest::await(controller->connectThisPc());
  ASSERT_FALSE(registered.is_null());
  const QString id = QString::fromStdString(registered["id"]);
  ASSERT_NE(id, standIn);  // the server made a new device for this PC

  ASSERT_TRUE(mwtest::waitFor([&] { return store.thisDeviceId() == id && !store.refreshing(); }));
  ASSERT_TRUE(store.thisDevice());
  EXPECT_EQ(store.thisDevice()->name(), "vm");
  EXPECT_FALSE(store.deviceById(standIn));
  EXPECT_EQ(store.sortedDevices().first().id(), id);
  EXPECT_EQ(store.thisDevice()->connection().type(), ConnectionType::self);
}

TEST_F(DemoAppTest, TheFriendGetsTheLanAddressThePagePreviewed) {
  PruvelStore& store = signIn("demo");
  QString nas;
  for (const Device& d : store.devices())
    if (d.name() == "home-nas") nas = d.id();
  ASSERT_FALSE(nas.isEmpty());
  QObject snackHost;
  // `Feedback::instance()` is shared across tests, so what an earlier one left is cleared first.
  Feedback::instance()->reset();
  Feedback::instance()->attachMessenger(&snackHost);

  DesktopShareScreenModel page;
  page.setStore(&store);
  page.setDeviceId(nas);
  page.setFriendId(QStringLiteral("u-mira"));
  QSignalSpy done(&page, &DesktopShareScreenModel::closeRequested);
  page.load();
  ASSERT_TRUE(mwtest::waitFor([&] { return page.ready(); }));
  // With the device itself left out and one LAN address chosen, the bundle must hold exactly one
  // share, as checked below.
  page.setIncludeDevice(false);
  page.setIncludeLan(true);
  page.setLanSelected(QStringLiteral("192.168.1.20"), true);
  // Read before sending, to compare the page's promise with what the server then gives the friend.
  const QString previewed = page.virtualIp(QStringLiteral("192.168.1.20"));
  EXPECT_EQ(page.rangeText(), "10.77.1.x");
  page.send();
  // The page asks to be closed once; after that the bundle is looked up on the server.
  ASSERT_TRUE(mwtest::waitFor([&] { return done.size() == 1; }));

  // What Mira is offered.
  auto mira =
      std::make_shared<ApiRepository>(QString::fromStdString(server.baseUrl() + "/"),
                                      QString::fromStdString(server.tokenFor("mira").value_or("")));
  // Read with Mira's own token, so this is the recipient's view and not the sender's.
  const QList<ShareBundle> bundles = mwtest::await(mira->bundles());
  ASSERT_EQ(bundles.size(), 1);
  ASSERT_EQ(bundles[0].shares().size(), 1);
  ASSERT_TRUE(bundles[0].shares()[0].lan());
  EXPECT_EQ(bundles[0].shares()[0].lan()->virtualIp(), previewed);
  // `snackHost` ends with this test, so the shared object is reset while it still exists.
  Feedback::instance()->reset();
}

}  // namespace
