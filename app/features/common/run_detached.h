#pragma once

#include <qcoro/qcorotask.h>

namespace mw::common {

// Runs `task` without waiting for it; what it throws is logged by name only,
// so no exception reaches the event loop.
void runDetached(QCoro::Task<> task, const char* what);

}  // namespace mw::common
