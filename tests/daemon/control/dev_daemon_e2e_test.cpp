// The development daemon as a user runs it: `marrowind run --dev` against
// the fake control server, driven through its local socket.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"
#include "process.h"

using namespace std::chrono_literals;
using mwtest::FakeHttpServer;
using mwtest::FakeMachineApi;
using nlohmann::json;

namespace {

// Every wait below ends on an event (a line the daemon writes, a poll the
// fake server receives); the time-outs only bound a daemon that hangs.
constexpr auto kPatience = 20s;

class DevDaemonProcess {
 public:
  explicit DevDaemonProcess(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
  }
  ~DevDaemonProcess() { kill(); }

  // Starts the daemon and returns once it says it runs, which it does only
  // after its socket listens.
  void start() {
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    std::size_t from;
    {
      std::lock_guard lock(mutex_);
      from = stderr_.size();
      ended_ = false;
    }
    const marrowind::testing::MarrowindExec exec(
        {"run", "--dev"}, {.set = {{"LOCALAPPDATA", (root_ / "local").string()},
                                   {"XDG_RUNTIME_DIR", (root_ / "run").string()},
                                   {"COMPUTERNAME", "E2E-PC"}}});
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 2);
      exec.run();
    }
    ::close(out[1]);
    reader_ = std::thread([this, fd = out[0]] { read_stderr(fd); });
    ASSERT_TRUE(wait_for_line("running in this console", from))
        << "the daemon did not start: " << stderr_text();
    ASSERT_FALSE(exchange(R"({"cmd":"status"})").empty()) << "the daemon did not answer";
  }

  void kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();  // the pipe ends with the process
  }

  // Waits until the daemon's stderr (its echoed log) holds `part` at or
  // after `from`, or the daemon ended.
  bool wait_for_line(const std::string& part, std::size_t from = 0) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, kPatience, [&] {
      return stderr_.find(part, from) != std::string::npos || ended_;
    }) && stderr_.find(part, from) != std::string::npos;
  }

  // One request line, one reply line; empty when the socket is not there.
  std::string exchange(const std::string& line) const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (root_ / "run" / "marrowind-dev.sock").string();
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      const std::string out = line + "\n";
      if (::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size())) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) reply.append(buf, static_cast<size_t>(n));
      }
    }
    ::close(fd);
    return reply;
  }

  json request(const json& body) const {
    const std::string reply = exchange(body.dump());
    return reply.empty() ? json() : json::parse(reply);
  }

  json status() const { return request({{"cmd", "status"}})["status"]; }

  std::string stderr_text() const {
    std::lock_guard lock(mutex_);
    return stderr_;
  }

  std::string file(const char* name) const {
    std::ifstream in(root_ / "local" / "Marrowin" / "daemon-dev" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  void read_stderr(int fd) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      std::lock_guard lock(mutex_);
      stderr_.append(buf, static_cast<size_t>(n));
      arrived_.notify_all();
    }
    ::close(fd);
    std::lock_guard lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
  }

  std::filesystem::path root_;
  pid_t pid_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::string stderr_;  // of every run, for the secret checks
  bool ended_ = false;
};

// The daemon asks with the version of the last map it took, so a poll that
// carries the server's present version (among the polls after `first`)
// shows the daemon has taken that map: its status answers from it now.
bool wait_until_taken(FakeHttpServer& server, FakeMachineApi& api, std::size_t first = 0) {
  const std::string version = std::to_string(api.version());
  return server.waitUntil(
      [&] {
        const auto polls = api.polls();
        for (std::size_t i = first; i < polls.size(); ++i)
          if (polls[i].since == version) return true;
        return false;
      },
      kPatience);
}

}  // namespace

TEST(DevDaemonEndToEnd, ConnectsFollowsTheNetMapAndLosesItsIdentityWhenRevoked) {
  const auto root =
      std::filesystem::temp_directory_path() / ("mw-e2e-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  FakeHttpServer server;
  FakeMachineApi api(server);
  api.setHold(3s);
  api.addAuthKey("tskey-e2e-secret", FakeMachineApi::KeyState::Valid, /*approve=*/false);
  {
    DevDaemonProcess daemon(root);
    daemon.start();
    EXPECT_EQ(daemon.status()["state"], "needs_login");

    const json up = daemon.request({{"cmd", "up"},
                                    {"server", server.baseUrl() + "/"},
                                    {"auth_key", "tskey-e2e-secret"},
                                    {"kind", "desktop"}});
    ASSERT_EQ(up["ok"], true) << up.dump();
    const std::string first = up["status"]["state"];
    EXPECT_TRUE(first == "connecting" || first == "pending_approval") << first;
    EXPECT_EQ(up["status"]["server"], server.baseUrl());
    EXPECT_EQ(up["status"]["device"]["name"], "e2e-pc");

    ASSERT_TRUE(wait_until_taken(server, api));
    EXPECT_EQ(daemon.status()["state"], "pending_approval");
    const std::string id = api.devices().at(0).id;
    api.approve(id, true);
    ASSERT_TRUE(wait_until_taken(server, api));
    EXPECT_EQ(daemon.status()["state"], "connected");
    EXPECT_EQ(daemon.status()["online"], true);
    api.setPeers(2);
    ASSERT_TRUE(wait_until_taken(server, api));
    EXPECT_EQ(daemon.status()["state"], "connected");
    EXPECT_EQ(daemon.status()["peers"], 2);

    // A restart keeps the identity and reconnects without a key.
    daemon.kill();
    const auto registrations = api.registrations().size();
    const auto polls_before = api.polls().size();
    daemon.start();
    ASSERT_TRUE(wait_until_taken(server, api, polls_before));
    EXPECT_EQ(daemon.status()["state"], "connected");
    EXPECT_EQ(api.registrations().size(), registrations);
    EXPECT_EQ(daemon.status()["device"]["id"], id);

    const json kept = json::parse(daemon.file("state.json"));
    const std::string token = kept["device_token"];
    const std::string private_key = kept["node_private_key"];
    api.revokeToken(id);
    // The line is written under the lock the removal holds, so a status
    // asked after it sees the removal done.
    ASSERT_TRUE(daemon.wait_for_line("identity removed")) << daemon.stderr_text();
    EXPECT_EQ(daemon.status()["state"], "needs_login");
    EXPECT_EQ(daemon.status()["error"],
              "This device was removed from your account. Connect it again.");
    const json state = json::parse(daemon.file("state.json"));
    EXPECT_TRUE(state["device_token"].is_null());
    EXPECT_TRUE(state["device_id"].is_null());
    EXPECT_TRUE(state["node_private_key"].is_null());

    const std::string log = daemon.file("marrowind.log");
    EXPECT_NE(log.find("registered as " + id), std::string::npos);
    EXPECT_NE(log.find("identity removed"), std::string::npos);
    for (const std::string& secret : {std::string("tskey-e2e-secret"), token, private_key}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
      EXPECT_EQ(daemon.stderr_text().find(secret), std::string::npos) << secret;
    }
  }
  std::filesystem::remove_all(root);
}
