#include "local_api_server.h"

#include <condition_variable>
#include <thread>

#include <fmt/format.h>

#include "owner_rule.h"
#include "registration.h"
#include "status_builder.h"
#include "system_info.h"

namespace marrowind {
namespace {

// Bounds the number of connections being served; the accept loop waits
// for a free slot before it accepts the next client.
class Slots {
 public:
  explicit Slots(std::size_t n) : free_(n) {}
  void acquire() {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return free_ > 0; });
    --free_;
  }
  void release() {
    {
      std::lock_guard<std::mutex> l(m_);
      ++free_;
    }
    cv_.notify_one();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::size_t free_;
};

void write_reply(PipeConnection& connection, const Response& response) {
  const std::string line = write_response(response);
  std::size_t done = 0;
  while (done < line.size()) {
    auto n = connection.write(line.data() + done, line.size() - done);
    if (!n || *n == 0) return;
    done += *n;
  }
}

template <class F>
Response change(DaemonShared& shared, const Caller& caller, F&& apply, const char* log_text) {
  {
    std::lock_guard<std::mutex> lock(shared.state_lock);
    if (auto allowed = check_owner(shared.state, caller); !allowed)
      return Response::failure(allowed.error());
    apply(shared.state);
    if (auto saved = commit_state(shared); !saved) return Response::failure(saved.error());
  }
  if (log_text) log_line(shared.logger, log_text);
  return Response::success(build_status(shared, caller));
}

}  // namespace

Result<std::string> read_line(PipeConnection& connection, Deadline deadline) {
  std::string buffer;
  char chunk[4096];
  bool first = true;
  for (;;) {
    auto n = connection.read(chunk, sizeof chunk, deadline);
    if (!n) {
      if (!first && n.error().broken_pipe) return buffer;
      return fail(n.error());
    }
    first = false;
    if (*n == 0) return buffer;
    const std::size_t searched = buffer.size();
    buffer.append(chunk, *n);
    if (auto lf = buffer.find('\n', searched); lf != std::string::npos) {
      buffer.resize(lf);
      return buffer;
    }
    if (buffer.size() > kMaxRequestLine) return fail(OsError::custom("request too large"));
  }
}

Response handle_request(DaemonShared& shared, std::string_view line, const Caller& caller) {
  auto request = parse_request(line);
  if (!request) return Response::failure(malformed_request_error());
  return std::visit(
      [&](const auto& cmd) -> Response {
        using T = std::decay_t<decltype(cmd)>;
        if constexpr (std::is_same_v<T, Request::Status>) {
          return Response::success(build_status(shared, caller));
        } else if constexpr (std::is_same_v<T, Request::Up>) {
          if (auto r = handle_up(shared, cmd, caller); !r) return Response::failure(r.error());
          return Response::success(build_status(shared, caller));
        } else if constexpr (std::is_same_v<T, Request::Down>) {
          return change(
              shared, caller, [](State& s) { s.want_running = false; }, "down");
        } else if constexpr (std::is_same_v<T, Request::Logout>) {
          return change(
              shared, caller,
              [](State& s) {
                const bool unattended = s.unattended;
                s = State{};
                s.unattended = unattended;
              },
              "logged out; device identity removed");
        } else {
          return change(
              shared, caller,
              [&](State& s) {
                if (cmd.unattended) s.unattended = *cmd.unattended;
              },
              nullptr);
        }
      },
      request->command);
}

void handle_connection(const std::shared_ptr<DaemonShared>& shared, PipeConnection& connection) {
  try {
    const auto deadline = std::chrono::steady_clock::now() + shared->timings.request_line_deadline;
    Response reply;
    if (auto line = read_line(connection, deadline); !line) {
      const auto& err = line.error();
      reply = Response::failure(
          {"bad_request", err.timed_out ? std::string("request timed out") : err.text()});
    } else if (auto caller = connection.identify_caller(); !caller) {
      reply = Response::failure(
          {"forbidden", fmt::format("Cannot identify the caller: {}", caller.error().text())});
    } else {
      reply = handle_request(*shared, *line, *caller);
    }
    write_reply(connection, reply);
  } catch (...) {
    // Out of memory or a broken invariant in one connection must not end
    // the daemon; that client gets no answer.
  }
  connection.close();
}

void accept_loop(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server) {
  auto slots = std::make_shared<Slots>(std::max<std::size_t>(1, shared->timings.max_connections));
  for (;;) {
    try {
      slots->acquire();
      auto client = server->wait_for_client();
      if (client) {
        std::shared_ptr<PipeConnection> conn = std::move(client.value());
        try {
          std::thread([shared, conn, slots] {
            platform::name_this_thread("pipe-client");
            handle_connection(shared, *conn);
            slots->release();
          }).detach();
        } catch (...) {
          conn->close();
          slots->release();
        }
      } else {
        slots->release();
        // Out of descriptors or memory: give the system a moment.
        std::this_thread::sleep_for(shared->timings.accept_retry / 10);
      }
      for (;;) {
        auto next = server->create_next_instance();
        if (next) break;
        log_line(shared->logger,
                 fmt::format("pipe: cannot create an instance: {}", next.error().text()));
        std::this_thread::sleep_for(shared->timings.accept_retry);
      }
    } catch (...) {
      std::this_thread::sleep_for(shared->timings.accept_retry);
    }
  }
}

}  // namespace marrowind
