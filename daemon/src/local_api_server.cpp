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

namespace {

// The accepting. A connection whose request has come by the time it is
// accepted is served by the thread that accepted it: passing it to another
// thread would cost its round trip more than its request. Another thread
// then accepts in its place, unless one already does; where the transport
// lets several threads wait for clients at once, two do, so that a
// connection rarely waits for a thread to be woken.
class Acceptor : public std::enable_shared_from_this<Acceptor> {
 public:
  Acceptor(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server,
           std::shared_ptr<ConnectionPool> workers)
      : shared_(std::move(shared)),
        server_(std::move(server)),
        workers_(std::move(workers)),
        most_accepting_(server_->accepts_in_parallel() ? 2 : 1) {}

  // Accepts on this thread, counted among the accepting, until it has
  // served a connection and enough others accept.
  void run() {
    for (;;) {
      platform::name_this_thread("pipe");
      bool served = false;
      try {
        served = accept_one();
      } catch (...) {
        std::this_thread::sleep_for(shared_->timings.accept_retry);
      }
      if (served && !accept_again()) return;
    }
  }

 private:
  // One connection accepted and passed on; true when this thread served it.
  bool accept_one() {
    const Timings& timings = shared_->timings;
    auto client = server_->wait_for_client();
    // The next instance first: until it exists, a client that opens the
    // pipe finds no pipe at all, and handing over asks the system who the
    // caller is.
    bool listening = next_instance();
    bool served = false;
    if (client) {
      std::shared_ptr<PipeConnection> connection(std::move(client).value());
      if (connection->request_arrived()) {
        // Another thread can take over only while there is an instance to
        // accept on.
        served = listening && serve_here(connection);
        if (!served) workers_->submit(connection);
      } else {
        // Until its first bytes come, a connection holds no serving
        // thread: silent clients cannot keep anyone waiting, their own
        // user's other calls included.
        connection->await_request(std::chrono::steady_clock::now() + timings.request_start_deadline,
                                  [connection, workers = workers_, shared = shared_](bool arrived) {
                                    if (arrived)
                                      workers->submit(connection);
                                    else
                                      answer_timed_out(shared->timings, *connection);
                                  });
      }
    } else {
      // Out of descriptors or memory: give the system a moment.
      std::this_thread::sleep_for(timings.accept_retry / 10);
    }
    while (!listening) {
      std::this_thread::sleep_for(timings.accept_retry);
      listening = next_instance();
    }
    return served;
  }

  // Serves `connection` on this thread when its user has room and the
  // accepting goes on without this thread; false when it must be submitted.
  bool serve_here(const std::shared_ptr<PipeConnection>& connection) {
    const auto key = workers_->take_room(*connection);
    if (!key) return false;
    bool hand_over = false;
    {
      std::lock_guard<std::mutex> l(m_);
      // This thread stops accepting; the thread it hands over to is
      // counted from now on.
      hand_over = accepting_ == 1;
      if (!hand_over) --accepting_;
    }
    if (hand_over && !workers_->run_elsewhere([self = shared_from_this()] { self->run(); })) {
      // No thread to take over: this one goes on accepting.
      workers_->give_back(*key);
      return false;
    }
    workers_->serve_taken(connection, *key);
    return true;
  }

  // After serving: whether this thread is to accept again.
  bool accept_again() {
    std::lock_guard<std::mutex> l(m_);
    if (accepting_ >= most_accepting_) return false;
    ++accepting_;
    return true;
  }

  bool next_instance() {
    auto next = server_->create_next_instance();
    std::lock_guard<std::mutex> l(m_);
    if (next) {
      instance_failure_.clear();
      return true;
    }
    // A failure that repeats every retry is logged once, and again only
    // when it changes or comes back.
    if (next.error().text() != instance_failure_) {
      instance_failure_ = next.error().text();
      log_line(shared_->logger,
               fmt::format("pipe: cannot create an instance: {}", instance_failure_));
    }
    return false;
  }

  const std::shared_ptr<DaemonShared> shared_;
  const std::unique_ptr<PipeServer> server_;
  const std::shared_ptr<ConnectionPool> workers_;
  const std::size_t most_accepting_;
  std::mutex m_;
  std::size_t accepting_ = 1;     // the threads in run(), not serving
  std::string instance_failure_;  // the last failure logged
};

}  // namespace

std::shared_ptr<ConnectionPool> local_api_workers(const std::shared_ptr<DaemonShared>& shared) {
  return std::make_shared<ConnectionPool>(
      ConnectionPool::Limits{
          shared->timings.max_connections, shared->timings.max_connections_per_caller,
          waiting_connection_limit(shared->timings), shared->timings.worker_linger},
      [shared](PipeConnection& connection) { handle_connection(shared, connection); },
      [patience = shared->timings.busy_reply_patience](PipeConnection& connection) {
        answer_busy(connection, patience);
      });
}

void accept_loop(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server) {
  auto workers = local_api_workers(shared);
  accept_loop_on(std::move(shared), std::move(server), std::move(workers));
}

void accept_loop_on(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server,
                    std::shared_ptr<ConnectionPool> workers) {
  std::make_shared<Acceptor>(std::move(shared), std::move(server), std::move(workers))->run();
}

}  // namespace marrowind
