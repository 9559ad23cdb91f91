/*
 * Drives handle_up against a fake HTTP server and checks three things after each call: the JSON
 * body the server received, the shared state and status, and the daemon's log. A request passes
 * URL normalisation first, then the owner check, and only then is a stored registration reused or
 * a new one sent with an auth key. The tests read and write shared.state under state_lock, and let
 * go of it before the next handle_up. Two plain tests cover the URL and device name rules by
 * themselves.
 */
#include "registration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "base64.h"
#include "daemon_fixture.h"
#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"

using namespace marrowind;
using namespace std::chrono_literals;
using mwtest::Answer;
using mwtest::FakeHttpServer;
using mwtest::FakeMachineApi;

namespace {

// The third field marks an administrator. Alice and Bob differ in SID and account name, so that
// the owner rule has two ordinary users to tell apart.
const Caller kAlice{"S-1-22-1-1000", "DESKTOP-1\\alice", false};
const Caller kBob{"S-1-22-1-1001", "DESKTOP-1\\bob", false};
const Caller kAdmin{"S-1-22-1-0", "DESKTOP-1\\root", true};

// Leaves name, kind and os_version at their defaults, so a test that needs them sets them on the
// returned request. Without a key the request can only reconnect to a server that is already
// registered.
Request::Up up(std::string server, std::optional<std::string> key = std::nullopt) {
  Request::Up u;
  u.server = std::move(server);
  u.auth_key = std::move(key);
  return u;
}

// Each test gets a new fixture object, so the state starts empty and the generation at 0.
class Registration : public ::testing::Test {
 protected:
  // Several tests register more than once with key-1, so it has to stay usable after a
  // registration.
  void SetUp() override { api.addAuthKey("key-1", FakeMachineApi::KeyState::Valid, true, true); }

  // Gives a JSON null when no registration arrived, since back() on an empty list is undefined. It
  // looks only at this fixture's api; a test with a second server must read that server's own
  // list.
  nlohmann::json last_body() const {
    auto regs = api.registrations();
    return regs.empty() ? nlohmann::json() : nlohmann::json::parse(regs.back().body);
  }

  // The order matters: api is built on server, and shared refers into daemon, so server and daemon
  // must be declared before them.
  FakeHttpServer server;
  FakeMachineApi api{server};
  mwtest::TempDaemon daemon;
  DaemonShared& shared = *daemon.shared;
};

}  // namespace

TEST(ServerUrl, Normalisation) {
  // 8 bytes of scheme and 292 of host. With a slash added it is 301 bytes and still accepted,
  // because the limit applies after the trailing slashes are cut; with an extra letter it stays at
  // 301 and is refused.
  const std::string host = "https://" + std::string(292, 'a');  // 300 bytes
  // Surrounding white space goes, including the ideographic space U+3000, and so do the trailing
  // slashes, while a path such as /mesh stays. A control character or a non-ASCII letter inside
  // the path passes unchanged.
  const std::pair<std::string, std::string> accepted[] = {
      {" \thttps://10.1.2.3///\n", "https://10.1.2.3"},
      {"\u3000http://h:8080/mesh/", "http://h:8080/mesh"},
      {"https://h/\x01\xc3\xa9", "https://h/\x01\xc3\xa9"},
      {host + "/", host},
  };
  for (const auto& [in, out] : accepted) {
    auto got = normalize_server_url(in);
    ASSERT_TRUE(got) << in;
    EXPECT_EQ(got.value(), out);
  }
  // The scheme is matched in lower case only, and a query, a user part, a fragment, a backslash,
  // an inner space or an empty host is refused. The error is the same for each, so a caller can't
  // tell the reason from it.
  for (const std::string& bad :
       std::vector<std::string>{"http://", "http:///x", "ftp://10.1.2.3", "HTTPS://10.1.2.3",
                                "https://10.1.2.3/?a=1", "https://u@10.1.2.3", "https://h/a b",
                                "https://h/#x", "https://h\\x", "10.1.2.3", host + "a"}) {
    auto got = normalize_server_url(bad);
    ASSERT_FALSE(got) << bad;
    EXPECT_EQ(got.error(), (ErrorBody{"bad_request", "server must be an http(s) URL"}));
  }
}

TEST(DeviceName, Slugs) {
  // A run of other characters becomes one hyphen, and hyphens at the ends are dropped. The cut to
  // 32 characters comes before the last trim: 31 letters plus "-b" is cut to 31 letters and a
  // hyphen, which then goes. The Kelvin literal is split because the e would otherwise be read as
  // part of the hex escape.
  const std::pair<std::string, std::string> cases[] = {
      {"My PC", "my-pc"},
      {"  B\xc3\xbcro--Rechner 2 ", "b-ro-rechner-2"},
      {"---", "windows-pc"},
      {"", "windows-pc"},
      {"   ", "windows-pc"},
      {"DESKTOP-1", "desktop-1"},
      {"\xe2\x84\xaa"
       "elvin",
       "kelvin"},                        // the Kelvin sign lower-cases to k
      {"\xc4\xb0stanbul", "i-stanbul"},  // İ lower-cases to i and a combining dot
      {std::string(31, 'a') + " b", std::string(31, 'a')},
      {std::string(40, 'x'), std::string(32, 'x')},
      {"_PC_", "pc"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(device_name_slug(in), out) << in;
}

TEST_F(Registration, RegistersStoresTheIdentityAndCommits) {
  // The blanks and the slash around the URL and the key must be gone from both the request body
  // and the stored state.
  auto done = handle_up(shared, up(" " + server.baseUrl() + "/ ", " key-1 "), kAlice);
  ASSERT_TRUE(done) << done.error().message;

  const nlohmann::json body = last_body();
  std::vector<std::string> keys;
  // Plain nlohmann::json sorts its keys, so the order on the wire can only be seen with
  // ordered_json.
  const auto ordered = nlohmann::ordered_json::parse(api.registrations().back().body);
  for (const auto& item : ordered.items()) {
    keys.push_back(item.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "os", "os_version", "kind", "node_key",
                                            "hostname", "auth_key"}));
  // The request named no device; this is the slug of the DESKTOP-1 that is sent as hostname.
  EXPECT_EQ(body["name"], "desktop-1");
  EXPECT_EQ(body["os"], "windows");
  EXPECT_EQ(body["os_version"], "10 (19045)");
  EXPECT_EQ(body["kind"], "desktop");
  EXPECT_EQ(body["hostname"], "DESKTOP-1");
  EXPECT_EQ(body["auth_key"], "key-1");

  const auto device = api.devices().at(0);
  std::lock_guard lock(shared.state_lock);
  const State& s = shared.state;
  EXPECT_EQ(s.server, server.baseUrl());
  EXPECT_EQ(s.device_id, device.id);
  EXPECT_EQ(s.device_token, device.token);
  EXPECT_EQ(s.name, device.name);
  EXPECT_EQ(s.mesh_ip, device.mesh_ip);
  EXPECT_EQ(s.owner_sid, kAlice.sid);
  EXPECT_EQ(s.owner_name, kAlice.account_name);
  EXPECT_TRUE(s.want_running);
  EXPECT_EQ(shared.status.approved, true);
  // One successful registration raises the generation from 0 to 1.
  EXPECT_EQ(shared.status.generation, 1u);

  // The public key sent is the one of the stored private key.
  auto pair = make_node_key_pair(s.node_private_key);
  ASSERT_TRUE(pair);
  EXPECT_EQ(body["node_key"], pair->node_key);

  const std::string log = daemon.log();
  EXPECT_NE(log.find("registered as " + device.id + " for DESKTOP-1\\alice"), std::string::npos);
  // The token has to reach the disk, but neither it nor the private key nor the auth key may show
  // up in the log.
  EXPECT_NE(daemon.state_file().find(device.token), std::string::npos);
  for (const std::string& secret : {device.token, *s.node_private_key, std::string("key-1")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

TEST_F(Registration, RequestFieldsChooseNameKindAndOsText) {
  struct Case {
    std::optional<std::string> name, kind, os;
    std::string want_name, want_kind, want_os;
  };
  // An empty name is still a given name and becomes windows-pc, while a missing one falls back to
  // the host name. Kinds are matched exactly, so Laptop turns into desktop. The OS text is
  // trimmed, and a blank one or one above 64 characters gives way to the default: 64 pass, 65 do
  // not.
  const Case cases[] = {
      {"My PC", "laptop", " 11 23H2 (22631) ", "my-pc", "laptop", "11 23H2 (22631)"},
      {"", "Laptop", std::string(65, 'x'), "windows-pc", "desktop", "10 (19045)"},
      {std::nullopt, "pc", "   ", "desktop-1", "desktop", "10 (19045)"},
      {"tv", "tv", std::string(64, 'y'), "tv", "tv", std::string(64, 'y')},
  };
  for (const auto& c : cases) {
    auto request = up(server.baseUrl(), "key-1");
    request.name = c.name;
    request.kind = c.kind;
    request.os_version = c.os;
    ASSERT_TRUE(handle_up(shared, request, kAlice));
    const auto body = last_body();
    EXPECT_EQ(body["name"], c.want_name);
    EXPECT_EQ(body["kind"], c.want_kind);
    EXPECT_EQ(body["os_version"], c.want_os);
  }
}

TEST_F(Registration, NodeKeyIsKeptForTheSameServerOnly) {
  ASSERT_TRUE(handle_up(shared, up(server.baseUrl(), "key-1"), kAlice));
  const std::string first_key = last_body()["node_key"];
  std::string private_text;
  {
    std::lock_guard lock(shared.state_lock);
    private_text = *shared.state.node_private_key;
  }
  // The added slash disappears in normalisation, so this counts as the same server and the node
  // key is reused.
  ASSERT_TRUE(handle_up(shared, up(server.baseUrl() + "/", "key-1"), kAlice));
  EXPECT_EQ(last_body()["node_key"], first_key);

  // Another server (here: the same one under a path) gets a new key.
  FakeHttpServer other;
  FakeMachineApi other_api(other);
  other_api.addAuthKey("key-2");
  ASSERT_TRUE(handle_up(shared, up(other.baseUrl(), "key-2"), kAlice));
  // Read from other_api, because last_body() would return the first server's registration.
  const auto other_body = nlohmann::json::parse(other_api.registrations().back().body);
  EXPECT_NE(other_body["node_key"], first_key);
  std::lock_guard lock(shared.state_lock);
  EXPECT_NE(shared.state.node_private_key, private_text);
  EXPECT_EQ(shared.state.server, other.baseUrl());
}

TEST_F(Registration, ReconnectWithoutAKey) {
  // Nothing registered: a key is needed; a key of blanks is no key.
  for (auto key : {std::optional<std::string>(), std::optional<std::string>(" \t")}) {
    auto refused = handle_up(shared, up(server.baseUrl(), key), kAlice);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, "needs_login");
  }
  ASSERT_TRUE(handle_up(shared, up(server.baseUrl(), "key-1"), kAlice));
  {
    std::lock_guard lock(shared.state_lock);
    // Set to the opposite of what a fresh registration leaves, so the checks below show that
    // reconnecting turns want_running on and leaves unattended alone.
    shared.state.want_running = false;
    shared.state.unattended = true;
  }
  const auto requests = server.requestCount();

  ASSERT_TRUE(handle_up(shared, up(server.baseUrl() + "///"), kAlice));
  EXPECT_EQ(server.requestCount(), requests);  // no network traffic
  {
    std::lock_guard lock(shared.state_lock);
    EXPECT_TRUE(shared.state.want_running);
    EXPECT_TRUE(shared.state.unattended);
    EXPECT_EQ(shared.state.owner_name, kAlice.account_name);
    // One step for the registration and one for the reconnect, although the latter sent nothing.
    EXPECT_EQ(shared.status.generation, 2u);
  }
  EXPECT_NE(daemon.log().find(" up\n"), std::string::npos);

  auto elsewhere = handle_up(shared, up("https://other.test"), kAlice);
  ASSERT_FALSE(elsewhere);
  EXPECT_EQ(elsewhere.error(),
            (ErrorBody{"needs_login",
                       "This device is not registered with that server yet; an auth key is "
                       "needed."}));
}

TEST_F(Registration, OwnerRule) {
  ASSERT_TRUE(handle_up(shared, up(server.baseUrl(), "key-1"), kAlice));

  // The URL is checked before the owner.
  EXPECT_EQ(handle_up(shared, up("ftp://x", "key-1"), kBob).error().code, "bad_request");
  auto refused = handle_up(shared, up(server.baseUrl(), "key-1"), kBob);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            (ErrorBody{"forbidden",
                       "Another Windows user connected this device. Ask them or an "
                       "administrator."}));

  // An administrator may register it again and becomes the owner.
  ASSERT_TRUE(handle_up(shared, up(server.baseUrl(), "key-1"), kAdmin));
  std::lock_guard lock(shared.state_lock);
  EXPECT_EQ(shared.state.owner_sid, kAdmin.sid);
  EXPECT_EQ(shared.state.owner_name, kAdmin.account_name);
}

// Only the server and the key are planted, without a device, so the failure comes from reading the
// key. It happens before anything is sent, and a different server gets a new key without the
// stored one being needed.
TEST_F(Registration, BadStoredKeyFailsUntilTheServerChanges) {
  {
    std::lock_guard lock(shared.state_lock);
    shared.state.server = server.baseUrl();
    shared.state.node_private_key = "not a key";
  }
  auto refused = handle_up(shared, up(server.baseUrl(), "key-1"), kAlice);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), (ErrorBody{"internal", "Bad device key"}));
  EXPECT_TRUE(api.registrations().empty());

  FakeHttpServer other;
  FakeMachineApi other_api(other);
  other_api.addAuthKey("key-2");
  EXPECT_TRUE(handle_up(shared, up(other.baseUrl(), "key-2"), kAlice));
}

TEST_F(Registration, ServerRefusalsAreMappedLoggedAndChangeNothing) {
  // Keys that no log text could hold by chance, so that finding one means
  // that it was logged.
  api.addAuthKey("used-key-5e1f", FakeMachineApi::KeyState::Used);
  api.addAuthKey("old-key-9c2d", FakeMachineApi::KeyState::Expired);
  // Answers just the next registration with a 404 page. The first case uses it up, and the later
  // ones reach the fake API's own key checks, so key-1 must stay first in the table.
  server.script("POST", "/api/v1/machine/register", Answer::text(404, "<h1>no</h1>", "text/html"),
                1);
  struct Case {
    std::string key;
    ErrorBody want;
  };
  // An HTML body offers no error code or text, so the message is built from the HTTP status alone.
  const Case cases[] = {
      {"key-1", {"server_error", "http_404 (404): 404 Not Found"}},
      {"used-key-5e1f", {"conflict", "conflict (409): auth key already used"}},
      {"old-key-9c2d", {"forbidden", "forbidden (403): auth key expired"}},
      {"wrong-key-7a4b", {"unauthorized", "unauthorized: invalid auth key"}},
  };
  for (const auto& c : cases) {
    auto got = handle_up(shared, up(server.baseUrl(), c.key), kAlice);
    ASSERT_FALSE(got) << c.key;
    EXPECT_EQ(got.error(), c.want);
    EXPECT_NE(daemon.log().find("register failed: " + c.want.message), std::string::npos);
  }
  server.stop();
  auto down = handle_up(shared, up(server.baseUrl(), "key-1"), kAlice);
  ASSERT_FALSE(down);
  EXPECT_EQ(down.error().code, "network");
  EXPECT_EQ(down.error().message.rfind("cannot reach the server: ", 0), 0u);

  std::lock_guard lock(shared.state_lock);
  // Nothing of the failed attempts may remain, not even a node key.
  EXPECT_EQ(shared.state, State{});
  EXPECT_EQ(shared.status.generation, 0u);
  const std::string log = daemon.log();
  for (const char* key : {"key-1", "used-key-5e1f", "old-key-9c2d", "wrong-key-7a4b"})
    EXPECT_EQ(log.find(key), std::string::npos) << key << " in " << log;
}

TEST_F(Registration, StateLockIsFreeWhileTheServerAnswers) {
  std::atomic<bool> release{false};
  // Holds the answer back until release is set, or for 5 seconds at most, so the main thread can
  // look at the lock in the middle of a registration.
  server.route("POST", "/api/v1/machine/register", [&](const mwtest::Call&) {
    server.waitUntil([&] { return release.load(); }, 5s);
    return Answer::json(200, R"({"device":{"id":"d9","name":"pc"},"device_token":"t9"})");
  });
  std::thread registering(
      [&] { EXPECT_TRUE(handle_up(shared, up(server.baseUrl(), "k"), kAlice)); });
  ASSERT_TRUE(server.waitForRequests(1, 5s));
  // The request is held by the server now: a registration that kept the
  // lock across it would hold it until the answer.
  const bool locked = shared.state_lock.try_lock();
  // The registering thread needs this lock to store its result, so it must be given back before
  // the answer is released.
  if (locked) shared.state_lock.unlock();
  // Set before notify(), so that the woken handler finds its condition true.
  release = true;
  server.notify();
  registering.join();
  EXPECT_TRUE(locked);
  std::lock_guard lock(shared.state_lock);
  EXPECT_EQ(shared.state.device_id, "d9");
  // The answer above says nothing about approval, and that is kept as unknown rather than as
  // false.
  EXPECT_EQ(shared.status.approved, std::nullopt);
}
