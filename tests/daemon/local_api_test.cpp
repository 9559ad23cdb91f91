#include <gtest/gtest.h>

#include "local_api.h"
#include "request_dispatch.h"
#include "status_builder.h"
#include "test_support.h"

namespace marrowind {
namespace {

using namespace std::string_literals;
using testing::FakeClock;
using testing::TempDir;

TEST(ParseRequest, ReadsEachCommandInBothForms) {
  struct Case {
    std::string line;
    Request want;
  } cases[] = {
      {R"({"cmd":"status"})", {Request::Status{}}},
      {R"({"x":1,"cmd":"status","y":[1,2]})", {Request::Status{}}},
      {" \r\n\t{\"cmd\":\"down\"} \n", {Request::Down{}}},
      {R"({"cmd":"logout","unattended":"ignored","x":{"x":1},"x":2})", {Request::Logout{}}},
      {R"({"cmd":"set"})", {Request::Set{}}},
      {R"({"cmd":"set","unattended":null})", {Request::Set{}}},
      {R"({"unattended":true,"cmd":"set"})", {Request::Set{true}}},
      {R"(["set",false])", {Request::Set{false}}},
      {R"(["status"])", {Request::Status{}}},
      {R"({"cmd":"up","server":""})",
       {Request::Up{"", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
      {R"({"cmd":"up","server":"https://s","auth_key":"k","name":null,"kind":"desktop"})",
       {Request::Up{"https://s", "k", std::nullopt, "desktop", std::nullopt}}},
      {R"x(["up","s",null,"n",null,"10 (0)"])x",
       {Request::Up{"s", std::nullopt, "n", std::nullopt, "10 (0)"}}},
      {R"({"cmd":"status","deep":[[[[[[[[[[1]]]]]]]]]]})", {Request::Status{}}},
      // Ignored keys may hold any well-formed number, beyond a double's range too.
      {R"({"x":1e400,"cmd":"status","y":[-1E+400,"1e400"],"z":1e-400})", {Request::Status{}}},
      {"{\"cmd\":\"set\",\"big\":1" + std::string(400, '0') + ",\"unattended\":true}",
       {Request::Set{true}}},
  };
  for (const auto& c : cases) {
    auto r = parse_request(c.line);
    ASSERT_TRUE(r) << c.line;
    EXPECT_EQ(*r, c.want) << c.line;
  }
}

TEST(ParseRequest, RefusesMalformedLines) {
  const std::string bad[] = {
      R"({"cmd":"STATUS"})",
      R"({"cmd":"status","cmd":"status"})",
      R"({"cmd":1})",
      R"({"command":"status"})",
      R"({"cmd":"reboot"})",
      R"({"cmd":"up"})",
      R"({"cmd":"up","server":null})",
      R"({"cmd":"up","server":5})",
      R"({"cmd":"up","server":"s","server":"t"})",
      R"({"cmd":"up","server":"s","auth_key":1})",
      R"({"cmd":"set","unattended":"on"})",
      R"({"cmd":"set","unattended":1})",
      R"({"cmd":"set","unattended":true,"unattended":false})",
      R"(["set"])",
      R"(["status",1])",
      R"(["up","s",null,null,null])",
      R"(["up",null,null,null,null,null])",
      "[]",
      R"("status")",
      "1",
      "true",
      "false",
      "null",
      "",
      "{\"cmd\":\"status\"} {}",
      "{\"cmd\":\"status\"}x",
      "\xEF\xBB\xBF{\"cmd\":\"status\"}",
      "{\"cmd\":\"status\",\"n\":\"\xC3\"}",
      "{\"cmd\":\"stat\\u0000us\"}",
      "{\"cmd\":\"status\"",
      // A NUL byte is no end of the line: what follows it counts.
      "{\"cmd\":\"status\"}\0garbage"s,
      "{\"cmd\":\"status\"}\0"s,
      "{\"cmd\":\"st\0atus\"}"s,
      // Out-of-range numbers are still numbers where a field wants a bool,
      // and a malformed number stays malformed.
      R"({"cmd":"set","unattended":1e400})",
      R"({"x":01,"cmd":"status"})",
      R"({"x":1e,"cmd":"status"})",
      R"({"x":-,"cmd":"status"})",
      R"({"x":1e400 1,"cmd":"status"})",
  };
  for (const auto& line : bad) EXPECT_FALSE(parse_request(line)) << line;
}

TEST(ParseRequest, NestingLimitCountsTheOutermostContainer) {
  const auto nested = [](int depth) {
    return "{\"cmd\":\"status\",\"x\":" + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
  };
  EXPECT_TRUE(parse_request(nested(127)));
  EXPECT_FALSE(parse_request(nested(128)));
}

TEST(WriteLines, RepliesAndRequestsInWireOrder) {
  Response failure = Response::failure(malformed_request_error());
  EXPECT_EQ(write_response(failure),
            "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"Unknown or malformed "
            "request\"}}\n");
  EXPECT_EQ(write_request({Request::Set{}}), "{\"cmd\":\"set\",\"unattended\":null}\n");
  EXPECT_EQ(write_request({Request::Up{"s\x1f", "k", std::nullopt, std::nullopt, std::nullopt}}),
            "{\"cmd\":\"up\",\"server\":\"s\\u001f\",\"auth_key\":\"k\",\"name\":null,\"kind\":"
            "null,\"os_version\":null}\n");
  // Invalid UTF-8 from the system never aborts a reply.
  Status s;
  s.owner = "HOST\\\xff";
  EXPECT_NE(write_response(Response::success(s)).find("HOST\\\\\xEF\xBF\xBD"), std::string::npos);
}

TEST(ParseResponse, ClientReadingRules) {
  const std::string fresh =
      "{\"ok\":true,\"status\":{\"version\":\"0.1.0\",\"mode\":\"dev\",\"state\":\"needs_login\","
      "\"server\":null,\"device\":{\"id\":\"d\",\"name\":\"\"},\"online\":false,\"last_contact\":"
      "null,\"peers\":0,\"unattended\":false,\"owner\":null,\"you_are_owner\":false,\"you_are_"
      "admin\":true,\"error\":null,\"extra\":1}}";
  auto r = parse_response(fresh);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->ok);
  ASSERT_TRUE(r->status && r->status->device);
  EXPECT_EQ(r->status->device->id, "d");
  EXPECT_FALSE(r->status->device->approved);
  EXPECT_FALSE(r->error);

  EXPECT_TRUE(parse_response(R"({"ok":false,"status":null})"));
  const char* bad[] = {
      R"({"ok":true,"ok":true})",
      R"({"ok":"yes"})",
      R"({})",
      R"({"ok":false,"error":{"code":"x"}})",
      R"({"ok":true}{"ok":true})",
      R"({"ok":true,"status":{"version":"0.1.0","mode":"dev","state":"s","online":false,"peers":-1,"unattended":false,"you_are_owner":false,"you_are_admin":false}})",
      "",
  };
  for (const char* line : bad) EXPECT_FALSE(parse_response(line)) << line;
  // A byte-order mark or a NUL with anything after it is no reply of the daemon.
  EXPECT_EQ(parse_response("\xEF\xBB\xBF{\"ok\":false}").error(),
            "the reply starts with a byte order mark");
  EXPECT_EQ(parse_response(std::string("{\"ok\":false}\0{", 14)).error(),
            "the reply holds a NUL byte");
}

class StatusTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakeClock clock;
  std::shared_ptr<DaemonShared> shared = testing::make_shared_state(RunMode::Service, dir.path());
  Caller admin{"S-1-22-1-0", "HOST\\root", true};
  Caller user{"S-1-22-1-1000", "HOST\\ann", false};
  Caller other{"S-1-22-1-1001", "HOST\\bob", false};
  bool owner_in = true;

  void SetUp() override {
    shared->clock = clock.fn();
    shared->owner_probe = [this](std::string_view) { return owner_in; };
  }
  void registered() {
    State& s = shared->state;
    s.server = "https://c.example";
    s.device_id = "dev1";
    s.device_token = "tok";
    s.owner_sid = user.sid;
    s.owner_name = user.account_name;
    s.want_running = true;
  }
  std::string state_name() { return build_status(*shared, admin).state; }
};

TEST_F(StatusTest, FreshDaemonAnswersAnAdministratorWithTheKnownLine) {
  EXPECT_EQ(write_response(Response::success(build_status(*shared, admin))),
            "{\"ok\":true,\"status\":{\"version\":\"0.1.0\",\"mode\":\"service\",\"state\":\"needs_"
            "login\",\"server\":null,\"device\":null,\"online\":false,\"last_contact\":null,"
            "\"peers\":0,\"unattended\":false,\"owner\":null,\"you_are_owner\":false,\"you_are_"
            "admin\":true,\"error\":null}}\n");
}

TEST_F(StatusTest, StateDerivationInRuleOrder) {
  EXPECT_EQ(state_name(), "needs_login");
  registered();
  shared->state.want_running = false;
  EXPECT_EQ(state_name(), "stopped");
  shared->state.want_running = true;
  owner_in = false;
  EXPECT_EQ(state_name(), "waiting_for_owner");
  shared->state.unattended = true;
  EXPECT_EQ(state_name(), "connecting");
  shared->state.unattended = false;
  owner_in = true;
  shared->status.last_error = "poll failed";
  EXPECT_EQ(state_name(), "error");
  // A recent contact with a failure since is not online: nothing gets
  // through now.
  shared->status.last_contact = clock.now;
  EXPECT_EQ(state_name(), "error");
  shared->status.last_error.reset();
  EXPECT_EQ(state_name(), "connected");  // unknown approval counts as approved
  shared->status.approved = false;
  EXPECT_EQ(state_name(), "pending_approval");

  // Without the gate (dev) a missing owner is never waited for.
  shared->owner_gate = false;
  shared->state.owner_name.reset();
  shared->status.last_contact.reset();
  shared->status.last_error.reset();
  EXPECT_EQ(state_name(), "connecting");
}

TEST_F(StatusTest, OnlineWindowAndClockSetBack) {
  registered();
  using namespace std::chrono_literals;
  struct Case {
    std::chrono::milliseconds age;
    bool online;
  } cases[] = {{0ms, true}, {89900ms, true}, {90000ms, false}, {-1000ms, false}};
  for (const auto& c : cases) {
    shared->status.last_contact = clock.now - c.age;
    auto s = build_status(*shared, admin);
    EXPECT_EQ(s.online, c.online) << c.age.count();
    EXPECT_TRUE(s.last_contact);
  }
}

TEST_F(StatusTest, DeviceAndCallerFields) {
  registered();
  shared->status.peers = 3;
  auto mine = build_status(*shared, user);
  ASSERT_TRUE(mine.device);
  EXPECT_EQ(mine.device->name, "");
  EXPECT_FALSE(mine.device->mesh_ip);
  EXPECT_TRUE(mine.you_are_owner);
  EXPECT_FALSE(mine.you_are_admin);
  EXPECT_EQ(mine.owner, "HOST\\ann");
  EXPECT_EQ(mine.peers, 3u);
  auto theirs = build_status(*shared, other);
  EXPECT_FALSE(theirs.you_are_owner);
}

TEST_F(StatusTest, OwnerRuleGuardsEveryChange) {
  registered();
  struct Case {
    const char* line;
    const Caller* caller;
    bool allowed;
  } cases[] = {
      {R"({"cmd":"down"})", &other, false},
      {R"({"cmd":"logout"})", &other, false},
      {R"({"cmd":"set","unattended":true})", &other, false},
      {R"({"cmd":"set"})", &other, false},
      {R"({"cmd":"status"})", &other, true},
      {R"({"cmd":"set","unattended":true})", &user, true},
      {R"({"cmd":"set","unattended":false})", &admin, true},
  };
  for (const auto& c : cases) {
    const State before = shared->state;
    Response r = handle_request(*shared, c.line, *c.caller);
    EXPECT_EQ(r.ok, c.allowed) << c.line;
    if (!c.allowed) {
      EXPECT_EQ(r.error, owner_refused_error());
      EXPECT_FALSE(r.status);
      EXPECT_EQ(shared->state, before);
    } else {
      EXPECT_TRUE(r.status);
      EXPECT_FALSE(r.error);
    }
  }
}

TEST_F(StatusTest, DownLogoutAndSetCommitAndLog) {
  registered();
  shared->state.unattended = true;
  shared->status.peers = 4;
  shared->status.last_error = "x";
  Response down = handle_request(*shared, R"({"cmd":"down"})", user);
  ASSERT_TRUE(down.ok);
  EXPECT_EQ(down.status->state, "stopped");
  EXPECT_EQ(shared->status.generation, 1u);

  Response out = handle_request(*shared, R"({"cmd":"logout"})", user);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.status->state, "needs_login");
  EXPECT_FALSE(out.status->device);
  EXPECT_FALSE(out.status->online);
  EXPECT_TRUE(out.status->unattended);
  EXPECT_EQ(out.status->peers, 4u);
  EXPECT_EQ(out.status->error, "x");
  State expected;
  expected.unattended = true;
  EXPECT_EQ(shared->state, expected);
  EXPECT_EQ(*parse_state(testing::read_text(dir / "state.json")), expected);

  // With the owner gone anyone may change the device; a set without a
  // value still saves.
  Response set = handle_request(*shared, R"({"cmd":"set"})", other);
  ASSERT_TRUE(set.ok);
  EXPECT_EQ(shared->status.generation, 3u);

  const std::string log = testing::read_text(dir / "marrowind.log");
  EXPECT_NE(log.find("Z down\n"), std::string::npos);
  EXPECT_NE(log.find("Z logged out; device identity removed\n"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(StatusTest, FailedSaveAnswersInternalButTheChangeStays) {
  registered();
  std::filesystem::create_directory(dir / "state.json.tmp");  // blocks the write
  Response down = handle_request(*shared, R"({"cmd":"down"})", admin);
  ASSERT_FALSE(down.ok);
  EXPECT_EQ(down.error->code, "internal");
  EXPECT_EQ(down.error->message, "Could not save the device state: Is a directory (os error 21)");
  EXPECT_EQ(state_name(), "stopped");
  EXPECT_FALSE(std::filesystem::exists(dir / "marrowind.log"));  // no "down" line
}

TEST_F(StatusTest, MalformedRequestChangesNothing) {
  registered();
  Response r = handle_request(*shared, R"({"cmd":"down","cmd":"down"})", admin);
  EXPECT_EQ(write_response(r),
            "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"Unknown or malformed "
            "request\"}}\n");
  EXPECT_TRUE(shared->state.want_running);
}

}  // namespace
}  // namespace marrowind
