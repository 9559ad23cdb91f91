/*
 * Lets the rename itself report a taken name instead of checking beforehand, so nothing can claim
 * the name in between.
 */
#include "quarantine.h"

#include <fmt/format.h>

#include "platform_fs.h"

namespace marrowind {

Result<std::filesystem::path> quarantine_path(const std::filesystem::path& path,
                                              std::string_view tag, const WallClock& clock) {
  auto base = path;
  base.replace_extension(fmt::format("{}{}", tag, unix_seconds(clock())));
  for (int n = 0;; ++n) {
    auto target = base;
    if (n > 0) target += fmt::format("-{}", n);
    auto r = platform::rename_no_replace(path, target);
    if (r) return target;
    // Other errors end the loop at once; a taken name does so after "-1000".
    if (!r.error().already_exists || n >= 1000) return fail(r.error());
  }
}

}  // namespace marrowind
