// The demo server's world changes as a real server's would, refuses bad
// input without losing anything, and its program logs requests without
// their secrets.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "demo_control_server.h"
#include "records/device_json.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "records/user_json.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The fixtures start their servers with it, and the program test writes it into the password file.
const std::string kPassword = "correct horse 42";

// Status 0 with a null body means no HTTP answer came at all.
struct Reply {
  int status = 0;
  json body;
};

// A fresh server with its seeded world is built for every test, so tests may change that world
// without putting it back.
class DemoServerTest : public ::testing::Test {
 protected:
  // With 0 as the second option the server keeps its seeded 12 devices; the large fixture below
  // passes 1000 instead.
  explicit DemoServerTest(mwdemo::DemoOptions options = {kPassword, 0, "test-host"})
      : server_(options), client_("127.0.0.1", server_.port()) {}

  // A null `body` sends empty text, while `json::object()` sends "{}". GET and DELETE send no body
  // either way.
  Reply call(const std::string& method, const std::string& path, const std::string& token,
             const json& body = nullptr) {
    httplib::Headers headers;
    // An empty token leaves the header out, which is how tests make a request without signing in.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const std::string full = "/api/v1" + path;
    const std::string text = body.is_null() ? "" : body.dump();
    // A method not named here falls through to DELETE, so a misspelt one would send that.
    httplib::Result r = method == "GET"     ? client_.Get(full, headers)
                        : method == "POST"  ? client_.Post(full, headers, text, "application/json")
                        : method == "PATCH" ? client_.Patch(full, headers, text, "application/json")
                        : method == "PUT"   ? client_.Put(full, headers, text, "application/json")
                                            : client_.Delete(full, headers);
    // A failed connection becomes status 0, which shows up as a wrong status in the test instead
    // of a dereferenced empty result.
    if (!r) return {};
    // With exceptions off, a body that is not JSON, such as the empty one of a 204, gives a
    // discarded value instead of throwing.
    return {r->status, json::parse(r->body, nullptr, false)};
  }

  // Returns an empty string when refused. Passing that on makes the following calls go out without
  // a token.
  std::string signIn(const std::string& login, const std::string& password = kPassword) {
    const Reply r = call("POST", "/auth/login", "", {{"login", login}, {"password", password}});
    return r.status == 200 ? r.body.value("token", "") : "";
  }

  // The device of that name in a list, null when there is none.
  static json byName(const json& list, const std::string& name) {
    // The first match wins, and it is returned as a copy, so the list may be a temporary.
    for (const auto& item : list)
      if (device(item).name() == name) return item;
    return nullptr;
  }
  static DeviceJson device(const json& answer) { return DeviceJson::of(answer); }

  // Declared before the client, whose constructor needs the port the server is listening on.
  mwdemo::DemoControlServer server_;
  httplib::Client client_;
};

TEST_F(DemoServerTest, SignInRegisterAndSignOut) {
  EXPECT_EQ(call("POST", "/auth/login", "", {{"login", "demo"}, {"password", "wrong"}}).status,
            401);
  EXPECT_EQ(call("GET", "/me", "").status, 401);
  EXPECT_EQ(call("GET", "/me", "made-up-token").status, 401);

  // The email works as a login as well; `/me` below shows it is the same user "demo".
  const std::string token = signIn("demo@demo.test");
  ASSERT_FALSE(token.empty());
  // Tokens are not derived from the user name.
  EXPECT_EQ(token.find("demo", 5), std::string::npos);
  const Reply me = call("GET", "/me", token);
  EXPECT_EQ(me.body["user"]["username"], "demo");
  EXPECT_EQ(me.body["stats"]["devices"], 12);
  EXPECT_GT(me.body["stats"]["unread_notifications"], 0);

  // A taken username is a conflict, 409, while the next one, with a blank in it, is malformed,
  // 400.
  EXPECT_EQ(call("POST", "/auth/register", "",
                 {{"username", "demo"}, {"email", "x@y.z"}, {"password", "longenough"}})
                .status,
            409);
  EXPECT_EQ(call("POST", "/auth/register", "",
                 {{"username", "new one"}, {"email", "x@y.z"}, {"password", "longenough"}})
                .status,
            400);
  const Reply made = call("POST", "/auth/register", "",
                          {{"username", "newbie"},
                           {"email", "n@demo.test"},
                           {"password", "longenough"},
                           {"display_name", "New Bie"}});
  ASSERT_EQ(made.status, 200);
  // The token that registering returns works at once, without a separate sign-in.
  EXPECT_EQ(call("GET", "/me", made.body["token"]).body["user"]["display_name"], "New Bie");
  EXPECT_FALSE(signIn("newbie", "longenough").empty());

  // Signing out ends the token itself: the same one that read `/me` above now gets 401.
  EXPECT_EQ(call("POST", "/auth/logout", token).status, 204);
  EXPECT_EQ(call("GET", "/me", token).status, 401);
}

TEST_F(DemoServerTest, SeededWorldHasEveryKindAndState) {
  const std::string token = signIn("demo");
  const json devices = call("GET", "/devices", token).body["devices"];
  ASSERT_EQ(devices.size(), 12u);
  // Sets drop repeats, so their sizes count distinct values: 12 devices, 7 kinds.
  std::set<std::string> kinds, types;
  for (const auto& d : devices) kinds.insert(device(d).kind());
  EXPECT_EQ(kinds.size(), 7u);
  const std::string self = device(byName(devices, "test-host")).id();
  // Connection types depend on where one looks from, so the list is read again as seen by this
  // machine, which makes its own entry "self".
  const json seen = call("GET", "/devices?view_from=" + self, token).body["devices"];
  for (const auto& d : seen) types.insert(device(d).connectionType());
  EXPECT_EQ(types, (std::set<std::string>{"self", "direct", "relay", "offline"}));

  const json friends = call("GET", "/friends", token).body["friends"];
  bool online = false, offline = false;
  // The conditional yields one of the two flags as an lvalue, and that flag is set; both must have
  // been hit at the end.
  for (const auto& f : friends) (FriendJson::of(f).isOnline() ? online : offline) = true;
  EXPECT_TRUE(online && offline);
  const json requests = call("GET", "/friends/requests", token).body;
  EXPECT_EQ(requests["incoming"].size(), 1u);
  EXPECT_EQ(requests["outgoing"].size(), 1u);
  // One pending bundle can carry several shares; the first one here has two.
  EXPECT_EQ(call("GET", "/shares/bundles?direction=incoming&status=pending", token)
                .body["bundles"][0]["shares"]
                .size(),
            2u);
  EXPECT_EQ(call("GET", "/dns/suggestions", token).body["suggestions"][0]["diff"].size(), 3u);
  EXPECT_EQ(call("GET", "/exit-nodes", token).body["shared"].size(), 1u);
  EXPECT_EQ(call("GET", "/rooms", token).body["friends"].size(), 1u);
}

// What a new user reads of the seeded account holds together: a friend is
// in one room, and only where they joined; a room I am only invited to is
// not mine; a profile without ports has none; the server names a version.
TEST_F(DemoServerTest, TheSeededAccountReadsConsistently) {
  const std::string token = signIn("demo");
  const json friends = call("GET", "/friends", token).body["friends"];
  // Gives nothing both for an unknown friend and for one who is not playing, since `playing` is
  // not an object then.
  const auto played = [&](const char* name) -> std::optional<FriendPlayingJson> {
    for (const auto& f : friends) {
      const FriendJson listed = FriendJson::of(f);
      if (listed.user().value("username", "") == name && listed.playing().is_object())
        return FriendPlayingJson::of(listed.playing());
    }
    return std::nullopt;
  };
  // Mira is in a room the demo user has joined, the counterpart to Tarek's room further down.
  const auto mira = played("mira");
  ASSERT_TRUE(mira);
  EXPECT_EQ(mira->roomName(), "Friday night");
  EXPECT_TRUE(mira->isInMyRoom());
  const auto tarek = played("tarek");
  ASSERT_TRUE(tarek);
  EXPECT_EQ(tarek->roomName(), "Valheim crew");
  EXPECT_FALSE(tarek->isInMyRoom());  // only invited
  EXPECT_EQ(tarek->memberCount(), 2);

  const json games = call("GET", "/games", token).body["games"];
  // A profile without ports passes with an empty list; a placeholder rule starting at port 0 would
  // fail.
  for (const auto& g : games)
    for (const auto& p : g["ports"]) EXPECT_GT(p["from"].get<int>(), 0) << g["name"];
  // Asked without a token: the server's information is open to those not signed in.
  EXPECT_NE(call("GET", "/info", "").body["version"], "demo");
}

// The daemon of this machine registering under the host's name takes the
// place of the seeded stand-in: one device of that name, the registered one.
TEST_F(DemoServerTest, ThisMachineRegisteringReplacesItsStandIn) {
  const std::string demo = signIn("demo");
  // The key is made by the demo user, and that ties the machine using it to this account.
  const std::string key =
      call("POST", "/auth-keys", demo, {{"reusable", false}, {"expires_in_seconds", 600}})
          .body["key"];
  const size_t before = call("GET", "/devices", demo).body["devices"].size();
  const json body = {{"name", "test-host"}, {"os", "linux"},         {"os_version", "Debian 12"},
                     {"kind", "desktop"},   {"node_key", "nk-this"}, {"hostname", "test-host"},
                     {"auth_key", key}};
  // Sent without a bearer token, since a machine proves itself by the key in the body.
  auto r = client_.Post("/api/v1/machine/register", body.dump(), "application/json");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  const json devices = call("GET", "/devices", demo).body["devices"];
  EXPECT_EQ(devices.size(), before);
  int named = 0;
  for (const auto& d : devices) named += device(d).name() == "test-host";
  EXPECT_EQ(named, 1);
  EXPECT_EQ(device(byName(devices, "test-host")).id(), json::parse(r->body)["device"]["id"]);
}

TEST_F(DemoServerTest, ASentShareReachesTheRecipient) {
  const std::string demo = signIn("demo");
  const std::string mira = signIn("mira");
  const json devices = call("GET", "/devices", demo).body["devices"];
  const std::string vps = device(byName(devices, "vps-fra")).id();
  const std::string mira_id = "u-mira";

  // Two items in one request become one bundle with two shares.
  const Reply sent = call("POST", "/shares", demo,
                          {{"recipient_id", mira_id},
                           {"duration_seconds", 7200},
                           {"items",
                            {{{"kind", "exit_node"}, {"device_id", vps}, {"data_cap_bytes", 1000}},
                             {{"kind", "device"}, {"device_id", vps}, {"ports", nullptr}}}}});
  ASSERT_EQ(sent.status, 200);
  const std::string bundle = sent.body["id"];
  const json bundles =
      call("GET", "/shares/bundles?direction=incoming&status=pending", mira).body["bundles"];
  ASSERT_EQ(bundles.size(), 1u);
  EXPECT_EQ(bundles[0]["id"], bundle);
  EXPECT_EQ(bundles[0]["shares"].size(), 2u);
  // The newest notification comes first, so the one for this bundle is at index 0.
  EXPECT_EQ(call("GET", "/notifications", mira).body["notifications"][0]["kind"], "share_bundle");

  // Only the recipient answers, and only once.
  EXPECT_EQ(call("POST", "/shares/bundles/" + bundle + "/accept", demo, json::object()).status,
            404);
  EXPECT_EQ(call("POST", "/shares/bundles/" + bundle + "/accept", mira, json::object()).status,
            200);
  EXPECT_EQ(call("POST", "/shares/bundles/" + bundle + "/decline", mira, json::object()).status,
            409);
  const json shared = call("GET", "/exit-nodes", mira).body["shared"];
  // The shared device is wrapped in an array so that `byName` can search it.
  EXPECT_FALSE(byName(json::array({shared[0]["device"]}), "vps-fra").is_null());
  EXPECT_EQ(device(call("GET", "/devices/" + vps, demo).body).sharedWith().size(),
            2u);  // Lena too

  // The exit node was the first item sent, and the test counts on the shares keeping that order.
  // Revoking the device share instead would leave Mira's exit node in place.
  const std::string share = sent.body["shares"][0]["id"];
  EXPECT_EQ(call("POST", "/shares/" + share + "/revoke", demo, json::object()).body["status"],
            "revoked");
  // Empty although the device share of the same bundle was not revoked: shares end one by one.
  EXPECT_EQ(call("GET", "/exit-nodes", mira).body["shared"].size(), 0u);
}

TEST_F(DemoServerTest, LanSharesGetOneRangePerFriendAndDevice) {
  const std::string demo = signIn("demo");
  const std::string nas =
      device(byName(call("GET", "/devices", demo).body["devices"], "home-nas")).id();
  // Returns the address the friend will see, or an empty string if the share was refused, which
  // then fails the comparison.
  const auto lanShare = [&](const std::string& to, const std::string& ip) {
    const Reply sent =
        call("POST", "/shares", demo,
             {{"recipient_id", to},
              {"duration_seconds", nullptr},
              {"items", {{{"kind", "subnet"}, {"device_id", nas}, {"lan_ip", ip}}}}});
    return sent.status == 200 ? sent.body["shares"][0]["lan"].value("virtual_ip", "") : "";
  };
  struct Case {
    const char* to;
    const char* ip;
    const char* seenAs;
  } cases[] = {
      {"u-mira", "192.168.1.20", "10.77.1.20"},   // Mira's first LAN share
      {"u-mira", "192.168.1.30", "10.77.1.30"},   // the same device keeps its range
      {"u-tarek", "192.168.1.40", "10.77.1.40"},  // Tarek's pending one is this device's
  };
  // The cases run in order on one server: the second expects the range that the first was given.
  for (const Case& c : cases) EXPECT_EQ(lanShare(c.to, c.ip), c.seenAs) << c.to << " " << c.ip;
}

TEST_F(DemoServerTest, APendingShareNamesItsFriendWhereverTheDeviceIsShown) {
  const std::string demo = signIn("demo");
  const std::string mira = signIn("mira");
  const std::string nas =
      device(byName(call("GET", "/devices", demo).body["devices"], "home-nas")).id();
  // Tells whether Mira is named on the device and, on each use, also checks that the list and the
  // detail page agree.
  const auto sharedWithMira = [&] {
    const DeviceJson listed =
        device(byName(call("GET", "/devices", demo).body["devices"], "home-nas"));
    const json detail = call("GET", "/devices/" + nas, demo).body;
    int inList = 0, inDetail = 0;
    for (const auto& u : listed.sharedWith()) inList += UserJson::of(u).id() == "u-mira";
    for (const auto& s : detail["shares"]) inDetail += s["recipient"]["id"] == "u-mira";
    // The cast brings the unsigned size to a signed type before the two are compared.
    EXPECT_EQ(listed.shareFriends(), static_cast<long long>(listed.sharedWith().size()));
    // Presence is compared, not the counts: the list names friends and the detail names shares, so
    // two shares with one friend would give 1 and 2.
    EXPECT_EQ(inList > 0, inDetail > 0) << "the list and the detail disagree";
    return inList > 0;
  };
  // Mira must be absent at first, or the check after sending would prove nothing.
  ASSERT_FALSE(sharedWithMira());
  const Reply sent =
      call("POST", "/shares", demo,
           {{"recipient_id", "u-mira"},
            {"duration_seconds", 86400},
            {"items", {{{"kind", "device"}, {"device_id", nas}, {"ports", nullptr}}}}});
  ASSERT_EQ(sent.status, 200);
  EXPECT_TRUE(sharedWithMira());  // pending
  const std::string bundle = sent.body["id"];
  ASSERT_EQ(call("POST", "/shares/bundles/" + bundle + "/decline", mira, json::object()).status,
            200);
  // Declining takes her off both views again.
  EXPECT_FALSE(sharedWithMira());
}

TEST_F(DemoServerTest, BadInputIsRefusedAndChangesNothing) {
  const std::string demo = signIn("demo");
  const std::string pi =
      device(byName(call("GET", "/devices", demo).body["devices"], "raspberry-pi")).id();
  // Kept whole, to compare after the refused requests.
  const json dns = call("GET", "/dns", demo).body;
  struct Case {
    const char* method;
    std::string path;
    json body;
    int status;
  };
  // 400 stands for a bad or impossible value, 403 for a recipient who may not be shared with, 404
  // for a target that is unknown or not one's own, and 409 for a clash with the present state. The
  // order matters for the last row: a restore after the refused PUT gets 409, so that PUT left no
  // backup behind.
  const Case cases[] = {
      {"PATCH", "/devices/" + pi, {{"name", "   "}}, 400},
      {"PATCH", "/devices/" + pi, {{"name", 7}}, 400},
      {"PATCH", "/devices/" + pi, {{"exit_node_enabled", true}}, 400},  // not capable
      {"PATCH", "/devices/nope", {{"name", "x"}}, 404},
      {"PATCH", "/devices/d13", {{"name", "x"}}, 404},  // a friend's device
      {"PUT", "/dns", {{"config", {{"nameservers", "1.1.1.1"}}}}, 400},
      {"POST", "/shares", {{"recipient_id", "u-yusuf"}, {"items", json::array()}}, 403},
      {"POST", "/shares", {{"recipient_id", "u-mira"}, {"items", json::array()}}, 400},
      {"POST", "/friends/requests", {{"username_or_email", "nobody"}}, 404},
      {"POST", "/friends/requests", {{"username_or_email", "mira"}}, 409},
      {"POST", "/friends/requests", {{"username_or_email", "yusuf"}}, 409},
      {"POST", "/auth-keys", {{"expires_in_seconds", -5}}, 400},
      {"POST", "/rooms", {{"name", "R"}, {"game_id", "nope"}, {"host_device_id", pi}}, 400},
      {"POST", "/dns/restore", json::object(), 409},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call(c.method, c.path, demo, c.body).status, c.status) << c.method << " " << c.path;
  // The three refused patches to this device would have shown up here.
  EXPECT_EQ(device(call("GET", "/devices/" + pi, demo).body).name(), "raspberry-pi");
  EXPECT_EQ(call("GET", "/dns", demo).body, dns);
}

TEST_F(DemoServerTest, ChangesStick) {
  const std::string demo = signIn("demo");
  const std::string nas =
      device(byName(call("GET", "/devices", demo).body["devices"], "home-nas")).id();
  ASSERT_EQ(call("PATCH", "/devices/" + nas, demo, {{"name", "Attic NAS"}}).status, 200);
  // A second patch without a name: the new name must survive it, so a patch changes just the
  // fields it carries.
  ASSERT_EQ(call("PATCH", "/devices/" + nas, demo, {{"exit_node_enabled", true}}).status, 200);
  const DeviceJson renamed = device(call("GET", "/devices/" + nas, demo).body);
  EXPECT_EQ(renamed.name(), "Attic NAS");
  // The host name follows the display name: "Attic NAS" becomes "attic-nas".
  EXPECT_EQ(renamed.fqdn(), "attic-nas.demo.pruvel");
  EXPECT_TRUE(renamed.isExitNode());
  EXPECT_EQ(renamed.lanDevices().size(), 5u);

  // The whole configuration is read, altered in one field and sent back, so the other settings go
  // through unchanged.
  json config = call("GET", "/dns", demo).body["config"];
  config["nameservers"] = {"9.9.9.9"};
  ASSERT_EQ(call("PUT", "/dns", demo, {{"config", config}}).status, 200);
  // Storing a new configuration keeps the old one as a backup.
  EXPECT_EQ(call("GET", "/dns", demo).body["backup_available"], true);
  EXPECT_EQ(call("POST", "/dns/restore", demo, json::object()).body["config"]["nameservers"],
            json({"1.1.1.1", "9.9.9.9"}));

  // Applying adds "mira.lan" to the search domains next to "home.arpa", and the suggestion is used
  // up afterwards.
  const std::string suggestion = call("GET", "/dns/suggestions", demo).body["suggestions"][0]["id"];
  EXPECT_EQ(call("POST", "/dns/suggestions/" + suggestion + "/apply", demo, json::object())
                .body["config"]["search_domains"],
            json({"home.arpa", "mira.lan"}));
  EXPECT_TRUE(call("GET", "/dns/suggestions", demo).body["suggestions"].empty());

  const std::string request = call("GET", "/friends/requests", demo).body["incoming"][0]["id"];
  ASSERT_EQ(call("POST", "/friends/requests/" + request + "/accept", demo, json::object()).status,
            200);
  // Accepting the request makes the sender a friend, which brings the list to 5.
  EXPECT_EQ(call("GET", "/friends", demo).body["friends"].size(), 5u);

  ASSERT_EQ(call("POST", "/notifications/read-all", demo, json::object()).status, 204);
  EXPECT_EQ(call("GET", "/notifications", demo).body["unread"], 0);

  const json room = call("POST", "/rooms", demo,
                         {{"name", "Late game"},
                          {"game_id", "cs2"},
                          {"host_device_id", nas},
                          {"lan_emulation", false},
                          {"invite_user_ids", {"u-tarek"}}})
                        .body;
  // The maker and the invited friend: an invitation counts as a member before it is answered.
  EXPECT_EQ(room["members"].size(), 2u);
  // A user's own rooms come newest first: the gaming page shows the first.
  const json mine = call("GET", "/rooms", demo).body["mine"];
  // The new room and the seeded "Friday night".
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0]["id"], room["id"]);
  const std::string tarek = signIn("tarek");
  EXPECT_EQ(call("GET", "/notifications", tarek).body["notifications"][0]["kind"], "room_invite");
  // Being invited gives no right to close the room; its maker can, as the next call shows.
  EXPECT_EQ(
      call("POST", "/rooms/" + room["id"].get<std::string>() + "/close", tarek, json::object())
          .status,
      403);
  EXPECT_EQ(call("POST", "/rooms/" + room["id"].get<std::string>() + "/close", demo, json::object())
                .status,
            200);
  EXPECT_EQ(call("GET", "/rooms", demo).body["mine"].size(), 1u);  // "Friday night" stays
}

TEST_F(DemoServerTest, AuthKeyRegistersADeviceThroughTheMachineApi) {
  const std::string demo = signIn("demo");
  const std::string key =
      call("POST", "/auth-keys", demo, {{"reusable", false}, {"expires_in_seconds", 600}})
          .body["key"];
  const json body = {{"name", "lab-pc"},  {"os", "windows"},      {"os_version", "10.0"},
                     {"kind", "desktop"}, {"node_key", "nk-lab"}, {"hostname", "LAB-PC"},
                     {"auth_key", key}};
  auto r = client_.Post("/api/v1/machine/register", body.dump(), "application/json");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  // A one-time key.
  EXPECT_EQ(client_.Post("/api/v1/machine/register", body.dump(), "application/json")->status, 409);
  const json lab = byName(call("GET", "/devices", demo).body["devices"], "lab-pc");
  ASSERT_FALSE(lab.is_null());
  // Renamed through the user's API, to see whether the change reaches the machine's side.
  ASSERT_EQ(call("PATCH", "/devices/" + device(lab).id(), demo, {{"name", "lab"}}).status, 200);
  // The daemon's net map carries the new name.
  const std::string token = json::parse(r->body)["device_token"];
  auto map = client_.Get("/api/v1/machine/netmap", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(json::parse(map->body)["self"]["name"], "lab");

  // A poll with the current version is held no longer than its `timeout`
  // asks; one that is no whole number of seconds is refused, not held.
  const std::string since = std::to_string(json::parse(map->body)["version"].get<long long>());
  const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
  // Gives the status, 0 without an answer, and the time taken; a steady clock is not moved by
  // changes to the system time.
  const auto poll = [&](const std::string& timeout) {
    const auto t0 = std::chrono::steady_clock::now();
    auto answer =
        client_.Get("/api/v1/machine/netmap?since=" + since + "&timeout=" + timeout, bearer);
    return std::make_pair(answer ? answer->status : 0, std::chrono::steady_clock::now() - t0);
  };
  const auto [held_status, held] = poll("1");
  EXPECT_EQ(held_status, 200);
  // Slightly under the second asked for, to allow for timer rounding; the upper bound leaves room
  // for a busy machine.
  EXPECT_GE(held, std::chrono::milliseconds(900));
  EXPECT_LT(held, std::chrono::seconds(5));
  EXPECT_EQ(poll("0").first, 200);
  // Empty, negative, fractional, a word and exponent notation: "1e3" must not be read as 1 or as
  // 1000.
  for (const char* bad : {"", "-1", "1.5", "ten", "1e3"}) {
    const auto [status, took] = poll(bad);
    EXPECT_EQ(status, 400) << bad;
    // Shows that the refusal came at once and not after a hold.
    EXPECT_LT(took, std::chrono::seconds(1)) << bad;
  }
}

class LargeDemoServerTest : public DemoServerTest {
 protected:
  LargeDemoServerTest() : DemoServerTest({kPassword, 1000, "test-host"}) {}
};

TEST_F(LargeDemoServerTest, AThousandDevices) {
  const json devices = call("GET", "/devices", signIn("demo")).body["devices"];
  ASSERT_EQ(devices.size(), 1000u);
  EXPECT_FALSE(byName(devices, "test-host").is_null());
}

class LiveDemoServerTest : public DemoServerTest {
 protected:
  // The fourth option, left out by the other fixtures, makes online devices count as seen at each
  // answer.
  LiveDemoServerTest() : DemoServerTest({kPassword, 0, "test-host", true}) {}
};

// Online devices are seen anew by every answer (the clock's second has to
// turn first); offline ones keep their last sighting.
TEST_F(LiveDemoServerTest, OnlineDevicesAreSeenAtEachAnswer) {
  const std::string demo = signIn("demo");
  const json before = call("GET", "/devices", demo).body["devices"];
  // The comparison below loops over this list and would pass without checking anything if it were
  // empty.
  ASSERT_FALSE(before.empty());
  json after;
  // The bound is for a clock that never turns.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Asks again until the time of "studio-pc", an online device, has moved on from the first
  // answer.
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = call("GET", "/devices", demo).body["devices"];
  } while (device(byName(after, "studio-pc")).lastSeenAt() ==
               device(byName(before, "studio-pc")).lastSeenAt() &&
           std::chrono::steady_clock::now() < until);
  ASSERT_EQ(after.size(), before.size());
  // Devices are paired by position, so both answers must list them in the same order.
  for (std::size_t i = 0; i < before.size(); ++i) {
    const DeviceJson was = device(before[i]);
    // Compares two truths: the time changed exactly if the device is online. An offline device
    // with a new time fails just as an online one with the old time does.
    EXPECT_EQ(was.lastSeenAt() != device(after[i]).lastSeenAt(), was.isOnline()) << was.name();
  }
}

TEST(DemoServerProgram, LogsRequestsWithoutSecrets) {
  // The process id in the name keeps test runs going on at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("mw-demo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the password is on disk before
  // the server starts.
  std::ofstream(dir / "password") << kPassword << "\n";
  // Made before the fork: the child of a process with threads allocates nothing.
  const std::string password = dir / "password", url_file = dir / "url", log_file = dir / "log";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(MW_DEMO_SERVER_EXE, MW_DEMO_SERVER_EXE, "--password-file", password.c_str(),
            "--url-file", url_file.c_str(), "--log", log_file.c_str(), static_cast<char*>(nullptr));
    // Reached only if `execl` failed. `_Exit` ends the child without running exit handlers it
    // inherited from the test process.
    std::_Exit(127);
  }
  // The server writes the file whole once it listens; the bound is for a
  // server that never does.
  const auto listening_by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(url_file) && std::chrono::steady_clock::now() < listening_by)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string url;
  std::getline(std::ifstream(url_file), url);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test. It
  // also stops the test if the file was never written.
  ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u);

  httplib::Client client(url);
  const json login = {{"login", "demo"}, {"password", kPassword}};
  auto r = client.Post("/api/v1/auth/login", login.dump(), "application/json");
  ASSERT_TRUE(r);
  const std::string token = json::parse(r->body)["token"];
  // The query is sent here but must be missing from the logged line, which goes from the path
  // straight to the status.
  client.Get("/api/v1/devices?view_from=d1", {{"Authorization", "Bearer " + token}});
  // An encoded escape character in the path: the log is expected to keep it encoded and not write
  // the raw byte.
  client.Get("/api/v1/nothing%1Bhere");

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // `WIFEXITED` is false for a process killed by the signal, so the server must catch SIGTERM and
  // exit with 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::stringstream log;
  // Read after the server has ended, so nothing is still being written.
  log << std::ifstream(dir / "log").rdbuf();
  const std::string text = log.str();
  // The line break straight after the status shows that nothing follows it on the line.
  EXPECT_NE(text.find(" POST /api/v1/auth/login 200\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" GET /api/v1/devices 200\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" GET /api/v1/nothing%1Bhere 404\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(kPassword), std::string::npos);
  // The token went out in a request header and came back in the sign-in answer; neither may reach
  // the log.
  EXPECT_EQ(text.find(token), std::string::npos);
  fs::remove_all(dir);
}

TEST(DemoServerProgram, RefusesToStartWithoutAPassword) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(MW_DEMO_SERVER_EXE, MW_DEMO_SERVER_EXE, static_cast<char*>(nullptr));
    // 127 differs from the 2 expected below, so a program that could not be started is not taken
    // for one that refused.
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The server must end by itself, since nothing here sends it a signal; otherwise `waitpid` would
  // keep waiting.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
