// The daemon's poll loop against the demo server behind a gateway that ends
// any request its upstream holds past a read time-out with a 504, as a
// reverse proxy does. Holds and the gateway's limit are in real seconds,
// shrunk: a 2 s gateway and a daemon asking 5 s at first.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include "daemon_fixture.h"
#include "demo_control_server.h"
#include "netmap_poll.h"
#include "registration.h"
#include "status_builder.h"

using namespace marrowind;
using namespace std::chrono_literals;

namespace {

// A reverse proxy in this process: forwards each GET and POST to the
// upstream and answers 504 when the upstream sends nothing for `limit`.
class Gateway {
 public:
  Gateway(int upstream_port, std::chrono::milliseconds limit)
      : upstream_port_(upstream_port), limit_(limit) {
    const auto forward = [this](const httplib::Request& in, httplib::Response& out) {
      httplib::Client upstream("127.0.0.1", upstream_port_);
      upstream.set_read_timeout(limit_);
      httplib::Headers headers;
      for (const char* name : {"Authorization", "User-Agent"})
        if (in.has_header(name)) headers.emplace(name, in.get_header_value(name));
      std::string target = in.path;
      if (!in.params.empty()) target += "?" + httplib::detail::params_to_query_str(in.params);
      auto answer = in.method == "POST" ? upstream.Post(target, headers, in.body,
                                                        in.get_header_value("Content-Type"))
                                        : upstream.Get(target, headers);
      if (!answer) {
        const bool timed_out = answer.error() == httplib::Error::Read;
        out.status = timed_out ? 504 : 502;
        out.set_content(timed_out ? "<html><body><h1>504 Gateway Time-out</h1></body></html>"
                                  : "<html><body><h1>502 Bad Gateway</h1></body></html>",
                        "text/html");
        return;
      }
      out.status = answer->status;
      out.set_content(answer->body, answer->get_header_value("Content-Type"));
    };
    server_.Get(".*", forward);
    server_.Post(".*", forward);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Bound means listening: requests wait in the backlog until the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~Gateway() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int upstream_port_;
  std::chrono::milliseconds limit_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

std::string demoAuthKey(mwdemo::DemoControlServer& demo) {
  const auto token = demo.tokenFor(mwdemo::DemoControlServer::kDemoUser);
  if (!token) return {};
  httplib::Client client("127.0.0.1", demo.port());
  const auto r = client.Post("/api/v1/auth-keys", {{"Authorization", "Bearer " + *token}}, "{}",
                             "application/json");
  if (!r || r->status != 200) return {};
  return nlohmann::json::parse(r->body).value("key", "");
}

}  // namespace

TEST(GatewayPoll, TheDaemonBehindAShortGatewayStaysOnline) {
  mwdemo::DemoControlServer demo({"gateway pass", 0, "test-host"});
  constexpr auto kGateway = 2s;
  Gateway gateway(demo.port(), kGateway);
  mwtest::TempDaemon daemon;
  DaemonShared& shared = *daemon.shared;
  shared.timings.longpoll_wait = 5s;
  shared.timings.longpoll_floor = 1s;
  shared.timings.gateway_cut_after = 1s;
  shared.timings.online_window = 3s;

  Request::Up up;
  up.server = gateway.url();
  up.auth_key = demoAuthKey(demo);
  ASSERT_FALSE(up.auth_key->empty());
  const Caller owner{"S-1-22-1-1000", "DESKTOP-1\\alice", false};
  ASSERT_TRUE(handle_up(shared, up, owner)) << daemon.log();
  struct Poller {
    explicit Poller(std::shared_ptr<DaemonShared> s) : shared(std::move(s)) {}
    std::shared_ptr<DaemonShared> shared;
    std::thread thread{poll_netmap_loop, shared};
    ~Poller() {
      shared->request_stop();
      thread.join();
    }
  };
  std::optional<Poller> poller(std::in_place, daemon.shared);

  // Holds of 5 and 3 s outlast the gateway and are cut; 1 s passes. After
  // that, across several of the gateway's windows, every check finds the
  // device online, nothing failed, and its last contact younger than two
  // windows.
  const auto shortened = [&] {
    return daemon.log().find("holding 1 s from now on") != std::string::npos;
  };
  for (const auto give_up = std::chrono::steady_clock::now() + 20s;
       !shortened() && std::chrono::steady_clock::now() < give_up;)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(shortened()) << daemon.log();
  const auto last_contact = [&] {
    std::lock_guard lock(shared.state_lock);
    return shared.status.last_contact;
  };
  const WallTime cut = shared.clock();
  for (const auto give_up = std::chrono::steady_clock::now() + 10s;
       !(last_contact() >= cut) && std::chrono::steady_clock::now() < give_up;)
    std::this_thread::sleep_for(50ms);

  const auto end = std::chrono::steady_clock::now() + 3 * kGateway;
  int checks = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    const auto status = build_status(shared, owner);
    const std::optional<WallTime> last = last_contact();
    ++checks;
    ASSERT_TRUE(status.online) << daemon.log();
    ASSERT_EQ(status.error, std::nullopt) << daemon.log();
    ASSERT_TRUE(last);
    EXPECT_LT(shared.clock() - *last, 2 * kGateway) << daemon.log();
  }
  EXPECT_GT(checks, 20);
  poller.reset();
  const std::string log = daemon.log();
  EXPECT_NE(log.find("a gateway ended the held poll"), std::string::npos) << log;
  EXPECT_EQ(log.find("poll failed"), std::string::npos) << log;
}
