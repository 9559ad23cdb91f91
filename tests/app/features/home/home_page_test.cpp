#include "features/home/mobile_home_screen_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_shell.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/motion.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// The id doubles as the name, so expected texts can be read off the id. The extra fields are
// merged last and win over the defaults: a test replaces the connection by one with a round-trip
// time this way.
Device dev(const char* id, bool online, const char* type, const DeviceJson& extra = {}) {
  return Device::fromJson(DeviceJson{}
                              .id(id)
                              .name(id)
                              .meshIp("100.64.0.1")
                              .online(online)
                              .connection(ConnectionJson(type).relayRegion("fra"))
                              .update(extra));
}

class HomePage : public StorePageTest<MobileHomeScreenModel> {
 protected:
  // The answer has to be in place before open, which brings up the store that reads it. The host
  // names this device by its id; nullopt means that none is set.
  void start(QList<Device> devices, std::optional<QString> host = QStringLiteral("desk")) {
    repo->answer("devices", std::move(devices));
    open(host);
  }

  HubShell shell;
};

TEST_F(HomePage, TilesCountOnlineDirectAndRelayed) {
  // Online are desk, nas and tv, hence 3 of 5. Direct counts desk and nas, relay counts tv, and
  // the two that are not online add to the total alone.
  start({dev("desk", true, "self"), dev("nas", true, "direct"), dev("tv", true, "relay"),
         dev("old", false, "offline"), dev("pi", false, "unknown")});
  KeyedListModel* tiles = model->tiles();
  // Tiles are looked up by key, so their order is free to change.
  const auto tile = [&](const char* key, const char* role) {
    return tiles->value(tiles->indexOf(key), role);
  };
  ASSERT_EQ(tiles->count(), 3);
  EXPECT_EQ(tile("online", "value"), "3/5");
  EXPECT_EQ(tile("direct", "value"), "2");  // this device counts as not relayed
  EXPECT_EQ(tile("relay", "value"), "1");
  EXPECT_EQ(tile("online", "label"), "Online");
  EXPECT_EQ(tile("direct", "tone").toInt(), int(Tone::Value::Green));
  // This device is on the card, not in the list.
  EXPECT_EQ(model->thisDeviceLine(), "desk · 100.64.0.1");
  EXPECT_EQ(model->devices()->count(), 4);
  EXPECT_EQ(model->devices()->indexOf("desk"), -1);
  EXPECT_FALSE(model->showLoading());
  EXPECT_FALSE(model->showEmpty());
}

// No count is made up before a device list: the tiles load until one
// comes, show a dash beside the banner when the first refresh failed, and
// count once a refresh brings the list.
TEST_F(HomePage, TilesShowNoCountBeforeADeviceList) {
  // The three tiles' values for one role, joined by spaces. Three empty values therefore read as
  // two spaces, which is what the checks before a device list compare with.
  const auto tiles = [&](const char* role) {
    QStringList values;
    for (const char* key : {"online", "direct", "relay"})
      values.append(model->tiles()->value(model->tiles()->indexOf(key), role).toString());
    return values.join(' ');
  };
  // The model is made here without a store, because the fixture's open would go past the stage
  // being looked at.
  model = std::make_unique<MobileHomeScreenModel>();
  EXPECT_EQ(tiles("loading"), "true true true");
  EXPECT_EQ(tiles("value"), "  ");

  // The list is stored although the call is set to fail: once succeed lifts the failure, the same
  // two devices are answered.
  repo->answer("devices", QList<Device>{dev("desk", true, "self"), dev("tv", true, "relay")});
  repo->fail("devices", "network");
  // Built but not started, so attaching it to the model must still leave the tiles loading. The
  // first refresh comes with start below.
  store = std::make_unique<PruvelStore>(
      std::make_unique<MockLocalNode>(), 0ms, repo, QStringLiteral("https://fake.test"),
      SettingsStore(std::make_shared<MemoryPreferencesStore>()),
      [] { return std::optional<QString>(QStringLiteral("desk")); });
  model->setStore(store.get());
  EXPECT_EQ(tiles("loading"), "true true true");
  EXPECT_EQ(tiles("value"), "  ");

  mwtest::await(store->start());
  ASSERT_TRUE(model->showError());
  EXPECT_EQ(tiles("loading"), "false false false");
  EXPECT_EQ(tiles("value"), "— — —");

  repo->succeed("devices");
  mwtest::await(store->refresh());
  EXPECT_EQ(tiles("loading"), "false false false");
  // Both devices are online; desk, being this device, counts as direct and tv as relayed.
  EXPECT_EQ(tiles("value"), "2/2 1 1");
}

TEST_F(HomePage, DeviceRowsTakeTheirToneFromTheConnection) {
  // The pair pi and gw shows which fact decides first: both have an unknown connection, but gw is
  // offline and turns red, while pi is online and stays neutral.
  start({dev("nas", true, "direct", DeviceJson{}.connection(ConnectionJson("direct").rttMs(9))),
         dev("tv", true, "relay"), dev("old", false, "offline"), dev("pi", true, "unknown"),
         dev("gw", false, "unknown", DeviceJson{}.exitNode())});
  struct Case {
    const char* id;
    Tone::Value dot;
    Tone::Value latency;
  } cases[] = {{"nas", Tone::Value::Green, Tone::Value::Green},
               {"tv", Tone::Value::Amber, Tone::Value::Amber},
               {"old", Tone::Value::Red, Tone::Value::Red},
               {"pi", Tone::Value::Neutral, Tone::Value::Muted},
               {"gw", Tone::Value::Red, Tone::Value::Red}};
  for (const Case& c : cases) {
    const int row = model->devices()->indexOf(c.id);
    ASSERT_GE(row, 0) << c.id;
    EXPECT_EQ(model->devices()->value(row, "dotTone").toInt(), int(c.dot)) << c.id;
    EXPECT_EQ(model->devices()->value(row, "latencyTone").toInt(), int(c.latency)) << c.id;
  }
  const int gw = model->devices()->indexOf("gw");
  // The address sits between directional isolates (U+2066 and U+2069), which keep it left to right
  // inside a right-to-left line.
  EXPECT_EQ(model->devices()->value(gw, "line").toString(), "\u2066100.64.0.1\u2069 · exit");
}

TEST_F(HomePage, SwitchBellAndAccount) {
  start({}, std::nullopt);
  EXPECT_EQ(model->thisDeviceLine(), "Not set");
  EXPECT_TRUE(model->connected());
  EXPECT_EQ(model->connectionTitle(), "Connected");
  model->setConnected(false);
  // Switching the connection is asynchronous, so the title is read after the model has followed.
  ASSERT_TRUE(mwtest::waitFor([&] { return !model->connected(); }));
  EXPECT_EQ(model->connectionTitle(), "Disconnected");

  EXPECT_EQ(model->bellLabel(), "Notifications");
  // An empty list with an unread number of 3: the label takes that number and does not count the
  // entries.
  repo->answer("notifications", NotificationsResult({}, 3));
  mwtest::await(store->refresh());
  EXPECT_EQ(model->bellLabel(), "Notifications, 3 unread");
  EXPECT_EQ(model->unread(), 3);

  model->openNotifications();
  model->openExit();
  model->openDevice("nas");
  model->openAccount();
  EXPECT_EQ(shell.calls,
            (QStringList{"openNotifications", QStringLiteral("go %1").arg(int(Dest::ExitNodes)),
                         "openDevice nas", QStringLiteral("go %1").arg(int(Dest::Settings))}));
}

// "No devices yet" only once a device list has said so: a first refresh
// that fails shows the banner alone, and a later failure keeps the note an
// empty list gave.
TEST_F(HomePage, TheEmptyNoteWaitsForADeviceList) {
  repo->answer("devices", QList<Device>{});
  repo->fail("devices", "network");
  open(QStringLiteral("desk"));
  EXPECT_TRUE(model->showError());
  EXPECT_FALSE(model->showEmpty());
  EXPECT_FALSE(model->showLoading());

  repo->succeed("devices");
  model->refresh();
  // Waits for the refresh to be over as well as for the error to go, so that the failure set next
  // cannot reach a read that still runs.
  EXPECT_TRUE(mwtest::waitFor([&] { return !model->showError() && !store->refreshing(); }));
  EXPECT_TRUE(model->showEmpty());

  repo->fail("devices", "network");
  mwtest::await(store->refresh());
  EXPECT_TRUE(model->showError());
  EXPECT_TRUE(model->showEmpty());
  EXPECT_FALSE(model->showLoading());
}

TEST_F(HomePage, ExitRowFollowsTheNode) {
  start({});
  EXPECT_EQ(model->exitValue(), "None");
  // The device list is empty, so the chosen node has no entry to take a name from and the row
  // falls back to "None".
  mwtest::await(store->local().useExitNode(QStringLiteral("gone")));
  EXPECT_EQ(model->exitValue(), "None");  // the store no longer lists it
  mwtest::await(store->local().setExitMode(ExitMode::perApp));
  EXPECT_EQ(model->exitValue(), "Per app");
  EXPECT_EQ(model->exitLabel(), "Exit node: Per app");
}

// The glow holds still at 0.45 without motion and pulses once motion is
// allowed, without the page being built again.
TEST_F(HomePage, GlowFollowsReducedMotion) {
  start({});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Home
    MobileHomeScreen { width: 430; height: 900 }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  QQuickItem* glow = harness().find("glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->isVisible());
  EXPECT_DOUBLE_EQ(glow->opacity(), 0.45);
  Motion::instance()->setAnimationsAllowed(true);
  // Lets the animation take a first step; the opacity is still 0.45 until events are processed.
  QCoreApplication::processEvents();
  EXPECT_NE(glow->opacity(), 0.45);
  // The same item as before, which shows that the page was not rebuilt.
  EXPECT_EQ(harness().find("glow"), glow);
  // The motion setting belongs to the whole process, so it is put back for the tests that follow.
  // The page lets go of the store before the fixture destroys it.
  Motion::instance()->setAnimationsAllowed(false);
  root->setProperty("store", QVariant());
}

}  // namespace
