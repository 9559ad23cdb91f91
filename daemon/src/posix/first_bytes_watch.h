#pragma once
// Waits on one thread for the first bytes of many accepted sockets, so that
// a client that has sent nothing holds a descriptor and no serving thread.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "pipe_server.h"

namespace marrowind {

class FirstBytesWatch : public std::enable_shared_from_this<FirstBytesWatch> {
 public:
  using Ready = std::function<void(bool arrived)>;

  FirstBytesWatch() = default;
  ~FirstBytesWatch();
  FirstBytesWatch(const FirstBytesWatch&) = delete;
  FirstBytesWatch& operator=(const FirstBytesWatch&) = delete;

  // Calls `ready(true)` once `fd` is readable (bytes, the other end closed,
  // or an error) and `ready(false)` at the deadline, on the watch's thread.
  // Without that thread (it cannot be started) `ready(true)` is called at
  // once, and the caller's read waits as before.
  void watch(int fd, Deadline deadline, Ready ready);

 private:
  struct Entry {
    int fd;
    Deadline deadline;
    Ready ready;
  };

  bool started_locked();
  void run();
  void wake();

  std::mutex m_;
  std::vector<Entry> added_;
  bool running_ = false;
  int wake_[2] = {-1, -1};
};

}  // namespace marrowind
