#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <utility>
#include <vector>

namespace mw::qcoro {

// Resumes an awaiting coroutine once any of the signals it was given fires, or
// when the timeout passes (a negative timeout never passes). The resumption
// is posted to the event loop, so that the awaiting coroutine may destroy the
// sender (a local timer, a reply) without doing so inside its own signal.
class SignalWait {
 public:
  explicit SignalWait(std::chrono::milliseconds timeout) : timeout_(timeout) {}
  SignalWait(const SignalWait&) = delete;
  SignalWait& operator=(const SignalWait&) = delete;
  ~SignalWait() { disconnectAll(); }

  template <typename Sender, typename Signal>
  SignalWait& on(Sender* sender, Signal signal) {
    connections_.push_back(QObject::connect(sender, signal, &guard_, [this] { fire(false); }));
    return *this;
  }

  // co_await wait.done(): true when a signal came before the timeout.
  struct Awaiter {
    SignalWait* wait;
    bool await_ready() const noexcept { return wait->connections_.empty(); }
    void await_suspend(std::coroutine_handle<> awaiting) { wait->suspend(awaiting); }
    bool await_resume() const noexcept { return !wait->timedOut_; }
  };
  Awaiter done() { return Awaiter{this}; }

 private:
  void suspend(std::coroutine_handle<> awaiting) {
    awaiting_ = awaiting;
    if (timeout_.count() >= 0) {
      timer_.setSingleShot(true);
      QObject::connect(&timer_, &QTimer::timeout, &guard_, [this] { fire(true); });
      timer_.start(timeout_);
    }
  }
  void disconnectAll() {
    for (const auto& c : connections_) QObject::disconnect(c);
    connections_.clear();
    timer_.stop();
  }
  void fire(bool timedOut) {
    if (!awaiting_) return;
    timedOut_ = timedOut;
    disconnectAll();
    QTimer::singleShot(0, [h = std::exchange(awaiting_, {})] { h.resume(); });
  }

  std::chrono::milliseconds timeout_;
  QObject guard_;
  QTimer timer_;
  std::vector<QMetaObject::Connection> connections_;
  std::coroutine_handle<> awaiting_;
  bool timedOut_ = false;
};

}  // namespace mw::qcoro
