#pragma once
// Making the service data folder trustworthy before anything is read from
// it. Platform side: an administrators-only folder on Windows; on POSIX a
// folder owned by root, mode 0700, never reached through a link.

#include <filesystem>
#include <optional>
#include <string>

#include "clock.h"
#include "result.h"

namespace marrowind {

// Success gives what was done that the log should show (a link removed, an
// untrusted folder moved aside), or nullopt when the folder was fine.
Result<std::optional<std::string>> prepare_data_dir(const std::filesystem::path& folder,
                                                    const WallClock& clock = system_wall_clock());

}  // namespace marrowind
