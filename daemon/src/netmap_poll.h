#pragma once

#include <memory>

#include "daemon_shared.h"

namespace marrowind {

// The body of the "control" thread: polls the net map while the device is
// registered and wanted up; returns once stop_requested is seen.
void poll_netmap_loop(std::shared_ptr<DaemonShared> shared);

}  // namespace marrowind
