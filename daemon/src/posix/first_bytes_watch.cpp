/*
 * One background thread polls the descriptors of many waiting connections and calls each one's
 * callback when bytes come or its deadline passes. watch() queues an entry under m_ and writes to
 * a wake pipe; run() moves queued entries into its own list, so polling and callbacks happen
 * without the lock.
 */
#include "first_bytes_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "system_info.h"

namespace marrowind {

// The thread holds a shared_ptr to this object and its loop has no exit, so this runs only if no
// thread was started.
FirstBytesWatch::~FirstBytesWatch() {
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

// Call with m_ held, on an object owned by a shared_ptr. If only the thread fails to start, the
// pipe is kept and the next call tries again.
bool FirstBytesWatch::started_locked() {
  if (running_) return true;
  if (wake_[0] < 0 && ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_[0] = wake_[1] = -1;
    return false;
  }
  try {
    std::thread([self = shared_from_this()] { self->run(); }).detach();
  } catch (...) {
    return false;
  }
  running_ = true;
  return true;
}

void FirstBytesWatch::watch(int fd, Deadline deadline, Ready ready) {
  {
    std::lock_guard<std::mutex> l(m_);
    if (started_locked()) {
      added_.push_back({fd, deadline, std::move(ready)});
      wake();
      return;
    }
  }
  // Reached when no thread could be started; m_ is released by now, so the callback may call
  // watch() itself.
  ready(true);
}

void FirstBytesWatch::wake() {
  const char c = 0;
  // A full pipe already holds a wake-up.
  (void)!::write(wake_[1], &c, 1);
}

void FirstBytesWatch::run() {
  platform::name_this_thread("pipe-wait");
  std::vector<Entry> watched;
  std::vector<pollfd> fds;
  for (;;) {
    {
      std::lock_guard<std::mutex> l(m_);
      for (auto& e : added_) watched.push_back(std::move(e));
      added_.clear();
    }
    // Slot 0 is the wake pipe, so watched[i] is found at fds[i + 1].
    fds.assign(1, pollfd{wake_[0], POLLIN, 0});
    auto next = Deadline::max();
    for (const auto& e : watched) {
      fds.push_back({e.fd, POLLIN, 0});
      next = std::min(next, e.deadline);
    }
    int wait_ms = -1;
    if (next != Deadline::max()) {
      // Rounding up avoids spinning just before a deadline: 0.4 ms left waits 1 ms, not 0. A
      // deadline already past gives 0.
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
      wait_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
    }
    if (::poll(fds.data(), fds.size(), wait_ms) < 0 && errno != EINTR) {
      // Nothing to wait with: the readers wait for themselves.
      for (auto& e : watched) e.ready(true);
      watched.clear();
      continue;
    }
    if (fds[0].revents != 0) {
      char drain[64];
      while (::read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    // Handed over outside the list: a callback may close its descriptor.
    std::vector<std::pair<Ready, bool>> due;
    const auto now = std::chrono::steady_clock::now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      // Hang-ups and errors set revents too and count as arrived, even when the deadline has also
      // passed.
      const bool readable = fds[i + 1].revents != 0;
      if (readable || watched[i].deadline <= now) {
        due.emplace_back(std::move(watched[i].ready), readable);
      } else {
        // Closes the gaps in place: if the first of three entries is due, the others move to 0 and
        // 1 and kept ends at 2.
        if (kept != i) watched[kept] = std::move(watched[i]);
        ++kept;
      }
    }
    watched.resize(kept);
    for (auto& [ready, arrived] : due) {
      try {
        ready(arrived);
      } catch (...) {
        // One connection's failure is that connection's.
      }
    }
  }
}

}  // namespace marrowind
