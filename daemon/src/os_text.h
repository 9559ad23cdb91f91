#pragma once
// The operating-system text this PC registers with.

#include <optional>
#include <string>
#include <string_view>

namespace marrowind {

// Windows: the major version, the DisplayVersion when there is one and the
// build ("11 23H2 (22631)") from the CurrentVersion values.
std::string os_version_text(const std::optional<std::string>& current_build,
                            const std::optional<std::string>& display_version);

// Elsewhere: the system's own name from the text of an os-release file, its
// PRETTY_NAME ("Debian GNU/Linux 12 (bookworm)"), else its NAME, else
// kOsReleaseFallback when neither is usable (missing, empty, not UTF-8, with
// control characters) or the file is missing (nullopt). A name longer than
// the 64 bytes a registration carries is cut at a character's start.
std::string os_release_name(const std::optional<std::string>& os_release);
inline constexpr std::string_view kOsReleaseFallback = "Linux";

}  // namespace marrowind
