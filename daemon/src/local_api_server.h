#pragma once
// Serving the local API: one request line and one reply per connection.

#include <memory>
#include <optional>
#include <string>

#include "daemon_shared.h"
#include "pipe_server.h"

namespace marrowind {

// Reads one line (without its line feed) from the connection; a second
// line is discarded. Fails with "request too large" past 64 KiB without a
// line feed, and with timed_out at the deadline, or at `first_byte` when
// nothing at all has arrived by then.
Result<std::string> read_line(PipeConnection& connection, Deadline deadline,
                              std::optional<Deadline> first_byte = std::nullopt);

// Carries out one request line from an identified caller and gives the
// reply (the part of serving a connection that does no I/O).
Response handle_request(DaemonShared& shared, std::string_view line, const Caller& caller);

// Serves one connection and closes it; never throws.
void handle_connection(const std::shared_ptr<DaemonShared>& shared, PipeConnection& connection);

// Accepts connections for ever. A connection waits for its first bytes
// without a thread (answered "request timed out" when none come within
// timings.request_start_deadline), then is served on a "pipe-client"
// thread (kept for timings.worker_linger for the next one), at most
// timings.max_connections at once and timings.max_connections_per_caller
// of one user; connections beyond that wait their turn, and past the
// waiting limit are answered "busy".
[[noreturn]] void accept_loop(std::shared_ptr<DaemonShared> shared,
                              std::unique_ptr<PipeServer> server);

}  // namespace marrowind
