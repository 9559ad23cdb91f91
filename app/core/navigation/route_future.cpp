/*
 * Lets a coroutine wait for a route to be closed by turning the stack's closed signal into an
 * awaitable. result() checks that the route is still on a living stack, then ClosedAwaiter
 * connects to closed and destroyed and suspends; the first that applies stores its result in a
 * shared State and resumes the coroutine.
 */
#include "core/navigation/route_future.h"

#include <coroutine>
#include <memory>

namespace {

// Resumes the waiting coroutine on the first closed(id) or on the stack's
// destruction, whichever comes first; both connections go then.
class ClosedAwaiter {
 public:
  ClosedAwaiter(RouteStack* stack, quint64 id) : stack_(stack), id_(id) {}

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> handle) {
    auto state = state_;
    auto finish = [state, handle](std::optional<QVariant> result) {
      if (state->done) return;
      state->done = true;
      // Disconnecting comes before resume(), because the resumed code may close further routes or
      // end the awaiter; the captured state stays alive through its shared pointer.
      QObject::disconnect(state->closed);
      QObject::disconnect(state->destroyed);
      state->result = std::move(result);
      handle.resume();
    };
    const quint64 id = id_;
    state->closed = QObject::connect(stack_, &RouteStack::closed, stack_,
                                     [finish, id](quint64 closedId, const QVariant& result) {
                                       if (closedId == id) finish(result);
                                     });
    state->destroyed =
        QObject::connect(stack_, &QObject::destroyed, stack_, [finish] { finish(std::nullopt); });
  }

  std::optional<QVariant> await_resume() { return std::move(state_->result); }

 private:
  struct State {
    bool done = false;
    QMetaObject::Connection closed;
    QMetaObject::Connection destroyed;
    std::optional<QVariant> result;
  };
  RouteStack* stack_;
  quint64 id_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace

bool routeOnStack(const RouteStack& stack, quint64 id) {
  for (const Route& r : stack.routes()) {
    if (r.id == id) return true;
  }
  return false;
}

QCoro::Task<std::optional<QVariant>> RouteFuture::result() const {
  RouteStack* stack = stack_.data();
  const quint64 id = id_;
  // A route already gone has emitted its closed signal, so a wait begun now would last until the
  // stack is destroyed.
  if (stack == nullptr || id == 0 || !routeOnStack(*stack, id)) co_return std::nullopt;
  co_return co_await ClosedAwaiter(stack, id);
}
