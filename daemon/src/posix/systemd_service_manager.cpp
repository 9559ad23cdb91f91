// The service manager's POSIX side: a systemd unit written to the unit
// folder and driven with systemctl. MARROWIN_SYSTEMD_UNIT_DIR and
// MARROWIN_SYSTEMCTL point both elsewhere (tests use a fake systemctl).

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include "child_process.h"
#include "service_manager.h"

namespace marrowind::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnitName = "marrowin.service";

// An empty variable gives the fallback, so with the fallbacks used here the result is never empty.
std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : std::string(fallback);
}

fs::path unit_dir() {
  return env_or("MARROWIN_SYSTEMD_UNIT_DIR", "/etc/systemd/system");
}
std::string systemctl() {
  return env_or("MARROWIN_SYSTEMCTL", "/usr/bin/systemctl");
}
fs::path unit_path() {
  return unit_dir() / kUnitName;
}

// Both failures carry the same step name; the code is the system's error when the child could not
// be run, and systemctl's exit status when it ran and failed.
Result<void, ServiceError> systemctl_ok(std::vector<std::string> args) {
  auto r = run_child(systemctl(), args);
  if (!r) return fail(ServiceError{"systemctl", r.error().code});
  if (r->exit_code != 0) return fail(ServiceError{"systemctl", r->exit_code});
  return {};
}

// One word of ExecStart: quoted, with the unit file's specifier and
// variable characters doubled so a folder name cannot change the command.
std::optional<std::string> exec_word(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // A line break would end the ExecStart line and start a new setting, so such a path is refused
    // rather than escaped.
    if (c == '\n' || c == '\r' || c == '\0') return std::nullopt;
    // A folder named a"b%c comes out as a\"b%%c, which systemd reads back as the original name.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    if (c == '$') out += '$';
    out += c;
  }
  out += '"';
  return out;
}

// Expects exec already quoted by exec_word, since it is pasted in unchanged. With Type=notify,
// systemd holds the unit in its starting state until the daemon sends READY=1.
std::string unit_text(const std::string& exec) {
  return "[Unit]\n"
         "Description=" +
         std::string(kServiceDescription) +
         "\n"
         "Wants=network-online.target\n"
         "After=network-online.target\n"
         // Restarts never give up, as the last failure action repeats.
         "StartLimitIntervalSec=0\n"
         "\n"
         "[Service]\n"
         "Type=notify\n"
         "ExecStart=" +
         exec +
         " service\n"
         "Restart=on-failure\n"
         // 5 s, then growing to 60 s over two more restarts (systemd 254 and
         // later; older versions ignore the two keys and wait 5 s each time).
         "RestartSec=5\n"
         "RestartSteps=2\n"
         "RestartMaxDelaySec=60\n"
         "\n"
         "[Install]\n"
         "WantedBy=multi-user.target\n";
}

// Writes the unit beside its final place and renames it over, so systemd never reads a
// half-written file. The reload comes before enable so that systemd works from the new text.
// Running it again replaces the unit, which is how configure updates the path.
Result<void, ServiceError> write_unit(const fs::path& executable) {
  auto exec = exec_word(executable.string());
  if (!exec) return fail(ServiceError{"ExecStart", EINVAL});
  const fs::path path = unit_path();
  const fs::path temp = path.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << unit_text(*exec);
    out.flush();
    // One check after the flush covers the open, the write and the flush, because a stream keeps
    // its failed state. The stream gives no reliable system code, hence the general EIO.
    if (!out) return fail(ServiceError{"write unit", EIO});
  }
  std::error_code ec;
  fs::permissions(temp, fs::perms(0644), ec);
  fs::rename(temp, path, ec);
  if (ec) return fail(ServiceError{"rename unit", ec.value()});
  if (auto r = systemctl_ok({"daemon-reload"}); !r) return r;
  return systemctl_ok({"enable", kUnitName});
}

class SystemdService final : public ServiceHandle {
 public:
  // Returns once the stop is queued, not when the daemon has ended; query_state tells when it has.
  Result<void, ServiceError> send_stop() override {
    return systemctl_ok({"stop", "--no-block", kUnitName});
  }
  Result<ServiceState, ServiceError> query_state() override {
    // is-active exits non-zero for every state but active; the word decides.
    auto r = run_child(systemctl(), {"is-active", kUnitName});
    if (!r) return fail(ServiceError{"systemctl", r.error().code});
    // The output ends in a line break, which the cut removes. Empty output gives an empty word and
    // so the unknown state.
    std::string word = r->output.substr(0, r->output.find_first_of(" \t\r\n"));
    if (word == "active" || word == "reloading") return ServiceState::running;
    // A failed unit has no daemon running, so it counts as stopped.
    if (word == "inactive" || word == "failed") return ServiceState::stopped;
    if (word == "activating") return ServiceState::start_pending;
    if (word == "deactivating") return ServiceState::stop_pending;
    return ServiceState::unknown;
  }
  Result<void, ServiceError> configure(const fs::path& executable) override {
    return write_unit(executable);
  }
  // The description and the restart rule live in the unit that configure
  // writes.
  Result<void, ServiceError> set_description(std::string_view) override { return {}; }
  Result<void, ServiceError> set_failure_actions() override { return {}; }
  Result<void, ServiceError> start() override { return systemctl_ok({"start", kUnitName}); }
  Result<void, ServiceError> remove() override {
    // Disabling comes first because systemctl reads the unit's Install section to find the links
    // to remove. If it fails, the unit file stays and the removal can be tried again. A file
    // already gone by the next step is no error.
    if (auto r = systemctl_ok({"disable", kUnitName}); !r) return r;
    std::error_code ec;
    fs::remove(unit_path(), ec);
    if (ec) return fail(ServiceError{"remove unit", ec.value()});
    return systemctl_ok({"daemon-reload"});
  }
};

class SystemdManager final : public ServiceManager {
 public:
  Result<std::unique_ptr<ServiceHandle>, ServiceError> open_service() override {
    std::error_code ec;
    // The unit file's presence alone decides whether the service is installed; systemd is not
    // asked.
    if (!fs::is_regular_file(unit_path(), ec))
      return fail(ServiceError{"open unit", ec ? ec.value() : ENOENT});
    return std::unique_ptr<ServiceHandle>(std::make_unique<SystemdService>());
  }
  Result<std::unique_ptr<ServiceHandle>, ServiceError> create_service(
      const fs::path& executable) override {
    if (auto r = write_unit(executable); !r) return fail(r.error());
    return std::unique_ptr<ServiceHandle>(std::make_unique<SystemdService>());
  }
};

}  // namespace

Result<std::unique_ptr<ServiceManager>, ServiceError> open_service_manager(ManagerAccess access) {
  const std::string program = systemctl();
  // Only an absolute path is accepted, so the program does not depend on the working directory or
  // a search path.
  if (program.front() != '/') return fail(ServiceError{"systemctl", ENOENT});
  if (::access(program.c_str(), X_OK) != 0) return fail(ServiceError{"systemctl", errno});
  // Creating needs a writable unit folder, and checking here reports that before anything is
  // written. Other kinds of access skip the check.
  if (access == ManagerAccess::create && ::access(unit_dir().c_str(), W_OK) != 0)
    return fail(ServiceError{"unit folder", errno});
  return std::unique_ptr<ServiceManager>(std::make_unique<SystemdManager>());
}

Result<fs::path> current_executable() {
  std::error_code ec;
  // The link names the running program whatever argv[0] or the working directory says.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return os_error(ec.value());
  return p;
}

std::string_view installed_executable_name() {
  return "marrowind";
}

}  // namespace marrowind::platform
