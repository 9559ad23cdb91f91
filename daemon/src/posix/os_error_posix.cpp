/*
 * Turns an errno value into an OsError that carries the system's text and flags grouping related
 * codes. last_os_error reads errno as it stands, so it has to follow the failed call before
 * anything else can change it.
 */
#include <cerrno>
#include <cstring>

#include "os_error.h"

namespace marrowind {

OsError os_error(int code) {
  OsError e;
  e.code = code;
  char buf[256];
  // GNU strerror_r returns the text, possibly not in buf.
  const char* text = strerror_r(code, buf, sizeof buf);
  e.message = text ? text : "Unknown error";
  while (!e.message.empty() && (e.message.back() == ' ' || e.message.back() == '\n' ||
                                e.message.back() == '\r' || e.message.back() == '\t'))
    e.message.pop_back();
  e.not_found = code == ENOENT;
  e.already_exists = code == EEXIST;
  e.access_denied = code == EACCES || code == EPERM;
  e.broken_pipe = code == EPIPE || code == ECONNRESET;
  // EWOULDBLOCK counts too, as a refused non-blocking lock reports it.
  e.busy = code == EADDRINUSE || code == EWOULDBLOCK || code == EBUSY;
  e.timed_out = code == ETIMEDOUT;
  return e;
}

OsError last_os_error() {
  return os_error(errno);
}

OsError broken_pipe_error() {
  return os_error(EPIPE);
}

}  // namespace marrowind
