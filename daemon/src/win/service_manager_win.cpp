// The service manager's Win32 side: the service control manager.

#include <windows.h>
// windows.h first: these need its types.
#include <winsvc.h>

#include <iterator>
#include <string>

#include "service_manager.h"
#include "service_protocol.h"
#include "win/win_text.h"
#include "windows_command_line.h"

namespace marrowind::platform {

namespace fs = std::filesystem;
namespace proto = service_protocol;

namespace {

constexpr const wchar_t* kName = L"Marrowin";

// Owns one service manager or service handle and closes it when destroyed. Copying is deleted
// because two owners would close the same handle twice; a null handle is accepted and not closed.
class ScHandle {
 public:
  explicit ScHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ScHandle() {
    if (handle_ != nullptr) CloseServiceHandle(handle_);
  }
  ScHandle(const ScHandle&) = delete;
  ScHandle& operator=(const ScHandle&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

// The failed call and GetLastError(), for the daemon's log.
ServiceError last_service_error(std::string_view call) {
  // Must be called straight after the failed call: another Win32 call in between may overwrite the
  // thread's last error.
  return ServiceError{call, static_cast<int>(GetLastError())};
}

// The Win32 call runs while the arguments are evaluated, so its last error is still current when
// the body reads it. This works as long as the other argument is a plain literal.
Result<void, ServiceError> checked(BOOL ok, std::string_view call) {
  if (!ok) return fail(last_service_error(call));
  return {};
}

// The installed executable's path, then " service".
std::wstring service_command_line(const fs::path& executable) {
  // Only the path is quoted, so the word after it is split off as an argument of its own:
  // C:\Program Files\m.exe becomes "C:\Program Files\m.exe" service. Unquoted, the blank in the
  // path would leave the manager to guess where the program name ends.
  return win::wide(quote_windows_argument(win::narrow(executable.wstring())) + " service");
}

ServiceState state_of(DWORD value) {
  switch (value) {
    case SERVICE_STOPPED:
      return ServiceState::stopped;
    case SERVICE_START_PENDING:
      return ServiceState::start_pending;
    case SERVICE_STOP_PENDING:
      return ServiceState::stop_pending;
    case SERVICE_RUNNING:
      return ServiceState::running;
    case SERVICE_CONTINUE_PENDING:
      return ServiceState::continue_pending;
    case SERVICE_PAUSE_PENDING:
      return ServiceState::pause_pending;
    case SERVICE_PAUSED:
      return ServiceState::paused;
    // A value outside the seven documented states is passed on as unknown instead of being treated
    // as an error.
    default:
      return ServiceState::unknown;
  }
}

// Works on one service through a handle whose rights were fixed when it was opened. A method that
// needs a right the handle lacks fails with access denied: a handle from create_service can
// configure and start, but not stop, query or delete.
class ScmService final : public ServiceHandle {
 public:
  explicit ScmService(SC_HANDLE handle) : handle_(handle) {}

  Result<void, ServiceError> send_stop() override {
    SERVICE_STATUS status{};
    // Success means that the stop request was delivered, not that the service has ended;
    // query_state tells when it has. The status filled in here is required by the call and then
    // dropped.
    return checked(ControlService(handle_.get(), SERVICE_CONTROL_STOP, &status), "ControlService");
  }

  Result<ServiceState, ServiceError> query_state() override {
    SERVICE_STATUS_PROCESS status{};
    // Required by the call, but not read: this information level has a fixed size, so the
    // structure is always large enough.
    DWORD needed = 0;
    if (!QueryServiceStatusEx(handle_.get(), SC_STATUS_PROCESS_INFO,
                              reinterpret_cast<LPBYTE>(&status), sizeof status, &needed))
      return fail(last_service_error("QueryServiceStatusEx"));
    return state_of(status.dwCurrentState);
  }

  Result<void, ServiceError> configure(const fs::path& executable) override {
    // Gives an existing service the same command line that create_service would, so it follows the
    // executable to a new path. Null arguments leave their settings unchanged.
    const std::wstring command = service_command_line(executable);
    // No account and no password: the account stays as it is.
    return checked(ChangeServiceConfigW(handle_.get(), proto::kOwnProcess, proto::kAutoStart,
                                        proto::kErrorNormal, command.c_str(), nullptr, nullptr,
                                        nullptr, nullptr, nullptr, kName),
                   "ChangeServiceConfigW");
  }

  Result<void, ServiceError> set_description(std::string_view text) override {
    // A named, writable copy, because the structure takes a non-const pointer and the text must
    // live until the call returns.
    std::wstring wide = win::wide(text);
    SERVICE_DESCRIPTIONW description{};
    description.lpDescription = wide.data();
    return checked(ChangeServiceConfig2W(handle_.get(), SERVICE_CONFIG_DESCRIPTION, &description),
                   "ChangeServiceConfig2W");
  }

  Result<void, ServiceError> set_failure_actions() override {
    // One restart per entry of the delay table, in its order, so the table alone sets how many
    // there are. Failures beyond the last entry repeat the last action. Setting a restart action
    // needs the start right on the handle, besides the right to change the configuration.
    SC_ACTION actions[std::size(proto::kRestartDelaysMs)];
    for (std::size_t i = 0; i < std::size(actions); ++i)
      actions[i] = SC_ACTION{SC_ACTION_RESTART, proto::kRestartDelaysMs[i]};
    wchar_t none[] = L"";
    SERVICE_FAILURE_ACTIONSW failure{};
    // The failure count returns to zero after this many seconds without a failure, and the delays
    // then begin again at the first.
    failure.dwResetPeriod = proto::kFailureResetSeconds;
    failure.lpRebootMsg = none;  // empty text clears an earlier one
    failure.lpCommand = none;
    failure.cActions = static_cast<DWORD>(std::size(actions));
    failure.lpsaActions = actions;
    if (!ChangeServiceConfig2W(handle_.get(), SERVICE_CONFIG_FAILURE_ACTIONS, &failure))
      return fail(last_service_error("ChangeServiceConfig2W"));
    // A failed daemon start is reported as stopped with an exit code; with
    // this flag the manager restarts it as it restarts a crash. Where the
    // flag is not known (Wine), the restarts after crashes still hold, so
    // its failure does not fail the install.
    SERVICE_FAILURE_ACTIONS_FLAG on_stop_with_error{};
    on_stop_with_error.fFailureActionsOnNonCrashFailures = TRUE;
    (void)ChangeServiceConfig2W(handle_.get(), SERVICE_CONFIG_FAILURE_ACTIONS_FLAG,
                                &on_stop_with_error);
    // Reached once the restart actions are stored, whatever became of the flag.
    return {};
  }

  Result<void, ServiceError> start() override {
    // Returns without waiting for the service to be running; a failure during its start shows up
    // in query_state, not here.
    return checked(StartServiceW(handle_.get(), 0, nullptr), "StartServiceW");
  }

  Result<void, ServiceError> remove() override {
    // Only marks the service for deletion. The entry goes once the service has stopped and every
    // open handle to it is closed, including the one this object holds.
    return checked(DeleteService(handle_.get()), "DeleteService");
  }

 private:
  ScHandle handle_;
};

// Asks for no more than each purpose needs, since opening fails as a whole if a single requested
// right is refused.
DWORD service_rights(ManagerAccess access) {
  switch (access) {
    case ManagerAccess::query:
      return SERVICE_QUERY_STATUS;
    case ManagerAccess::remove:
      return DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS;
    case ManagerAccess::create:
      // Leaves the switch for the widest set below, which covers stopping, reconfiguring and
      // restarting a service that is already installed.
      break;
  }
  return SERVICE_QUERY_STATUS | SERVICE_START | SERVICE_STOP | SERVICE_CHANGE_CONFIG;
}

class Scm final : public ServiceManager {
 public:
  // The access is kept because open_service derives the rights on the service from it, separately
  // from those on the manager.
  Scm(SC_HANDLE handle, ManagerAccess access) : handle_(handle), access_(access) {}

  Result<std::unique_ptr<ServiceHandle>, ServiceError> open_service() override {
    SC_HANDLE service = OpenServiceW(handle_.get(), kName, service_rights(access_));
    // A service that is not installed also ends here, told apart from other failures only by its
    // error code.
    if (service == nullptr) return fail(last_service_error("OpenServiceW"));
    return std::unique_ptr<ServiceHandle>(std::make_unique<ScmService>(service));
  }

  Result<std::unique_ptr<ServiceHandle>, ServiceError> create_service(
      const fs::path& executable) override {
    const std::wstring command = service_command_line(executable);
    // LocalSystem: no account name and no password.
    SC_HANDLE service =
        CreateServiceW(handle_.get(), kName, kName, SERVICE_CHANGE_CONFIG | SERVICE_START,
                       proto::kOwnProcess, proto::kAutoStart, proto::kErrorNormal, command.c_str(),
                       nullptr, nullptr, nullptr, nullptr, nullptr);
    // An already registered name is a failure too: nothing is overwritten, and an existing service
    // has to go through open_service and configure.
    if (service == nullptr) return fail(last_service_error("CreateServiceW"));
    return std::unique_ptr<ServiceHandle>(std::make_unique<ScmService>(service));
  }

 private:
  ScHandle handle_;
  ManagerAccess access_;
};

}  // namespace

// The right to create services is requested only for that purpose, because it normally takes an
// administrator; a plain connection is enough to look a service up.
Result<std::unique_ptr<ServiceManager>, ServiceError> open_service_manager(ManagerAccess access) {
  const DWORD rights = access == ManagerAccess::create
                           ? SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE
                           : SC_MANAGER_CONNECT;
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, rights);
  if (manager == nullptr) return fail(last_service_error("OpenSCManagerW"));
  return std::unique_ptr<ServiceManager>(std::make_unique<Scm>(manager, access));
}

Result<fs::path> current_executable() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size == 0) return last_os_error();
    // A full buffer means the path may have been cut.
    if (size < buffer.size()) {
      // Drops the unused tail, which would otherwise stay in the path as zero characters.
      buffer.resize(size);
      return fs::path(buffer);
    }
    // Ends the doubling: 260, 520, 1040 and so on up to 33280, the first size past the limit. If
    // even that is filled, the call fails instead of returning a cut path.
    if (buffer.size() >= 32768) return os_error(ERROR_INSUFFICIENT_BUFFER);
    buffer.resize(buffer.size() * 2);
  }
}

std::string_view installed_executable_name() {
  return "marrowind.exe";
}

}  // namespace marrowind::platform
