#pragma once

#include <chrono>
#include <coroutine>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

// A delay that ends only when the test says so, so nothing waits for real.
// `asked` lists every duration asked for, in order.
class ManualDelay {
 public:
  std::vector<std::chrono::milliseconds> asked;

  auto function() {
    return [this](std::chrono::milliseconds d) -> QCoro::Task<> {
      asked.push_back(d);
      co_await Wait{this};
    };
  }
  int waiting() const { return static_cast<int>(waiting_.size()); }
  // Ends every delay running now, oldest first.
  void release() {
    auto waiting = std::exchange(waiting_, {});
    for (auto h : waiting) h.resume();
  }

 private:
  struct Wait {
    ManualDelay* delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { delay->waiting_.push_back(h); }
    void await_resume() const noexcept {}
  };
  std::vector<std::coroutine_handle<>> waiting_;
};
