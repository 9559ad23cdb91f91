// The share page over the real API client and the fake control server: the
// bodies it sends.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include "core/data/api_repository.h"
#include "core/local/mock_local_node.h"
#include "fake_control_server/fake_control_server.h"
#include "features/share/desktop_share_screen_model.h"
#include "share_fixtures.h"
#include "ui/feedback.h"
#include "wait_for.h"

using namespace sharetest;

namespace {

// Drives the page model from loading to sending and then reads the server's journal, so what is
// checked is the JSON on the wire and not the model's own state. The steps depend on each other:
// the exit share can only be included once the role is on.
TEST(ShareServer, TheSharePageSendsTheRoleSwitchAndTheShares) {
  mwtest::FakeControlServer server;
  const json lans = json::array({lanJson("192.168.1.10", "nas"), lanJson("192.168.1.20", "tv")});
  server.addDevice(deviceJson("d1", "box", {.subnet = true, .exit = false}).lanDevices(lans));
  server.addDevice(deviceJson("d2", "laptop"));
  server.setResource(
      "/friends",
      {{"friends",
        json::array({FriendJson{}.user(userJson("u-bob", "Bob")).online().deviceCount(1)})}});

  // The repository speaks HTTP to the fake server, while the store's local node below is a mock.
  auto repo = std::make_shared<ApiRepository>(QString::fromStdString(server.baseUrl() + "/"),
                                              QString::fromStdString(server.issueToken("alice")));
  PruvelStore store(std::make_unique<MockLocalNode>(), 0ms, repo,
                    QString::fromStdString(server.baseUrl()),
                    SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                    [] { return std::optional<QString>(); });
  mwtest::await(store.start());
  QObject snackHost;
  Feedback::instance()->reset();
  Feedback::instance()->attachMessenger(&snackHost);

  DesktopShareScreenModel page;
  page.setStore(&store);
  page.setDeviceId(QStringLiteral("d1"));
  // Attached before anything is sent, because the signal marks the end of the asynchronous send
  // that the test waits for.
  QSignalSpy done(&page, &DesktopShareScreenModel::closeRequested);
  page.load();
  ASSERT_TRUE(mwtest::waitFor([&] { return page.ready(); }));
  // The test never picks a recipient: the only friend is already chosen once the page is ready,
  // and u-bob ends up in the body.
  EXPECT_EQ(page.friendName(), QStringLiteral("Bob"));

  EXPECT_FALSE(page.exitAllowed());
  // The server switches the role on (its answer to the patch).
  server.setResource(
      "/devices",
      {{"devices",
        json::array({deviceJson("d1", "box", {.subnet = true, .exit = true}).lanDevices(lans),
                     deviceJson("d2", "laptop")})}});
  page.turnOnExit();
  ASSERT_TRUE(mwtest::waitFor([&] { return page.exitAllowed(); }));
  page.setIncludeExit(true);
  // The cap is typed in decimal gigabytes: 25 becomes 25 × 1,000,000,000 = 25000000000 bytes in
  // the exit item.
  page.editCap(QStringLiteral("25"));
  page.setIncludeLan(true);
  // Only one of the two LAN devices is ticked, so exactly one subnet item is expected.
  page.setLanSelected(QStringLiteral("192.168.1.20"), true);
  page.setAllPorts(false);
  page.addRule(PortRule(PortProto::tcp, 3389, 3389, QStringLiteral("rdp")));
  // Two hours go out as 2 × 3600 = 7200 seconds.
  page.setDuration(ShareDuration::TwoHours);
  page.send();
  ASSERT_TRUE(mwtest::waitFor([&] { return done.size() == 1; }));

  const auto patches = server.journal("PATCH", "/api/v1/devices/d1");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(json::parse(patches[0].body), json({{"exit_node_enabled", true}}));
  const auto posts = server.journal("POST", "/api/v1/shares");
  ASSERT_EQ(posts.size(), 1u);
  // Parsed values are compared, so key order doesn't matter, but the order of the items does:
  // device, subnet, exit node.
  EXPECT_EQ(json::parse(posts[0].body),
            json::parse(R"({"recipient_id":"u-bob","duration_seconds":7200,"items":[
              {"kind":"device","device_id":"d1","ports":[{"proto":"tcp","from":3389,"to":3389,"label":"rdp"}]},
              {"kind":"subnet","device_id":"d1","lan_ip":"192.168.1.20"},
              {"kind":"exit_node","device_id":"d1","data_cap_bytes":25000000000}]})"));
  // The attached messenger is a local object and the Feedback instance outlives this test, so it
  // is reset before that object goes out of scope.
  Feedback::instance()->reset();
}

}  // namespace
