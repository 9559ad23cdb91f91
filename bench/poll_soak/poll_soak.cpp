// Resident memory of the net-map poll loop over a long run with shrunk
// timings: the server cycles through being down, failing, answering at once
// with the same version, and cutting its answers. The poll loop runs in a
// process of its own, so the figure is the daemon's alone; the fake server's
// process is printed next to it for comparison. The loop's growth after the
// warm-up must stay within 1 MiB. Not part of CI.
//
//   bench_poll_soak [--seconds N]     (default 600)

#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "daemon_shared.h"
#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"
#include "netmap_poll.h"
#include "registration.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using mwtest::Answer;

namespace {

long resident_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

bool read_line(int fd, std::string& line) {
  line.clear();
  char c;
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

// The daemon side: registers, polls, and points the device at the server
// URL the controller sends ("live" or "dead" lines) until its pipe closes.
int run_poller(int control_fd, int ready_fd) {
  std::string live, dead;
  if (!read_line(control_fd, live) || !read_line(control_fd, dead)) return 1;

  const fs::path folder = fs::temp_directory_path() / ("mw-soak-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  auto shared = std::make_shared<marrowind::DaemonShared>(marrowind::RunMode::Service, folder);
  shared->owner_gate = false;
  shared->host_name = "SOAK-PC";
  shared->os_text = "10 (0)";
  shared->timings.backoff_initial = 5ms;
  shared->timings.backoff_max = 40ms;
  shared->timings.http_connect_timeout = 500ms;
  shared->timings.http_request_timeout = 1000ms;

  marrowind::Request::Up up;
  up.server = live;
  up.auth_key = "soak-key";
  const bool registered =
      static_cast<bool>(marrowind::handle_up(*shared, up, {"S-1-22-1-0", "SOAK-PC\\root", true}));
  const char verdict = registered ? 'y' : 'n';
  (void)::write(ready_fd, &verdict, 1);
  if (!registered) return 1;

  std::thread poller(marrowind::poll_netmap_loop, shared);
  std::string which;
  while (read_line(control_fd, which)) {
    std::lock_guard lock(shared->state_lock);
    shared->state.server = which == "dead" ? dead : live;  // no commit: the loop keeps its back-off
  }
  shared->request_stop();
  poller.join();
  fs::remove_all(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 600;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(10, std::atoi(argv[i + 1]));
  ::signal(SIGPIPE, SIG_IGN);

  // Forked before any thread exists here.
  int control[2], ready[2];
  if (::pipe(control) != 0 || ::pipe(ready) != 0) return 1;
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(control[1]);
    ::close(ready[0]);
    ::_exit(run_poller(control[0], ready[1]));
  }
  ::close(control[0]);
  ::close(ready[1]);
  const auto send_line = [&](const std::string& text) {
    const std::string out = text + "\n";
    (void)::write(control[1], out.data(), out.size());
  };

  auto server = std::make_unique<mwtest::FakeHttpServer>();
  auto api = std::make_unique<mwtest::FakeMachineApi>(*server);
  api->addAuthKey("soak-key");
  std::string dead;
  {
    mwtest::FakeHttpServer probe;  // a port nobody listens on once it is gone
    dead = probe.baseUrl();
  }
  send_line(server->baseUrl());
  send_line(dead);
  char verdict = 'n';
  if (::read(ready[0], &verdict, 1) != 1 || verdict != 'y') {
    std::fprintf(stderr, "bench_poll_soak: registration failed\n");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::seconds(seconds);
  long baseline = 0, peak = 0, last = 0, server_baseline = 0;
  int phase = 0;
  std::size_t total_polls = 0;
  auto next_report = start;
  std::printf("  time   poll loop (KiB)   fake server (KiB)   polls so far\n");
  while (std::chrono::steady_clock::now() < until) {
    switch (phase++ % 4) {
      case 0:  // down
        send_line("dead");
        break;
      case 1:  // failing
        api->clearPollFaults();
        api->failAllPolls(Answer::error(502, "bad_gateway", "upstream \x1b[31mred\x1b[0m"));
        send_line("live");
        break;
      case 2:  // answers at once with the same version
        api->clearPollFaults();
        api->setHold(0ms);
        break;
      case 3:  // cut answers
        api->failAllPolls(
            Answer::json(200, R"({"version":1,"peers":[]})").with(mwtest::Delivery::CutBody));
        api->setHold(25s);
        break;
    }
    std::this_thread::sleep_for(5s);
    // The fake's journals would grow without end; count, then drop them.
    total_polls += api->polls().size();
    api->clearPolls();
    server->clearJournal();
    // The fake's 64 server threads each allocate from a malloc arena of
    // their own, and freed journal entries stay resident there; handing them
    // back keeps the fake's figure about what it holds.
    ::malloc_trim(0);

    last = resident_kib(child);
    const long server_rss = resident_kib(::getpid());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (baseline == 0 && elapsed >= 20s) {  // after the warm-up
      baseline = last;
      server_baseline = server_rss;
    }
    peak = std::max(peak, last);
    if (std::chrono::steady_clock::now() >= next_report) {
      std::printf(
          "%5lld s   %15ld   %17ld   %12zu\n",
          static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()),
          last, server_rss, total_polls);
      std::fflush(stdout);
      next_report += 60s;
    }
  }
  const long server_end = resident_kib(::getpid());
  ::close(control[1]);  // the poller stops and exits
  int status = 0;
  ::waitpid(child, &status, 0);

  const long growth = baseline > 0 ? last - baseline : 0;
  std::printf("poll loop: resident after warm-up %ld KiB, at the end %ld KiB, peak %ld KiB\n",
              baseline, last, peak);
  std::printf("fake server process: after warm-up %ld KiB, at the end %ld KiB\n", server_baseline,
              server_end);
  std::printf("poll loop growth %ld KiB (limit 1024 KiB): %s; %zu polls\n", growth,
              growth <= 1024 ? "flat" : "GROWING", total_polls);
  return growth <= 1024 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
