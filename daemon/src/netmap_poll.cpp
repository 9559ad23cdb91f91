#include "netmap_poll.h"

namespace marrowind {

// Idles until the net-map client exists: re-checks on every change and at
// the idle interval, and ends when a stop is requested.
void poll_netmap_loop(std::shared_ptr<DaemonShared> shared) {
  std::unique_lock<std::mutex> lock(shared->state_lock);
  while (!shared->stop_requested.load()) {
    shared->status.last_contact.reset();
    shared->wait_changed(lock, shared->timings.idle_recheck);
  }
}

}  // namespace marrowind
