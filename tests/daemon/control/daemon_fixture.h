#pragma once
// A DaemonShared in a temporary folder with short timings, for the tests of
// registration and of the poll loop.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "daemon_shared.h"
#include "eventually.h"

namespace mwtest {

class TempDaemon {
 public:
  TempDaemon() {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("mw-control-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Service mode writes no echo to standard error; the gate is set per test.
    shared = std::make_shared<marrowind::DaemonShared>(marrowind::RunMode::Service, folder_);
    shared->owner_gate = false;
    shared->host_name = "DESKTOP-1";
    shared->os_text = "10 (19045)";
    auto& t = shared->timings;
    t.idle_recheck = std::chrono::milliseconds(50);
    t.backoff_initial = std::chrono::milliseconds(40);
    t.backoff_max = std::chrono::milliseconds(320);
    // The HTTP limits only guard against a hung test; no test waits for
    // them. Under ThreadSanitizer on a loaded machine a registration
    // (a key pair and one request) has taken more than 5 s.
    t.http_connect_timeout = std::chrono::milliseconds(10000);
    t.http_request_timeout = std::chrono::milliseconds(30000);
  }
  ~TempDaemon() { std::filesystem::remove_all(folder_); }

  std::string log() const { return read(shared->log_file); }
  std::string state_file() const { return read(shared->state_file); }

  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::shared_ptr<marrowind::DaemonShared> shared;

 private:
  std::filesystem::path folder_;
};

}  // namespace mwtest
