#pragma once
// The local API transport of the platform layer: a named pipe on Windows, a
// Unix socket with peer credentials on POSIX.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "caller.h"
#include "result.h"
#include "run_mode.h"

namespace marrowind {

using Deadline = std::chrono::steady_clock::time_point;

// One connected client (server side) or the daemon (client side).
class PipeConnection {
 public:
  virtual ~PipeConnection() = default;
  // Up to `size` bytes; 0 when the other end has closed. Fails with
  // timed_out when nothing arrived before the deadline.
  virtual Result<std::size_t> read(char* buffer, std::size_t size, Deadline deadline) = 0;
  // Up to `size` bytes; fails with timed_out when the other end has taken
  // nothing before the deadline.
  virtual Result<std::size_t> write(const char* data, std::size_t size, Deadline deadline) = 0;
  // Server side: whether the request's first bytes have come (or the other
  // end has closed or failed), without waiting. A client has mostly
  // written its request by the time it is accepted. False when the
  // transport cannot tell at once; await_request() then tells.
  virtual bool request_arrived() { return false; }
  // Server side: calls `ready(true)` once the request's first bytes have
  // come (or the other end has closed or failed) and `ready(false)` at
  // `deadline` when nothing came, holding no thread while it waits. `ready`
  // runs on a thread of the transport's, perhaps before this returns, and
  // must not block for long. By default it is called at once, and the read
  // that follows does the waiting.
  virtual void await_request(Deadline deadline, std::function<void(bool arrived)> ready) {
    (void)deadline;
    ready(true);
  }
  // Server side: who is calling.
  virtual Result<Caller> identify_caller() = 0;
  // Server side: a key for the calling user (uid, user SID) that is known
  // before anything is read, to share the connection limit between users;
  // empty when it cannot be told.
  virtual std::string caller_key() { return {}; }
  // Server side: waits until the other end has taken what was written, or
  // until the deadline. Closing without it may throw the reply away.
  virtual void flush(Deadline) {}
  // Disconnects and closes; results are ignored.
  virtual void close() = 0;
};

class PipeServer {
 public:
  virtual ~PipeServer() = default;
  // Blocks until a client connects and hands the connection over.
  virtual Result<std::unique_ptr<PipeConnection>> wait_for_client() = 0;
  // Makes the next listening instance ready (nothing to do for a socket).
  virtual Result<void> create_next_instance() = 0;
  // Whether several threads may wait for clients (and make instances) at
  // once.
  virtual bool accepts_in_parallel() const { return false; }
};

// The pipe (socket path) of a run mode, as error texts show it.
std::string pipe_name(RunMode mode);

// Creates the first instance; fails with `busy` when another daemon serves
// the name, with `access_denied` without the rights.
Result<std::unique_ptr<PipeServer>> open_pipe_server(RunMode mode);

namespace platform {
// How many connections the process can hold open at once: the descriptor
// limit on POSIX, the pipe's instance limit on Windows.
std::size_t connection_handle_limit();
}  // namespace platform

// Client side: connects to the daemon of that mode (not_found when none
// serves it) and checks that the server is who it should be.
Result<std::unique_ptr<PipeConnection>> connect_pipe(RunMode mode);

}  // namespace marrowind
