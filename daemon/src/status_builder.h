#pragma once

#include "caller.h"
#include "daemon_shared.h"
#include "local_api.h"

namespace marrowind {

// One consistent snapshot of the daemon for this caller; takes state_lock.
Status build_status(DaemonShared& shared, const Caller& caller);
// The same with state_lock already held.
Status build_status_locked(DaemonShared& shared, const Caller& caller);

}  // namespace marrowind
