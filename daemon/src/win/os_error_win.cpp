
/*
 * Turns a Win32 error code into an OsError: the code, the system's message text, and flags that
 * each group related codes, so a caller can test a condition without knowing the Win32 values. The
 * other two functions only choose the code that os_error expands.
 */
#include <windows.h>

#include "os_error.h"
#include "win/win_text.h"

namespace marrowind {

OsError os_error(int code) {
  OsError e;
  e.code = code;
  const auto err = static_cast<DWORD>(code);
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The system allocates the text, so LocalFree releases it after the message is built.
  e.message = n != 0 && text != nullptr ? win::narrow(text) : "Unknown error";
  if (text != nullptr) LocalFree(text);
  // System messages normally end in a line break.
  while (!e.message.empty() && (e.message.back() == ' ' || e.message.back() == '\n' ||
                                e.message.back() == '\r' || e.message.back() == '\t'))
    e.message.pop_back();
  e.not_found = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
  e.already_exists = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS;
  e.access_denied = err == ERROR_ACCESS_DENIED;
  e.broken_pipe =
      err == ERROR_BROKEN_PIPE || err == ERROR_NO_DATA || err == ERROR_PIPE_NOT_CONNECTED;
  e.busy = err == ERROR_PIPE_BUSY || err == ERROR_SHARING_VIOLATION;
  e.timed_out = err == WAIT_TIMEOUT || err == ERROR_SEM_TIMEOUT || err == ERROR_TIMEOUT;
  return e;
}

OsError last_os_error() {
  // Call this before another Win32 call can replace the thread's last error.
  return os_error(static_cast<int>(GetLastError()));
}

OsError broken_pipe_error() {
  return os_error(ERROR_BROKEN_PIPE);
}

}  // namespace marrowind
