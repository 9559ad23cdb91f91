#pragma once

#include <filesystem>
#include <string>

#include "app_bench.h"

namespace mwbench {

// A day of use, shortened: the signed-in app's page switched every 4 s
// while the account changes under it (devices added, renamed and removed,
// shares made and revoked), its resident memory read after every switch.
// Prints how it grows after the first third, per hour and per switch; then
// brings the account back to its size at the third and prints what the app
// kept beyond it, per hour: the target. Every sample goes to
// `samplesFile` as CSV unless it is empty. 0 when it ran.
int runSoak(const Programs& p, const std::filesystem::path& dir, double minutes,
            const std::string& samplesFile);

}  // namespace mwbench
