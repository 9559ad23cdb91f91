/*
 * Matches an owner name against the users signed in to this PC: owner_signed_in fetches the live
 * session list, and owner_in_sessions compares against whatever list it is given.
 */
#include "owner_probe.h"

#include <string>

namespace marrowind {
namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Bytes outside A to Z, UTF-8 ones included, have to match exactly.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace

bool owner_in_sessions(const std::optional<std::vector<platform::SessionUser>>& sessions,
                       std::string_view owner_name) {
  if (!sessions) return true;
  for (const auto& s : *sessions) {
    // Otherwise such a session would be compared as a bare "DOMAIN\".
    if (s.user.empty()) continue;
    if (same_ignoring_ascii_case(s.domain + "\\" + s.user, owner_name)) return true;
  }
  return false;
}

bool owner_signed_in(std::string_view owner_name) {
  return owner_in_sessions(platform::signed_in_users(), owner_name);
}

}  // namespace marrowind
