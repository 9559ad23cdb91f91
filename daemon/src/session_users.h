#pragma once
// Which terminal-services sessions name a signed-in user. The platform
// lists the sessions; the choice is made here so it is tested anywhere.

#include <optional>
#include <string>
#include <vector>

#include "system_info.h"

namespace marrowind {

struct SessionEntry {
  // Active or disconnected (a user switched away or left a remote
  // session); every other state is no one at the keyboard.
  bool signed_in_state = false;
  // Missing when that query of the session failed.
  std::optional<std::string> domain;
  std::optional<std::string> user;
};

// The users of the signed-in sessions, in the order listed; a session
// without a user name, or whose domain or user could not be read, names
// no one.
std::vector<platform::SessionUser> signed_in_session_users(const std::vector<SessionEntry>& list);

}  // namespace marrowind
