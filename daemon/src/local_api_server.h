#pragma once
// Serving the local API: one request line and one reply per connection.

#include <memory>

#include "connection_pool.h"
#include "daemon_shared.h"
#include "local_api_framing.h"
#include "pipe_server.h"

namespace marrowind {

// Serves one connection and closes it; never throws.
void handle_connection(const std::shared_ptr<DaemonShared>& shared, PipeConnection& connection);

// Accepts connections for ever: on this thread until it serves one itself,
// then on one of the serving threads, whichever is free. A connection whose
// request has come by the time it is accepted is served by the thread that
// accepted it, the accepting going on on another. Any other waits for its
// first bytes without a thread (answered "request timed out" when none come
// within timings.request_start_deadline), then is served on a "pipe-client"
// thread (kept for timings.worker_linger for the next one). At most
// timings.max_connections are served at once and
// timings.max_connections_per_caller of one user; connections beyond that
// wait their turn, and past the waiting limit are answered "busy". Returns
// when the calling thread is no longer needed.
void accept_loop(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server);
// The same with the serving threads of `workers`, made by
// local_api_workers(): a caller that holds the pool sees its load.
void accept_loop_on(std::shared_ptr<DaemonShared> shared, std::unique_ptr<PipeServer> server,
                    std::shared_ptr<ConnectionPool> workers);
std::shared_ptr<ConnectionPool> local_api_workers(const std::shared_ptr<DaemonShared>& shared);

}  // namespace marrowind
