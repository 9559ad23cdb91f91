#pragma once

#include <optional>
#include <string>

namespace mw::daemon_system {

// Windows: the system folder (System32) in UTF-8, from the system itself
// rather than from the environment. Elsewhere: none.
std::optional<std::string> systemFolder();

}  // namespace mw::daemon_system
