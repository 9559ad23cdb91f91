#pragma once
// Carrying out one request of the local API: each kind of request has its
// handler and the rule of who may send it, in one table.

#include <string_view>

#include "caller.h"
#include "daemon_shared.h"
#include "local_api.h"

namespace marrowind {

// Carries out one request line from an identified caller and gives the
// reply (the part of serving a connection that does no I/O). Every
// success answers with the status taken after it.
Response handle_request(DaemonShared& shared, std::string_view line, const Caller& caller);

}  // namespace marrowind
