/*
 * Puts service errors and states into words and asks the service manager for the present state.
 * The query opens the manager, then the service, then reads the state, and turns a failure at any
 * step into a state value instead of an error.
 */
#include "service_manager.h"

#include <fmt/format.h>

namespace marrowind::platform {

std::string ServiceError::log_text() const {
  // An error that names no call gives the fixed text alone, even when code is not 0.
  if (call.empty()) return std::string(kServiceManagerError);
  return fmt::format("{} ({}: os error {})", kServiceManagerError, call, code);
}

std::string_view service_state_text(ServiceState state) {
  switch (state) {
    case ServiceState::not_installed:
      return "not installed";
    case ServiceState::stopped:
      return "stopped";
    case ServiceState::start_pending:
      return "startpending";
    case ServiceState::stop_pending:
      return "stoppending";
    case ServiceState::running:
      return "running";
    case ServiceState::continue_pending:
      return "continuepending";
    case ServiceState::pause_pending:
      return "pausepending";
    case ServiceState::paused:
      return "paused";
    case ServiceState::unknown:
      break;
  }
  return "unknown";
}

ServiceState query_service_state() {
  auto manager = open_service_manager(ManagerAccess::query);
  if (!manager) return ServiceState::unknown;
  auto service = manager.value()->open_service();
  if (!service) return ServiceState::not_installed;
  auto state = service.value()->query_state();
  // A failed query looks the same to the caller as a manager that could not be opened.
  return state ? state.value() : ServiceState::unknown;
}

}  // namespace marrowind::platform
