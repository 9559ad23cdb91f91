#include "netmap_poll.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "daemon_fixture.h"
#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"
#include "registration.h"
#include "status_builder.h"

using namespace marrowind;
using namespace std::chrono_literals;
using mwtest::Answer;
using mwtest::eventually;
using mwtest::FakeHttpServer;
using mwtest::FakeMachineApi;

namespace {

const Caller kOwner{"S-1-22-1-1000", "DESKTOP-1\\alice", false};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class NetmapPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    api.setHold(200ms);
    api.addAuthKey("key-1");
    Request::Up up;
    up.server = server.baseUrl();
    up.auth_key = "key-1";
    ASSERT_TRUE(handle_up(shared, up, kOwner)) << daemon.log();
    device_id = api.devices().at(0).id;
  }
  void TearDown() override { stop(); }

  void start() { poller = std::thread(poll_netmap_loop, daemon.shared); }
  void stop() {
    shared.request_stop();
    if (poller.joinable()) poller.join();
  }
  template <class F>
  auto locked(F f) {
    std::lock_guard lock(shared.state_lock);
    return f();
  }

  FakeHttpServer server;
  FakeMachineApi api{server};
  mwtest::TempDaemon daemon;
  DaemonShared& shared = *daemon.shared;
  std::string device_id;
  std::thread poller;
};

}  // namespace

TEST_F(NetmapPoll, LongPollsWithTheLastVersionAndOneRequestOpen) {
  start();
  ASSERT_TRUE(api.waitForPolls(3, 5s));
  ASSERT_TRUE(
      eventually([&] { return locked([&] { return shared.status.last_contact.has_value(); }); }));
  api.setPeers(3);
  ASSERT_TRUE(eventually([&] { return locked([&] { return shared.status.peers == 3; }); }));
  api.approve(device_id, false);
  ASSERT_TRUE(eventually([&] { return locked([&] { return shared.status.approved == false; }); }));
  const auto before = api.polls().size();
  ASSERT_TRUE(api.waitForPolls(before + 1, 5s));
  stop();

  const auto polls = api.polls();
  EXPECT_FALSE(polls[0].since);
  EXPECT_FALSE(polls[0].timeout);
  for (std::size_t i = 1; i < polls.size(); ++i) {
    ASSERT_TRUE(polls[i].since) << i;
    EXPECT_EQ(polls[i].timeout, "25");
  }
  EXPECT_EQ(polls.back().since, std::to_string(api.version()));
  EXPECT_EQ(polls[0].authorization, "Bearer " + api.devices().at(0).token);
  EXPECT_EQ(polls[0].user_agent, "marrowind/0.1.0");
  EXPECT_EQ(api.maxOpenPolls(), 1);
  EXPECT_EQ(daemon.log().find("poll failed"), std::string::npos);
}

TEST_F(NetmapPoll, OwnEntryIsCopiedWithoutACommit) {
  start();
  api.setSelf(device_id, "renamed", "100.64.9.9", "renamed.mesh.test");
  ASSERT_TRUE(eventually([&] { return locked([&] { return shared.state.name == "renamed"; }); }));
  EXPECT_EQ(locked([&] { return shared.state.mesh_ip; }), "100.64.9.9");
  EXPECT_EQ(locked([&] { return shared.status.generation; }), 1u);
  EXPECT_NE(daemon.state_file().find("renamed.mesh.test"), std::string::npos);

  // An empty name keeps the stored one; the address and DNS name follow.
  api.setSelf(device_id, "", "100.64.9.10", std::nullopt);
  ASSERT_TRUE(
      eventually([&] { return locked([&] { return shared.state.mesh_ip == "100.64.9.10"; }); }));
  EXPECT_EQ(locked([&] { return shared.state.name; }), "renamed");
  EXPECT_EQ(locked([&] { return shared.state.fqdn; }), std::nullopt);

  // Without an own entry the approval stays; with one lacking it, it is unknown.
  api.setOmitSelf(true);
  api.approve(device_id, std::nullopt);
  const auto seen = api.polls().size();
  ASSERT_TRUE(api.waitForPolls(seen + 2, 5s));
  EXPECT_EQ(locked([&] { return shared.status.approved; }), true);
  api.setOmitSelf(false);
  api.approve(device_id, std::nullopt);
  ASSERT_TRUE(
      eventually([&] { return locked([&] { return !shared.status.approved.has_value(); }); }));
}

TEST_F(NetmapPoll, FailuresBackOffAndAreLoggedOncePerText) {
  // The loop's waits are recorded with the error shown at the time and end
  // at once: the back-off steps are the durations it asked for, not gaps
  // measured between requests.
  std::vector<std::pair<std::chrono::milliseconds, std::string>> waits;  // under state_lock
  shared.change_wait = [&](std::unique_lock<std::mutex>&, std::chrono::milliseconds timeout) {
    waits.emplace_back(timeout, shared.status.last_error.value_or("(none)"));
    return false;
  };
  api.failPolls(Answer::error(500, "internal", "boom"), 5);
  api.failPolls(Answer::empty(204), 1);
  start();
  ASSERT_TRUE(api.waitForPolls(9, 10s));
  stop();

  const int expected_ms[] = {40, 80, 160, 320, 320, 320};
  ASSERT_EQ(waits.size(), std::size(expected_ms));
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_EQ(waits[i].first.count(), expected_ms[i]) << "wait " << i;
    if (i < 5)
      EXPECT_EQ(waits[i].second, "internal (500): boom") << "wait " << i;
    else
      EXPECT_EQ(waits[i].second.rfind("unexpected answer from the server: ", 0), 0u)
          << waits[i].second;
  }
  const std::string log = daemon.log();
  EXPECT_EQ(count(log, "poll failed: internal (500): boom\n"), 1u);
  EXPECT_EQ(count(log, "poll failed: unexpected answer from the server: "), 1u);
  EXPECT_EQ(count(log, " connected\n"), 1u);
  EXPECT_EQ(locked([&] { return shared.status.last_error; }), std::nullopt);
  // A failed request is retried with the same version it carried.
  const auto polls = api.polls();
  EXPECT_EQ(polls[1].since, polls[2].since);
}

TEST_F(NetmapPoll, RevokedTokenRemovesTheIdentity) {
  for (bool bare : {false, true}) {
    SCOPED_TRACE(bare ? "bare 401" : "401 with a body");
    if (bare) {
      // A fresh registration for the second round.
      api.setBareUnauthorized(true);
      Request::Up up;
      up.server = server.baseUrl();
      up.auth_key = "key-2";
      api.addAuthKey("key-2");
      ASSERT_TRUE(handle_up(shared, up, kOwner));
      device_id = api.devices().back().id;
    }
    locked([&] { return shared.state.unattended = true; });
    start();
    ASSERT_TRUE(api.waitForPolls(api.polls().size() + 1, 5s));
    api.revokeToken(device_id);
    ASSERT_TRUE(eventually([&] { return locked([&] { return !shared.state.device_token; }); }));
    // Not active any more: each idle round clears the last contact, so
    // setting it and waking the loop shows one more round, and none polls.
    const auto polls = api.polls().size();
    for (int round = 0; round < 3; ++round) {
      locked([&] {
        shared.status.last_contact = shared.clock();
        shared.notify_changed();
        return 0;
      });
      ASSERT_TRUE(eventually([&] { return locked([&] { return !shared.status.last_contact; }); }));
    }
    EXPECT_EQ(api.polls().size(), polls);
    stop();
    shared.stop_requested = false;

    const auto file = nlohmann::json::parse(daemon.state_file());
    for (const char* key : {"server", "device_id", "device_token", "node_private_key", "name",
                            "mesh_ip", "fqdn", "owner_sid", "owner_name"}) {
      EXPECT_TRUE(file.at(key).is_null()) << key;
    }
    EXPECT_EQ(file.at("want_running"), false);
    EXPECT_EQ(file.at("unattended"), true);
    EXPECT_EQ(locked([&] { return shared.status.last_error; }),
              "This device was removed from your account. Connect it again.");
    const std::string reason = bare ? "401 Unauthorized" : "device token is not valid";
    EXPECT_NE(daemon.log().find("the server no longer accepts this device (" + reason +
                                "); identity removed"),
              std::string::npos);
  }
}

TEST_F(NetmapPoll, AnswerToAChangedStateIsDropped) {
  api.failPolls(Answer::error(500, "late", "stale").after(300ms), 1);
  start();
  ASSERT_TRUE(api.waitForPolls(1, 5s));
  EXPECT_TRUE(locked([&] { return commit_state(shared).ok(); }));
  ASSERT_TRUE(api.waitForPolls(2, 5s));
  stop();
  EXPECT_FALSE(api.polls()[1].since);
  EXPECT_EQ(daemon.log().find("poll failed"), std::string::npos);
}

TEST_F(NetmapPoll, ANewKeyForTheSameServerRemovesNothing) {
  // The held poll is answered 401 as soon as the server has issued the new
  // token, and the registration's answer comes only after that 401: the
  // poll's answer was asked under the identity being replaced.
  api.setHold(2s);
  api.addAuthKey("key-2");
  start();
  ASSERT_TRUE(api.waitForPolls(2, 5s));  // the second one is held
  api.holdRegistrationAnswers(
      [&] {
        for (const auto& p : api.polls())
          if (p.status == 401) return true;
        return false;
      },
      300ms);
  Request::Up up;
  up.server = server.baseUrl();
  up.auth_key = "key-2";
  ASSERT_TRUE(handle_up(shared, up, kOwner)) << daemon.log();
  const std::string token = api.devices().at(0).token;
  ASSERT_TRUE(eventually([&] {
    for (const auto& p : api.polls())
      if (p.authorization == "Bearer " + token && p.status == 200) return true;
    return false;
  }));
  const std::string log = daemon.log();
  EXPECT_EQ(log.find("no longer accepts"), std::string::npos) << log;
  EXPECT_EQ(locked([&] { return shared.state.device_token; }), token);
  EXPECT_EQ(locked([&] { return shared.status.last_error; }), std::nullopt);
}

TEST_F(NetmapPoll, ASwitchOfServerEndsThePollToTheOldOne) {
  api.setHold(30s);
  start();
  ASSERT_TRUE(api.waitForPolls(2, 5s));  // the second one is held
  FakeHttpServer other;
  FakeMachineApi other_api{other};
  other_api.setHold(200ms);
  other_api.addAuthKey("key-b");
  Request::Up up;
  up.server = other.baseUrl();
  up.auth_key = "key-b";
  ASSERT_TRUE(handle_up(shared, up, kOwner)) << daemon.log();
  // The new server is asked at once, not once the old one's hold has ended,
  // and the old one is asked no more.
  EXPECT_TRUE(other_api.waitForPolls(1, 5s));
  EXPECT_EQ(api.polls().size(), 2u);
  EXPECT_TRUE(
      eventually([&] { return locked([&] { return shared.status.last_contact.has_value(); }); }));
  stop();
}

TEST_F(NetmapPoll, AGatewayThatCutsHeldPollsShortensTheHold) {
  // A second of hold lasts 20 ms here, and a gateway cuts what the server
  // holds past 240 ms (12 s): holds of 25 and 15 s are cut, 9 s passes.
  api.setHold(25s);
  api.setHoldPerSecond(20ms);
  api.setGatewayLimit(240ms);
  shared.timings.gateway_cut_after = 100ms;
  start();
  ASSERT_TRUE(eventually([&] {
    const auto polls = api.polls();
    return polls.size() >= 6 && polls[polls.size() - 2].status == 200;
  }));
  const auto polls = api.polls();
  const std::vector<std::string> asked = {"25", "15", "9", "9"};
  for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(polls.at(i + 1).timeout, asked[i]) << i;
  // Never a failure meanwhile: the device stayed online.
  const Caller caller{};
  const auto status = build_status(shared, caller);
  EXPECT_EQ(status.state, "connected");
  EXPECT_TRUE(status.online);
  EXPECT_EQ(status.error, std::nullopt);
  EXPECT_EQ(daemon.log().find("poll failed"), std::string::npos) << daemon.log();

  // A 504 that comes at once is the server's trouble: a failure, backed
  // off, and the device is not online while nothing gets through.
  api.failAllPolls(Answer::empty(504));
  api.setPeers(2);  // ends the held poll
  ASSERT_TRUE(
      eventually([&] { return locked([&] { return shared.status.last_error.has_value(); }); }));
  const auto failing = build_status(shared, caller);
  EXPECT_EQ(failing.state, "error");
  EXPECT_FALSE(failing.online);
  EXPECT_EQ(failing.error, "http_504 (504): 504 Gateway Timeout");
  EXPECT_NE(daemon.log().find("poll failed: http_504 (504): 504 Gateway Timeout"),
            std::string::npos);
}

TEST_F(NetmapPoll, OwnerGateKeepsTheLoopIdleUntilTheOwnerSignsIn) {
  std::atomic<bool> signed_in{false};
  shared.owner_gate = true;
  shared.owner_probe = [&](std::string_view owner) {
    return owner == "DESKTOP-1\\alice" && signed_in.load();
  };
  std::atomic<int> probed{0};
  shared.owner_probe = [&, probe = shared.owner_probe](std::string_view owner) {
    ++probed;
    return probe(owner);
  };
  start();
  // Several idle rounds have asked for the owner: none of them polled.
  ASSERT_TRUE(eventually([&] { return probed.load() >= 3; }));
  EXPECT_TRUE(api.polls().empty());
  EXPECT_FALSE(locked([&] { return shared.status.last_contact.has_value(); }));
  signed_in = true;
  EXPECT_TRUE(api.waitForPolls(1, 2s));
}

TEST_F(NetmapPoll, StopEndsALongBackOffAtOnce) {
  // A back-off far longer than the test may take: stop() joins the thread,
  // so the test ends only if the stop cut the wait short.
  shared.timings.backoff_initial = std::chrono::hours(1);
  shared.timings.backoff_max = std::chrono::hours(1);
  api.failAllPolls(Answer::error(500, "internal", "down"));
  start();
  ASSERT_TRUE(api.waitForPolls(1, 5s));
  ASSERT_TRUE(
      eventually([&] { return locked([&] { return shared.status.last_error.has_value(); }); }));
  stop();
  EXPECT_FALSE(poller.joinable());
}

TEST_F(NetmapPoll, ExceptionInTheLoopIsLoggedAndTheLoopStartsAgain) {
  // The owner probe runs inside the loop; make it throw twice.
  std::atomic<int> throws{2};
  shared.owner_gate = true;
  shared.owner_probe = [&](std::string_view) -> bool {
    if (throws.fetch_sub(1) > 0) throw std::runtime_error("session query broke");
    return true;
  };
  start();
  ASSERT_TRUE(api.waitForPolls(1, 5s));
  ASSERT_TRUE(
      eventually([&] { return locked([&] { return shared.status.last_contact.has_value(); }); }));
  stop();
  EXPECT_EQ(count(daemon.log(), "poll loop failed: session query broke; restarting\n"), 2u)
      << daemon.log();
}
