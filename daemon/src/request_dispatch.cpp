#include "request_dispatch.h"

#include <array>
#include <cstddef>
#include <variant>

#include "owner_rule.h"
#include "registration.h"
#include "status_builder.h"

namespace marrowind {
namespace {

using Command = decltype(Request::command);

// Who may have a request carried out.
enum class OwnerRule {
  // Anyone: it changes nothing.
  Anyone,
  // The device's owner, an administrator, or anyone while no owner is
  // stored; checked in the same hold of state_lock as the change.
  OwnerOrAdmin,
  // The handler applies the rule itself, in the hold in which it changes
  // the state (the registration, which may take a new owner).
  HandlerChecks,
};

struct RequestHandler {
  OwnerRule owner = OwnerRule::Anyone;
  // Anyone, HandlerChecks: carries the request out, taking state_lock as
  // it needs; none for a request that only reads.
  Result<void, ErrorBody> (*run)(DaemonShared&, const Request&, const Caller&) = nullptr;
  // OwnerOrAdmin: the change, made with state_lock held and then saved,
  // and the log line written after it, if any.
  void (*change)(State&, const Request&) = nullptr;
  const char* log_text = nullptr;
};

template <class T, std::size_t I = 0>
constexpr std::size_t kind_of() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, Command>, T>)
    return I;
  else
    return kind_of<T, I + 1>();
}

Result<void, ErrorBody> run_up(DaemonShared& shared, const Request& request, const Caller& caller) {
  return handle_up(shared, std::get<Request::Up>(request.command), caller);
}

void stop_running(State& state, const Request&) {
  state.want_running = false;
}

// The identity goes; whether the device runs unattended stays.
void forget_identity(State& state, const Request&) {
  const bool unattended = state.unattended;
  state = State{};
  state.unattended = unattended;
}

// A set without a value still saves the state and answers with the status.
void set_options(State& state, const Request& request) {
  const auto& set = std::get<Request::Set>(request.command);
  if (set.unattended) state.unattended = *set.unattended;
}

struct Entry {
  std::size_t kind;
  RequestHandler handler;
};

constexpr std::array kHandlers{
    Entry{kind_of<Request::Status>(), {OwnerRule::Anyone}},
    Entry{kind_of<Request::Up>(), {OwnerRule::HandlerChecks, &run_up}},
    Entry{kind_of<Request::Down>(), {OwnerRule::OwnerOrAdmin, nullptr, &stop_running, "down"}},
    Entry{kind_of<Request::Logout>(),
          {OwnerRule::OwnerOrAdmin, nullptr, &forget_identity,
           "logged out; device identity removed"}},
    Entry{kind_of<Request::Set>(), {OwnerRule::OwnerOrAdmin, nullptr, &set_options}},
};

// Every kind of request has exactly one handler, in the order of the kinds:
// a new kind does not build until it has one.
constexpr bool one_handler_per_kind() {
  if (kHandlers.size() != std::variant_size_v<Command>) return false;
  for (std::size_t i = 0; i < kHandlers.size(); ++i)
    if (kHandlers[i].kind != i) return false;
  return true;
}
static_assert(one_handler_per_kind());

Response carry_out(DaemonShared& shared, const Request& request, const Caller& caller) {
  const RequestHandler& handler = kHandlers[request.command.index()].handler;
  if (handler.owner == OwnerRule::OwnerOrAdmin) {
    {
      std::lock_guard<std::mutex> lock(shared.state_lock);
      if (auto allowed = check_owner(shared.state, caller); !allowed)
        return Response::failure(allowed.error());
      handler.change(shared.state, request);
      if (auto saved = commit_state(shared); !saved) return Response::failure(saved.error());
    }
    if (handler.log_text) log_line(shared.logger, handler.log_text);
  } else if (handler.run) {
    if (auto done = handler.run(shared, request, caller); !done)
      return Response::failure(done.error());
  }
  return Response::success(build_status(shared, caller));
}

}  // namespace

Response handle_request(DaemonShared& shared, std::string_view line, const Caller& caller) {
  auto request = parse_request(line);
  if (!request) return Response::failure(malformed_request_error());
  return carry_out(shared, *request, caller);
}

}  // namespace marrowind
