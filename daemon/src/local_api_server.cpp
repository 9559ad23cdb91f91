#include "local_api_server.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "owner_rule.h"
#include "registration.h"
#include "status_builder.h"
#include "system_info.h"

namespace marrowind {
namespace {

void write_reply(PipeConnection& connection, const Response& response, Deadline deadline) {
  const std::string line = write_response(response);
  std::size_t done = 0;
  while (done < line.size()) {
    auto n = connection.write(line.data() + done, line.size() - done, deadline);
    if (!n || *n == 0) return;
    done += *n;
  }
}

// Connections that may wait for their user's share at once: what the
// process may hold of connection handles, less those served at once and a
// margin for the daemon's own files and sockets.
std::size_t waiting_connection_limit(const Timings& timings) {
  if (timings.max_waiting_connections) return timings.max_waiting_connections;
  constexpr std::size_t kOwnHandles = 64;
  const std::size_t limit = platform::connection_handle_limit();
  const std::size_t kept = timings.max_connections + kOwnHandles;
  return limit > kept ? limit - kept : 1;
}

// The reply of a connection that cannot be taken now, given on the accept
// thread: it fits the empty connection's buffer, and the client gets no
// more than `patience` to send its request and take the reply. The request
// is read, unused: closed with it unread, a socket is reset, and the client
// may lose the reply or fail its own write.
void answer_busy(PipeConnection& connection, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  write_reply(connection, Response::failure(busy_error()), deadline);
  (void)read_line(connection, deadline);
  connection.flush(deadline);
  connection.close();
}

// The reply of a connection that sent nothing before its first-byte limit.
// Such a client may not read either: the reply gets no longer than the
// first byte had.
void answer_timed_out(const Timings& timings, PipeConnection& connection) {
  const auto deadline = std::chrono::steady_clock::now() + timings.request_start_deadline;
  write_reply(connection, Response::failure({"bad_request", "request timed out"}), deadline);
  connection.flush(deadline);
  connection.close();
}

// Serves connections on "pipe-client" threads that stay a while after their
// connection: starting and ending a thread for each connection costs more
// than the request itself. Only a connection whose request has begun comes
// here; at most `limit` are served at once. The service socket is open to
// every local user, so one user's slow connections must not keep the
// others waiting: a user has at most `per_caller` served at once; the
// user's further ones, and any past `limit`, wait their turn, users taking
// turns for the room that comes free. Waiting connections hold a
// descriptor each, so at most `waiting_limit` wait in all; one beyond is
// answered that the daemon is busy.
class Workers : public std::enable_shared_from_this<Workers> {
 public:
  Workers(std::shared_ptr<DaemonShared> shared, std::size_t limit, std::size_t per_caller,
          std::size_t waiting_limit, std::chrono::milliseconds linger)
      : shared_(std::move(shared)),
        limit_(limit),
        per_caller_(per_caller),
        waiting_limit_(waiting_limit),
        linger_(linger) {}

  void submit(std::shared_ptr<PipeConnection> connection) {
    Job job{std::move(connection), std::string()};
    job.key = job.connection->caller_key();
    std::unique_lock<std::mutex> l(m_);
    UserShare& user = by_caller_[job.key];
    if (user.in_hand < per_caller_ && in_hand_ < limit_) {
      ++user.in_hand;
      ++in_hand_;
      queue_.push_back(std::move(job));
      start_work();
    } else if (waiting_ < waiting_limit_) {
      if (user.waiting.empty()) turns_.push_back(job.key);
      user.waiting.push_back(std::move(job));
      ++waiting_;
    } else {
      if (user.in_hand == 0 && user.waiting.empty()) by_caller_.erase(job.key);
      refused_.push_back(std::move(job.connection));
    }
    answer_refused(l);
  }

 private:
  struct Job {
    std::shared_ptr<PipeConnection> connection;
    std::string key;
  };
  struct UserShare {
    std::size_t in_hand = 0;
    std::deque<Job> waiting;
  };

  // With m_ held, after a job was queued: an idle thread takes it, or a new
  // one is started.
  void start_work() {
    if (idle_ >= queue_.size()) {
      work_.notify_one();
      return;
    }
    try {
      std::thread([self = shared_from_this()] { self->work(); }).detach();
      ++threads_;
    } catch (...) {
      // No new thread: a busy one takes the connection when it is done; with
      // none at all the client is told to come back.
      if (threads_ > 0) return;
      Job refused = std::move(queue_.back());
      queue_.pop_back();
      release(refused.key);
      refused_.push_back(std::move(refused.connection));
    }
  }

  // With m_ held: one of the user's served connections has ended.
  void release(const std::string& key) {
    --in_hand_;
    auto it = by_caller_.find(key);
    if (it == by_caller_.end()) return;
    --it->second.in_hand;
    if (it->second.in_hand == 0 && it->second.waiting.empty()) by_caller_.erase(it);
  }

  // With m_ held: waiting connections take the room that is free, one user
  // after the other, each within its share.
  void promote() {
    std::size_t passed = 0;
    while (in_hand_ < limit_ && passed < turns_.size()) {
      std::string key = std::move(turns_.front());
      turns_.pop_front();
      UserShare& user = by_caller_[key];
      if (user.in_hand < per_caller_) {
        queue_.push_back(std::move(user.waiting.front()));
        user.waiting.pop_front();
        --waiting_;
        ++user.in_hand;
        ++in_hand_;
        passed = 0;
        start_work();
      } else {
        ++passed;
      }
      if (!user.waiting.empty()) turns_.push_back(std::move(key));
    }
  }

  // The busy answers are given without m_.
  void answer_refused(std::unique_lock<std::mutex>& l) {
    if (refused_.empty()) return;
    auto refused = std::move(refused_);
    refused_.clear();
    l.unlock();
    for (auto& c : refused) answer_busy(*c, shared_->timings.busy_reply_patience);
    l.lock();
  }

  void work() {
    platform::name_this_thread("pipe-client");
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      ++idle_;
      const bool got = work_.wait_for(l, linger_, [&] { return !queue_.empty(); });
      --idle_;
      if (!got) {
        --threads_;
        return;
      }
      Job job = std::move(queue_.front());
      queue_.pop_front();
      l.unlock();
      handle_connection(shared_, *job.connection);
      job.connection.reset();
      l.lock();
      release(job.key);
      promote();
      answer_refused(l);
    }
  }

  std::shared_ptr<DaemonShared> shared_;
  const std::size_t limit_;
  const std::size_t per_caller_;
  const std::size_t waiting_limit_;
  const std::chrono::milliseconds linger_;
  std::mutex m_;
  std::condition_variable work_;
  std::deque<Job> queue_;
  std::map<std::string, UserShare> by_caller_;
  std::deque<std::string> turns_;  // users with waiting connections, in turn
  std::vector<std::shared_ptr<PipeConnection>> refused_;
  std::size_t in_hand_ = 0;
  std::size_t waiting_ = 0;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
};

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

Result<std::string> read_line(PipeConnection& connection, Deadline deadline,
                              std::optional<Deadline> first_byte) {
  std::string buffer;
  char chunk[4096];
  bool first = true;
  for (;;) {
    auto n = connection.read(chunk, sizeof chunk,
                             first && first_byte ? std::min(*first_byte, deadline) : deadline);
    if (!n) {
      if (!first && n.error().broken_pipe) return buffer;
      return fail(n.error());
    }
    // A client that closed without writing is the broken pipe on every
    // transport (a socket reads 0 where a pipe fails), not an empty line.
    if (*n == 0) {
      if (first) return fail(broken_pipe_error());
      return buffer;
    }
    first = false;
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
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + shared->timings.request_line_deadline;
    const auto first_byte = start + shared->timings.request_start_deadline;
    Response reply;
    auto reply_deadline = deadline;
    if (auto line = read_line(connection, deadline, first_byte); !line) {
      const auto& err = line.error();
      reply = Response::failure(
          {"bad_request", err.timed_out ? std::string("request timed out") : err.text()});
      // A client that sent nothing in time may not read either: its reply
      // gets no longer than the first byte had, not the rest of the line's
      // time.
      if (err.timed_out)
        reply_deadline = std::min(
            deadline, std::chrono::steady_clock::now() + shared->timings.request_start_deadline);
    } else if (auto caller = connection.identify_caller(); !caller) {
      reply = Response::failure(
          {"forbidden", fmt::format("Cannot identify the caller: {}", caller.error().text())});
    } else {
      reply = handle_request(*shared, *line, *caller);
    }
    // A client that never takes its reply holds the thread only until the
    // same deadline.
    write_reply(connection, reply, reply_deadline);
    connection.flush(reply_deadline);
  } catch (...) {
    // Out of memory or a broken invariant in one connection must not end
    // the daemon; that client gets no answer.
  }
  connection.close();
}

void accept_loop(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server) {
  auto workers = std::make_shared<Workers>(
      shared, std::max<std::size_t>(1, shared->timings.max_connections),
      std::max<std::size_t>(1, shared->timings.max_connections_per_caller),
      waiting_connection_limit(shared->timings), shared->timings.worker_linger);
  // The last failure logged, so that one that repeats every retry is
  // logged once, and again only when it changes or comes back.
  std::string instance_failure;
  const auto next_instance = [&] {
    auto next = server->create_next_instance();
    if (next) {
      instance_failure.clear();
      return true;
    }
    if (next.error().text() != instance_failure) {
      instance_failure = next.error().text();
      log_line(shared->logger,
               fmt::format("pipe: cannot create an instance: {}", instance_failure));
    }
    return false;
  };
  const Timings& timings = shared->timings;
  for (;;) {
    try {
      auto client = server->wait_for_client();
      // The next instance first: until it exists, a client that opens the
      // pipe finds no pipe at all, and handing over asks the system who
      // the caller is.
      bool listening = next_instance();
      if (client) {
        // Until its first bytes come, a connection holds no serving thread:
        // silent clients cannot keep anyone waiting, their own user's
        // other calls included.
        std::shared_ptr<PipeConnection> connection(std::move(client).value());
        connection->await_request(std::chrono::steady_clock::now() + timings.request_start_deadline,
                                  [connection, workers, shared](bool arrived) {
                                    if (arrived)
                                      workers->submit(connection);
                                    else
                                      answer_timed_out(shared->timings, *connection);
                                  });
      } else {
        // Out of descriptors or memory: give the system a moment.
        std::this_thread::sleep_for(timings.accept_retry / 10);
      }
      while (!listening) {
        std::this_thread::sleep_for(timings.accept_retry);
        listening = next_instance();
      }
    } catch (...) {
      std::this_thread::sleep_for(timings.accept_retry);
    }
  }
}

}  // namespace marrowind
