/*
 * Builds the daemon's own errors, whose code stays 0, and prints the code only when it isn't 0.
 */
#include "os_error.h"

#include <fmt/format.h>

namespace marrowind {

std::string OsError::text() const {
  if (code == 0) return message;
  return fmt::format("{} (os error {})", message, code);
}

OsError OsError::custom(std::string message) {
  OsError e;
  e.message = std::move(message);
  return e;
}

}  // namespace marrowind
