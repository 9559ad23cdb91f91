#pragma once

#include <coroutine>
#include <utility>
#include <vector>

#include "state/fake_daemon_client.h"

// The fake daemon whose status reads wait, while `hold` is on, until
// `release()`; and which can say the app came from the installer.
class HeldDaemon : public FakeDaemonClient {
 public:
  bool hold = false;
  bool installer = false;

  QCoro::Task<std::optional<DaemonStatus>> status() override {
    calls << QStringLiteral("status");
    ++reading_;
    struct Done {
      int& n;
      ~Done() { --n; }
    } done{reading_};
    if (hold) co_await Wait{this};
    if (!running) co_return std::nullopt;
    co_return std::optional<DaemonStatus>(current);
  }
  bool managedByInstaller() const override { return installer; }

  // Resumes the oldest waiting read.
  void releaseOne() {
    if (waiting_.empty()) return;
    auto h = waiting_.front();
    waiting_.erase(waiting_.begin());
    h.resume();
  }
  int waiting() const { return static_cast<int>(waiting_.size()); }
  // Status reads asked for and not yet answered, held or not.
  int reading() const { return reading_; }

 private:
  struct Wait {
    HeldDaemon* d;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { d->waiting_.push_back(h); }
    void await_resume() const noexcept {}
  };
  std::vector<std::coroutine_handle<>> waiting_;
  int reading_ = 0;
};
