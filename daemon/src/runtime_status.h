#pragma once
// What the daemon knows at run time and never saves; guarded by state_lock.

#include <cstdint>
#include <optional>
#include <string>

#include "clock.h"

namespace marrowind {

struct RuntimeStatus {
  std::optional<WallTime> last_contact;  // last successful net-map poll
  std::optional<bool> approved;          // as the server last reported
  std::uint64_t peers = 0;
  std::optional<std::string> last_error;  // meant for the user
  std::uint64_t generation = 0;           // +1 on every commit_state
  // Registrations begun so far and under way: a poll answer that crossed
  // one may speak of the identity being replaced.
  std::uint64_t registrations_begun = 0;
  unsigned registrations_running = 0;
};

}  // namespace marrowind
