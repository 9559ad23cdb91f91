// Resident memory of the net-map poll loop over a long run with shrunk
// timings: the server cycles through being down, failing, answering at once
// with the same version, and cutting its answers. The growth after the
// warm-up must stay within 1 MiB. Not part of CI.
//
//   bench_poll_soak [--seconds N]     (default 600)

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

long resident_kib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 600;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(10, std::atoi(argv[i + 1]));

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

  auto server = std::make_unique<mwtest::FakeHttpServer>();
  auto api = std::make_unique<mwtest::FakeMachineApi>(*server);
  api->addAuthKey("soak-key");
  marrowind::Request::Up up;
  up.server = server->baseUrl();
  up.auth_key = "soak-key";
  if (!marrowind::handle_up(*shared, up, marrowind::Caller{"S-1-22-1-0", "SOAK-PC\\root", true})) {
    std::fprintf(stderr, "bench_poll_soak: registration failed\n");
    return 1;
  }
  // Point the device at a port nobody listens on for the "down" phases.
  const std::string live = server->baseUrl();
  std::string dead;
  {
    mwtest::FakeHttpServer probe;
    dead = probe.baseUrl();
  }

  std::thread poller(marrowind::poll_netmap_loop, shared);
  const auto set_server = [&](const std::string& url) {
    std::lock_guard lock(shared->state_lock);
    shared->state.server = url;  // no commit: the loop keeps its back-off
  };

  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::seconds(seconds);
  long baseline = 0;
  long peak = 0;
  int phase = 0;
  std::size_t total_polls = 0;
  auto next_report = start;
  while (std::chrono::steady_clock::now() < until) {
    switch (phase++ % 4) {
      case 0:  // down
        set_server(dead);
        break;
      case 1:  // failing
        set_server(live);
        api->clearPollFaults();
        api->failAllPolls(Answer::error(502, "bad_gateway", "upstream \x1b[31mred\x1b[0m"));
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
    const long rss = resident_kib();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (baseline == 0 && elapsed >= 20s) baseline = rss;  // after the warm-up
    peak = std::max(peak, rss);
    if (std::chrono::steady_clock::now() >= next_report) {
      std::printf(
          "%5lld s  resident %ld KiB  polls %zu\n",
          static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()),
          rss, api->polls().size());
      std::fflush(stdout);
      next_report += 60s;
    }
    // The fake's journals would grow without end; only the daemon is measured.
    total_polls += api->polls().size();
    api->clearPolls();
    server->clearJournal();
  }
  shared->request_stop();
  poller.join();
  api.reset();
  server.reset();
  fs::remove_all(folder);

  const long end = resident_kib();
  const long growth = baseline > 0 ? end - baseline : 0;
  std::printf("resident after warm-up %ld KiB, at the end %ld KiB, peak %ld KiB\n", baseline, end,
              peak);
  std::printf("growth %ld KiB (limit 1024 KiB): %s\n", growth, growth <= 1024 ? "flat" : "GROWING");
  return growth <= 1024 ? 0 : 1;
}
