// The daemon's poll loop against the demo server behind a gateway that ends
// any request its upstream holds past a read time-out with a 504, as a
// reverse proxy does. Holds and the gateway's limit are in real seconds,
// shrunk: a 2 s gateway and a daemon asking 5 s at first.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "daemon_fixture.h"
#include "demo_control_server.h"
#include "netmap_poll.h"
#include "registration.h"
#include "status_builder.h"

using namespace marrowind;
using namespace std::chrono_literals;

namespace {

// A reverse proxy in this process, on plain sockets: ThreadSanitizer cannot
// see the HTTP library's own locking, so its client stays on the test's
// thread. Each connection carries one request to the
// upstream and its answer back, and when the upstream sends nothing for
// `limit` the client gets a 504, as from a proxy's read time-out.
class Gateway {
 public:
  Gateway(int upstream_port, std::chrono::milliseconds limit)
      : upstream_port_(upstream_port), limit_(limit) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listen_fd_, 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("the gateway cannot listen");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { accept_loop(); });
  }
  ~Gateway() {
    ::shutdown(listen_fd_, SHUT_RDWR);
    thread_.join();
    ::close(listen_fd_);
    for (auto& t : connections_) t.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void accept_loop() {
    for (;;) {
      const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      connections_.emplace_back([this, client] { relay(client); });
    }
  }

  // Reads until `fd` has nothing more or `limit_` passes without a byte.
  enum class Read { Data, End, TimedOut };
  Read read_some(int fd, std::string& into) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(limit_.count())) <= 0) return Read::TimedOut;
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return Read::End;
    into.append(buf, static_cast<std::size_t>(n));
    return Read::Data;
  }

  void relay(int client) {
    std::string request;
    // The head, then as much body as it announces.
    while (request.find("\r\n\r\n") == std::string::npos)
      if (read_some(client, request) != Read::Data) return void(::close(client));
    const std::size_t head_end = request.find("\r\n\r\n") + 4;
    std::size_t body = 0;
    if (auto at = request.find("Content-Length: "); at != std::string::npos && at < head_end)
      body = std::stoul(request.substr(at + 16));
    while (request.size() < head_end + body)
      if (read_some(client, request) != Read::Data) return void(::close(client));
    // One request per upstream connection: it closes after its answer.
    request.insert(head_end - 2, "Connection: close\r\n");

    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(upstream_port_));
    std::string answer;
    Read last = Read::End;
    if (::connect(upstream, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(upstream, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
      while ((last = read_some(upstream, answer)) == Read::Data) {
      }
    }
    ::close(upstream);
    if (last == Read::TimedOut && answer.empty()) {
      const std::string page = "<html><body><h1>504 Gateway Time-out</h1></body></html>";
      answer = "HTTP/1.1 504 Gateway Time-out\r\nContent-Type: text/html\r\nContent-Length: " +
               std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    }
    (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }

  int upstream_port_;
  std::chrono::milliseconds limit_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by the accept thread only, then joined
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
  // that, each of several answers in a row comes through the gateway with
  // no hold cut between them, and at each the device is online and nothing
  // failed.
  const auto shortened = [&] {
    return daemon.log().find("holding 1 s from now on") != std::string::npos;
  };
  ASSERT_TRUE(mwtest::eventually(shortened, 20s)) << daemon.log();
  const auto cuts = [&] {
    const std::string log = daemon.log();
    int n = 0;
    for (auto at = log.find("a gateway ended"); at != std::string::npos;
         at = log.find("a gateway ended", at + 1))
      ++n;
    return n;
  };
  const int cut_before = cuts();
  const auto last_contact = [&] {
    std::lock_guard lock(shared.state_lock);
    return shared.status.last_contact;
  };
  std::optional<WallTime> seen = last_contact();
  for (int answer = 0; answer < 3; ++answer) {
    ASSERT_TRUE(mwtest::eventually([&] { return last_contact() > seen; }, 20s))
        << "answer " << answer << "\n"
        << daemon.log();
    seen = last_contact();
    const auto status = build_status(shared, owner);
    ASSERT_TRUE(status.online) << daemon.log();
    ASSERT_EQ(status.error, std::nullopt) << daemon.log();
    ASSERT_EQ(cuts(), cut_before) << daemon.log();
  }
  poller.reset();
  const std::string log = daemon.log();
  EXPECT_NE(log.find("a gateway ended the held poll"), std::string::npos) << log;
  EXPECT_EQ(log.find("poll failed"), std::string::npos) << log;
}
