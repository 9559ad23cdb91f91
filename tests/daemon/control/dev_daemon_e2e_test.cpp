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

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"

using namespace std::chrono_literals;
using mwtest::FakeHttpServer;
using mwtest::FakeMachineApi;
using nlohmann::json;

namespace {

class DevDaemonProcess {
 public:
  explicit DevDaemonProcess(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
  }
  ~DevDaemonProcess() { kill(); }

  void start() {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("LOCALAPPDATA", (root_ / "local").c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
      ::setenv("COMPUTERNAME", "E2E-PC", 1);
      const int err = ::open((root_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (err >= 0) ::dup2(err, 2);
      ::execl(MARROWIND_EXE, MARROWIND_EXE, "run", "--dev", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (!exchange(R"({"cmd":"status"})").empty()) return;
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "the daemon did not answer on its socket";
  }

  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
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

  bool wait_for_state(const std::string& state, std::chrono::milliseconds timeout = 10s) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (status()["state"] == state) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  std::string stderr_text() const {
    std::ifstream in(root_ / "stderr.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string file(const char* name) const {
    std::ifstream in(root_ / "local" / "Marrowin" / "daemon-dev" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path root_;
  pid_t pid_ = -1;
};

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

    ASSERT_TRUE(daemon.wait_for_state("pending_approval"));
    const std::string id = api.devices().at(0).id;
    api.approve(id, true);
    ASSERT_TRUE(daemon.wait_for_state("connected"));
    EXPECT_EQ(daemon.status()["online"], true);
    api.setPeers(2);
    ASSERT_TRUE(daemon.wait_for_state("connected"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (daemon.status()["peers"] != 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(daemon.status()["peers"], 2);

    // A restart keeps the identity and reconnects without a key.
    daemon.kill();
    const auto registrations = api.registrations().size();
    daemon.start();
    ASSERT_TRUE(daemon.wait_for_state("connected"));
    EXPECT_EQ(api.registrations().size(), registrations);
    EXPECT_EQ(daemon.status()["device"]["id"], id);

    const json kept = json::parse(daemon.file("state.json"));
    const std::string token = kept["device_token"];
    const std::string private_key = kept["node_private_key"];
    api.revokeToken(id);
    ASSERT_TRUE(daemon.wait_for_state("needs_login"));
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
