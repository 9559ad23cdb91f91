#pragma once
// An operating-system or I/O error as the daemon reports it. The core looks
// at the flags, never at raw codes, so it runs unchanged on both platforms.

#include <string>

namespace marrowind {

struct OsError {
  int code = 0;         // the system's code; 0 for an error of our own
  std::string message;  // the system's message, trailing white space removed
  bool not_found = false;
  bool already_exists = false;
  bool access_denied = false;
  bool broken_pipe = false;
  bool busy = false;  // the resource is in use (another daemon holds it)
  bool timed_out = false;

  // "message (os error N)" for a system error, the message alone otherwise.
  std::string text() const;

  // An error of our own, such as "request too large".
  static OsError custom(std::string message);
};

// Implemented by the platform side: the error for a system code, and for the
// calling thread's last error (errno / GetLastError).
OsError os_error(int code);
OsError last_os_error();
// The broken-pipe error (EPIPE / ERROR_BROKEN_PIPE): the other end closed.
OsError broken_pipe_error();

}  // namespace marrowind
