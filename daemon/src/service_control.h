#pragma once
// The service "Marrowin": install, removal, and the run under the service
// manager.

#include <string>

#include "result.h"

namespace marrowind {

Result<void, std::string> install_service();
Result<void, std::string> uninstall_service(bool purge);
// Returns when the service has stopped.
Result<void, std::string> run_service_dispatcher();

}  // namespace marrowind
