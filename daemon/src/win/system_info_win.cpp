/*
 * Answers the core's questions about the machine and the process (arguments, environment, folders,
 * version, signed-in users) through Win32 calls, and hands UTF-16 results back as UTF-8. Buffers
 * that the system allocates are copied into standard strings before they are released. A failed
 * query becomes an empty optional, an empty list or a fixed fallback, so callers get no error
 * code. The functions can be called in any order; the one thing kept between calls is the
 * looked-up address used to name threads.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wtsapi32.h>

#include <cstdio>
#include <vector>

#include "os_text.h"
#include "session_users.h"
#include "system_info.h"
#include "win/win_text.h"

namespace marrowind::platform {
namespace {

// Unpaired surrogates are kept as their three-byte forms, which are not
// valid UTF-8, so the core can tell a value that is not Unicode text.
std::string narrow_keeping_invalid(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t u = text[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool paired =
        high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (u >= 0xD800 && u <= 0xDFFF && !paired) {
      // The generic three-byte pattern, applied to a code that valid UTF-8 forbids: 0xD800 becomes
      // ED A0 80.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
      continue;
    }
    const std::size_t len = paired ? 2 : 1;
    out += win::narrow(std::wstring_view(text.data() + i, len));
    // Steps over the low half of a pair, which was converted together with its high half.
    i += len - 1;
  }
  return out;
}

std::filesystem::path known_folder(REFKNOWNFOLDERID id, const wchar_t* fallback) {
  wchar_t* path = nullptr;
  std::filesystem::path out = fallback;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path != nullptr)
    out = std::filesystem::path(path);
  // The buffer has to be released whether or not the lookup succeeded; releasing null does
  // nothing.
  CoTaskMemFree(path);
  return out;
}

std::optional<std::string> session_text(DWORD session, WTS_INFO_CLASS what) {
  wchar_t* buffer = nullptr;
  DWORD bytes = 0;
  if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, session, what, &buffer, &bytes))
    return std::nullopt;
  std::string text = win::narrow(buffer);
  WTSFreeMemory(buffer);
  return text;
}

}  // namespace

std::vector<std::string> command_line_arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  // A failed split looks the same to the caller as a command line without arguments.
  if (list == nullptr) return args;
  // An unpaired surrogate becomes U+FFFD; the program's own path is skipped.
  for (int i = 1; i < count; ++i) args.push_back(win::narrow(list[i]));
  // The array and its strings are one allocation, so this single call frees them all.
  LocalFree(list);
  return args;
}

void prepare_standard_streams() {
  SetConsoleOutputCP(CP_UTF8);
  // Line feeds stay line feeds: the texts are written byte for byte.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::optional<std::string> env_var(const char* name) {
  const std::wstring wname = win::wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    // A return of 0 means either an unset variable or an empty one, and only the last error tells
    // them apart. Clearing it first keeps an older error from being taken for this call's.
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableW(wname.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // On a fit, n excludes the terminator; otherwise it is the size needed, terminator included. A
    // value of 300 characters gives 301 first, then 300 in a buffer of 301. The loop repeats
    // because the value may grow between two calls.
    if (n < value.size()) {
      value.resize(n);
      return narrow_keeping_invalid(value);
    }
    value.assign(n, L'\0');
  }
}

std::filesystem::path program_data_folder() {
  return known_folder(FOLDERID_ProgramData, L"C:\\ProgramData");
}

std::filesystem::path program_files_folder() {
  // A 64-bit process: the 64-bit Program Files folder.
  return known_folder(FOLDERID_ProgramFiles, L"C:\\Program Files");
}

std::filesystem::path local_app_data_default() {
  return ".";
}

std::string fallback_host_name() {
  return "windows-pc";
}

std::optional<std::string> read_windows_version(std::string_view value_name) {
  const std::wstring name = win::wide(value_name);
  wchar_t buffer[128] = {};
  // Counted in bytes, not characters: 256 here. A longer value makes the query fail, which is
  // reported as no value.
  DWORD bytes = sizeof buffer;
  const LSTATUS status =
      RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                   name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &bytes);
  if (status != ERROR_SUCCESS) return std::nullopt;
  buffer[127] = L'\0';
  return win::narrow(buffer);
}

std::string own_os_text() {
  return os_version_text(read_windows_version("CurrentBuild"),
                         read_windows_version("DisplayVersion"));
}

std::optional<std::vector<SessionUser>> signed_in_users() {
  WTS_SESSION_INFOW* sessions = nullptr;
  DWORD count = 0;
  if (!WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &sessions, &count))
    return std::nullopt;
  std::vector<SessionEntry> list;
  for (DWORD i = 0; i < count; ++i) {
    SessionEntry entry;
    // A disconnected session still has its user signed in. Sessions in other states stay in the
    // list, with no names queried for them.
    entry.signed_in_state = sessions[i].State == WTSActive || sessions[i].State == WTSDisconnected;
    if (entry.signed_in_state) {
      entry.domain = session_text(sessions[i].SessionId, WTSDomainName);
      entry.user = session_text(sessions[i].SessionId, WTSUserName);
    }
    list.push_back(std::move(entry));
  }
  WTSFreeMemory(sessions);
  return signed_in_session_users(list);
}

void name_this_thread(const char* name) {
  // Present from Windows 10 1607 on; looked up so older systems still run.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  // Looked up on the first call only; later calls, from any thread, reuse the result, null
  // included.
  static const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set == nullptr) return;
  const std::wstring text = win::wide(name);
  (void)set(GetCurrentThread(), text.c_str());
}

}  // namespace marrowind::platform
