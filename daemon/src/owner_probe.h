#pragma once
// Whether the device's owner is signed in, for the owner gate.

#include <optional>
#include <string_view>
#include <vector>

#include "system_info.h"

namespace marrowind {

// True when a signed-in session's "DOMAIN\user" equals the owner name,
// ASCII letters compared without case; also true when the sessions cannot
// be listed, so a broken query never keeps the device offline.
bool owner_signed_in(std::string_view owner_name);
bool owner_in_sessions(const std::optional<std::vector<platform::SessionUser>>& sessions,
                       std::string_view owner_name);

}  // namespace marrowind
