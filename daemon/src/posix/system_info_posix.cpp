/*
 * Answers questions about the machine and the process: arguments, environment, folders, host name,
 * system name and signed-in users. The folder functions try environment variables in order and end
 * in a fixed path, so they return a value on a bare system too. signed_in_users pairs each live
 * login record with the host name, and a lock covers its whole walk because the record reader's
 * position is shared by the process.
 */
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <utmpx.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "os_text.h"
#include "system_info.h"
#include "text_escape.h"

namespace marrowind::platform {
namespace {

std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string upper_host() {
  std::string host;
  if (auto v = env_var("COMPUTERNAME"); v && is_valid_utf8(*v))
    host = *v;
  else
    host = fallback_host_name();
  for (char& c : host)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return host;
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

void prepare_standard_streams() {}

std::optional<std::string> env_var(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::filesystem::path program_data_folder() {
  if (auto v = env_var("ProgramData")) return *v;
  return "/var/lib";
}

std::filesystem::path program_files_folder() {
  for (const char* name : {"ProgramW6432", "ProgramFiles"})
    if (auto v = env_or_empty(name); !v.empty()) return v;
  return "/opt";
}

std::filesystem::path local_app_data_default() {
  // An empty variable counts as unset here, so the search moves on to HOME and at last to the
  // working directory.
  if (auto xdg = env_or_empty("XDG_DATA_HOME"); !xdg.empty()) return xdg;
  if (auto home = env_or_empty("HOME"); !home.empty())
    return std::filesystem::path(home) / ".local" / "share";
  return ".";
}

std::string fallback_host_name() {
  // The zeroed buffer and the length one short of it keep a name that was cut off null-terminated.
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "windows-pc";
  return buf;
}

std::optional<std::string> read_windows_version(std::string_view) {
  return std::nullopt;
}

std::string own_os_text() {
  // /etc/os-release is usually a link into /usr/lib, which the system's own
  // readers follow; /usr/lib's copy stands in when /etc has none.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::string text;
    // A few lines of names; more is not an os-release file.
    constexpr std::size_t kLimit = 64 * 1024;
    // The loop stops one byte past the limit, so a text of exactly 65536 bytes is still used and a
    // longer one can be told apart and dropped.
    std::istreambuf_iterator<char> it(in), end;
    for (; it != end && text.size() <= kLimit; ++it) text += *it;
    if (text.size() > kLimit) return os_release_name(std::nullopt);
    return os_release_name(text);
  }
  return os_release_name(std::nullopt);
}

std::optional<std::vector<SessionUser>> signed_in_users() {
  // The utmpx reader keeps global state; one reader at a time.
  static std::mutex* lock = new std::mutex;
  std::lock_guard<std::mutex> guard(*lock);
  std::vector<SessionUser> users;
  const std::string host = upper_host();
  setutxent();
  // A user with several sessions appears once for each, as duplicates are kept.
  while (const struct utmpx* u = getutxent()) {
    if (u->ut_type != USER_PROCESS) continue;
    // A stale entry whose process is gone is not a session.
    if (u->ut_pid <= 0 || (::kill(u->ut_pid, 0) != 0 && errno != EPERM)) continue;
    // The field has a fixed width and no terminator when the name fills it, so the length is
    // bounded.
    std::string user(u->ut_user, strnlen(u->ut_user, sizeof u->ut_user));
    users.push_back({host, user});
  }
  endutxent();
  return users;
}

void name_this_thread(const char* name) {
  (void)::pthread_setname_np(::pthread_self(), name);
}

}  // namespace marrowind::platform
