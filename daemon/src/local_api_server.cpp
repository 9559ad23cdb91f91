#include "local_api_server.h"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "connection_pool.h"
#include "request_dispatch.h"
#include "system_info.h"

namespace marrowind {
namespace {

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

}  // namespace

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
  auto workers = std::make_shared<ConnectionPool>(
      ConnectionPool::Limits{
          shared->timings.max_connections, shared->timings.max_connections_per_caller,
          waiting_connection_limit(shared->timings), shared->timings.worker_linger},
      [shared](PipeConnection& connection) { handle_connection(shared, connection); },
      [patience = shared->timings.busy_reply_patience](PipeConnection& connection) {
        answer_busy(connection, patience);
      });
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
