#pragma once

#include "caller.h"
#include "daemon_shared.h"
#include "local_api.h"

namespace marrowind {

// The "up" command: takes state_lock itself; on success the connection
// handler answers with a fresh status.
Result<void, ErrorBody> handle_up(DaemonShared& shared, const Request::Up& up,
                                  const Caller& caller);

}  // namespace marrowind
