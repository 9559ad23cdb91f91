#pragma once
// The identity of one local API connection, established by the platform.

#include <string>

namespace marrowind {

struct Caller {
  std::string sid;           // "S-1-…" (POSIX: "S-1-22-1-<uid>")
  std::string account_name;  // "DOMAIN\user", or the SID when the lookup fails
  bool is_admin = false;
};

}  // namespace marrowind
