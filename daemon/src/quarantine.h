#pragma once
// Moving an untrusted or unreadable file or folder aside, never over an
// earlier one.

#include <filesystem>
#include <string_view>

#include "clock.h"
#include "result.h"

namespace marrowind {

// Renames `path` to its name with the extension replaced by `tag` and the
// Unix seconds ("state.json" -> "state.corrupt-1700000000"; a folder
// "Marrowin" -> "Marrowin.untrusted-1700000000"). When that name is taken
// (two in one second), "-1", "-2"… is appended. Gives the new path.
Result<std::filesystem::path> quarantine_path(const std::filesystem::path& path,
                                              std::string_view tag, const WallClock& clock);

}  // namespace marrowind
