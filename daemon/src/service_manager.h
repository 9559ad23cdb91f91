#pragma once
// The service manager of the platform layer: the service control manager on
// Windows, systemd driven through systemctl on POSIX. Every failed call is
// reported with the one fixed text of kServiceManagerError; the system's own
// text is not shown.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "result.h"

namespace marrowind::platform {

inline constexpr std::string_view kServiceName = "Marrowin";
inline constexpr std::string_view kServiceManagerError = "IO error in winapi call";
inline constexpr std::string_view kServiceDescription =
    "Keeps this device on your Marrowin mesh. Can stay connected before anyone signs in to "
    "Windows.";

// The service manager's states 1 to 7, plus what a query may give instead.
enum class ServiceState {
  unknown,
  not_installed,
  stopped,
  start_pending,
  stop_pending,
  running,
  continue_pending,
  pause_pending,
  paused,
};

// "stopped", "startpending", ..., "not installed", "unknown".
std::string_view service_state_text(ServiceState state);

// An error of the service manager. What users see is always the fixed
// text; the failed call and the system's code go only to the daemon's log,
// so that a failure there shows its cause.
struct ServiceError {
  std::string_view call;  // the failed system call or command
  int code = 0;           // GetLastError() / errno / the command's exit status
  std::string text() const { return std::string(kServiceManagerError); }
  // "IO error in winapi call (StartServiceW: os error 1053)".
  std::string log_text() const;
};

class ServiceHandle {
 public:
  virtual ~ServiceHandle() = default;
  // Asks the service to stop; does not wait.
  virtual Result<void, ServiceError> send_stop() = 0;
  // Gives unknown for a state outside 1 to 7.
  virtual Result<ServiceState, ServiceError> query_state() = 0;
  // Own process, automatic start, normal error control, display name, the
  // command line `executable` + " service"; the account stays as it is.
  virtual Result<void, ServiceError> configure(const std::filesystem::path& executable) = 0;
  virtual Result<void, ServiceError> set_description(std::string_view text) = 0;
  // Restart after 5 s, 15 s and 60 s; failure count reset after a day.
  virtual Result<void, ServiceError> set_failure_actions() = 0;
  virtual Result<void, ServiceError> start() = 0;
  virtual Result<void, ServiceError> remove() = 0;
};

class ServiceManager {
 public:
  virtual ~ServiceManager() = default;
  // The service "Marrowin"; fails when it is not installed or not reachable
  // with the rights the platform needs for the operations above.
  virtual Result<std::unique_ptr<ServiceHandle>, ServiceError> open_service() = 0;
  // Creates the service with the settings of `configure`.
  virtual Result<std::unique_ptr<ServiceHandle>, ServiceError> create_service(
      const std::filesystem::path& executable) = 0;
};

// What the caller goes on to do: read the state, remove the service, or
// create or reconfigure it. Each asks the manager and the service for only
// the rights it needs, so that reading the state works unelevated.
enum class ManagerAccess { query, remove, create };

// The local service manager; `remove` and `create` need an administrator.
Result<std::unique_ptr<ServiceManager>, ServiceError> open_service_manager(ManagerAccess access);

// Asks the service manager for the state of "Marrowin" (the client's
// "not running" message): unknown when the manager cannot be opened,
// not_installed when the service cannot be opened.
ServiceState query_service_state();

// The running executable's path.
Result<std::filesystem::path> current_executable();

// The installed executable's file name ("marrowind.exe" / "marrowind").
std::string_view installed_executable_name();

// Runs the service: reports start, runs the daemon, reports running, waits
// for the stop request and reports the stop. `run` starts the daemon and
// gives the stop hook or an error text; `on_stop` runs once when the stop
// request arrives. Fails with "not started by the service manager: {}" when
// the process was not started as a service.
class ServiceRun {
 public:
  virtual ~ServiceRun() = default;
  // Starts the daemon; the error is the start-up error's text.
  virtual Result<void, std::string> start_daemon() = 0;
  // Called once when the stop request has arrived (between stop pending
  // and stopped).
  virtual void stop_daemon() = 0;
  // Called when start_daemon failed, to record "service failed: {}".
  virtual void record_failure(std::string_view text) = 0;
};
Result<void, std::string> run_service_dispatcher(ServiceRun& run);

}  // namespace marrowind::platform
