// CPU time of the daemon while it long-polls an idle server, per hour of
// wall time, against a baseline measured in the same run: the bare libcurl
// client doing the same long polls on a thread of this process.
//
//   bench_poll [--seconds N]     (default 60)

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "control_client.h"
#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string local_api_exchange(const fs::path& socket_path, const std::string& line) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path.c_str());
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

// Time on CPU of a whole process in seconds, threads that have ended
// included (the daemon's connection threads come and go), from its
// nanosecond CPU clock.
double process_cpu_seconds(pid_t pid) {
  clockid_t clock{};
  timespec ts{};
  if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));

  mwtest::FakeHttpServer server;
  mwtest::FakeMachineApi api(server);
  api.setHold(25s);  // what the daemon asks for with timeout=25
  api.addAuthKey("bench-key", mwtest::FakeMachineApi::KeyState::Valid, true, true);

  const fs::path root = fs::temp_directory_path() / ("mw-bench-poll-" + std::to_string(::getpid()));
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all);
  const fs::path socket_path = root / "run" / "marrowind-dev.sock";

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("LOCALAPPDATA", (root / "local").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execl(MARROWIND_EXE, MARROWIND_EXE, "run", "--dev", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  bool up = false;
  for (int i = 0; i < 500 && !up; ++i) {
    const nlohmann::json request = {
        {"cmd", "up"}, {"server", server.baseUrl()}, {"auth_key", "bench-key"}};
    const std::string reply = local_api_exchange(socket_path, request.dump());
    up = !reply.empty() && nlohmann::json::parse(reply)["ok"] == true;
    if (!up) std::this_thread::sleep_for(20ms);
  }
  if (!up || !api.waitForPolls(2, 10s)) {
    std::fprintf(stderr, "bench_poll: the daemon did not connect\n");
    ::kill(pid, SIGKILL);
    return 1;
  }

  // The daemon, idle and connected: one poll held open at a time.
  const double daemon_start = process_cpu_seconds(pid);
  const std::size_t polls_start = api.polls().size();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double daemon_cpu = process_cpu_seconds(pid) - daemon_start;
  const std::size_t daemon_polls = api.polls().size() - polls_start;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  // Baseline: the same long polls from a bare client on one thread.
  double bare_cpu = 0;
  double bare_wall = 1;
  std::thread bare([&] {
    auto client = marrowind::build_http_client().value();
    const auto device = api.devices().at(0);
    auto first = marrowind::fetch_netmap(*client, server.baseUrl(), device.token, std::nullopt);
    if (!first) return;
    std::int64_t version = first.value().version;
    const double start = thread_cpu_seconds();
    const auto began = std::chrono::steady_clock::now();
    const auto until = began + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      auto got = marrowind::fetch_netmap(*client, server.baseUrl(), device.token, version);
      if (!got) break;
      version = got.value().version;
    }
    bare_cpu = thread_cpu_seconds() - start;
    bare_wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  });
  bare.join();
  fs::remove_all(root);

  const double per_hour = daemon_cpu * 3600.0 / seconds;
  const double bare_per_hour = bare_cpu * 3600.0 / bare_wall;
  std::printf("idle long polling for %d s: %zu requests by the daemon\n", seconds, daemon_polls);
  std::printf("daemon CPU: %.3f s per hour of wall time (target < 1 s)\n", per_hour);
  std::printf("bare client CPU: %.3f s per hour\n", bare_per_hour);
  if (bare_per_hour > 0)
    std::printf("ratio daemon / bare client: %.2f\n", per_hour / bare_per_hour);
  std::printf("%s\n", per_hour < 1.0 ? "within target" : "OVER TARGET");
  return 0;
}
