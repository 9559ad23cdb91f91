#pragma once
// The service "Marrowin": install, removal, and the run under the service
// manager.

#include <chrono>
#include <filesystem>
#include <string>

#include "result.h"
#include "service_manager.h"

namespace marrowind {

Result<void, std::string> install_service();
Result<void, std::string> uninstall_service(bool purge);
// Returns when the service has stopped.
Result<void, std::string> run_service_dispatcher();

// Sends stop and waits until the service has left every running or pending
// state, or the time has run out; never reports an error.
void stop_and_wait_service(platform::ServiceHandle& service,
                           std::chrono::milliseconds limit = std::chrono::seconds(20),
                           std::chrono::milliseconds poll = std::chrono::milliseconds(250));

// platform::program_files_folder() joined with "Marrowin".
std::filesystem::path install_dir();

}  // namespace marrowind
