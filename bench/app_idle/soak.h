#pragma once

#include <filesystem>
#include <string>

#include "app_bench.h"

namespace mwbench {

// A day of use, shortened: the signed-in app's page switched every 4 s
// while the account changes under it (devices added, renamed and removed,
// shares made and revoked), its resident memory read after every switch.
// Prints how it grows after the first third, per hour and per switch,
// beside what the account's own growth explains. Every sample goes to
// `samplesFile` as CSV unless it is empty. 0 when it ran.
int runSoak(const Programs& p, const std::filesystem::path& dir, double minutes,
            const std::string& samplesFile);

}  // namespace mwbench
