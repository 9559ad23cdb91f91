#pragma once
// What the daemon asks of the system around it: environment, default
// folders, host name, OS version and who is signed in.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowind::platform {

// The process's arguments after the program's own path, as UTF-8 text
// (on Windows read from the UTF-16 command line, not the code page).
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Makes standard output and error carry the program's UTF-8 bytes
// unchanged (a Windows console shows them as the same characters).
void prepare_standard_streams();

// nullopt when the variable is not set.
std::optional<std::string> env_var(const char* name);

// The machine-wide folders of the service data and of the installed copy.
// Windows: the system's known folders, never environment variables, which
// a user could point elsewhere for an elevated run. POSIX: ProgramData and
// ProgramW6432 / ProgramFiles, so tests can redirect them, else /var/lib
// and /opt.
std::filesystem::path program_data_folder();
std::filesystem::path program_files_folder();

// Where LOCALAPPDATA points when the variable is not set.
std::filesystem::path local_app_data_default();

// The host name when COMPUTERNAME is not set.
std::string fallback_host_name();

// A value under the Windows CurrentVersion key; nullopt where there is none.
std::optional<std::string> read_windows_version(std::string_view value_name);

// The operating-system text this PC registers with: Windows' version from
// those values; on POSIX, which has no such key, the system's own name from
// os-release (os_text.h).
std::string own_os_text();

struct SessionUser {
  std::string domain;
  std::string user;
};
// Users of the sessions that count as signed in (active or disconnected);
// nullopt when the list cannot be read.
std::optional<std::vector<SessionUser>> signed_in_users();

// Names the calling thread ("control", "pipe", "pipe-client") for tools
// that list threads; failures are ignored.
void name_this_thread(const char* name);

}  // namespace marrowind::platform
