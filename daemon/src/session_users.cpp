/*
 * Copies domain and user from each signed-in session that has both, skipping empty user names but
 * letting an empty domain through.
 */
#include "session_users.h"

namespace marrowind {

std::vector<platform::SessionUser> signed_in_session_users(const std::vector<SessionEntry>& list) {
  std::vector<platform::SessionUser> users;
  for (const auto& s : list) {
    if (!s.signed_in_state || !s.domain || !s.user || s.user->empty()) continue;
    users.push_back({*s.domain, *s.user});
  }
  return users;
}

}  // namespace marrowind
