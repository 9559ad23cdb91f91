#pragma once
// Serving the local API: one request line and one reply per connection.

#include <memory>

#include "daemon_shared.h"
#include "local_api_framing.h"
#include "pipe_server.h"

namespace marrowind {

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
