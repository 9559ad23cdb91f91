#pragma once
// What every daemon thread shares. Created once by run_daemon (tests make
// their own) and held by shared_ptr for as long as the process runs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "clock.h"
#include "http_client.h"
#include "local_api.h"
#include "logger.h"
#include "run_mode.h"
#include "runtime_status.h"
#include "state.h"
#include "timings.h"

namespace marrowind {

struct DaemonShared {
  // Fills the paths, the logger (echoing in Console and Dev) and the owner
  // gate from the mode; the rest keeps its defaults until the caller sets it.
  DaemonShared(RunMode mode, std::filesystem::path data_folder);
  DaemonShared(const DaemonShared&) = delete;
  DaemonShared& operator=(const DaemonShared&) = delete;

  RunMode mode;
  std::string mode_text;
  std::filesystem::path data_folder;
  std::filesystem::path state_file;  // data_folder / "state.json"
  std::filesystem::path log_file;    // data_folder / "marrowind.log"
  std::string os_text;
  std::string host_name;
  bool owner_gate;  // off in Dev: the owner is never waited for
  std::function<bool(std::string_view owner_name)> owner_probe;
  Logger logger;
  Timings timings;
  WallClock clock = system_wall_clock();

  // The only lock on the daemon's data; taken before the logger's lock.
  std::mutex state_lock;
  std::condition_variable changed;
  State state;           // guarded by state_lock
  RuntimeStatus status;  // guarded by state_lock
  std::atomic<bool> stop_requested{false};
  // The net-map poll under way and the server it asks (state_lock): a
  // commit that moves the device off that server ends it, as its answer
  // would only be dropped.
  HttpClient* poll_client = nullptr;
  std::string polled_server;

  // Stands in for the wait on `changed` when set, with state_lock held:
  // tests see the waits the poll loop asks for without spending them.
  using ChangeWait =
      std::function<bool(std::unique_lock<std::mutex>& held, std::chrono::milliseconds timeout)>;
  ChangeWait change_wait;

  void notify_changed() { changed.notify_all(); }
  // Releases the held lock while waiting; may return early, so callers
  // re-check their condition. Returns false when the time-out passed.
  bool wait_changed(std::unique_lock<std::mutex>& held, std::chrono::milliseconds timeout) {
    if (change_wait) return change_wait(held, timeout);
    return changed.wait_for(held, timeout) == std::cv_status::no_timeout;
  }
  // Takes no lock, so it may be called with state_lock held; a waiter that
  // just missed the flag sees it when its time-out ends.
  void request_stop() {
    stop_requested.store(true);
    notify_changed();
  }
};

// With state_lock held, after the caller changed `state`: counts a
// generation, clears the last contact when the device is not wanted up,
// saves the file and wakes the poll thread. A failed save keeps the change
// in memory and answers "internal".
Result<void, ErrorBody> commit_state(DaemonShared& shared);

}  // namespace marrowind
