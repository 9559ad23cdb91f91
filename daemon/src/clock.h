#pragma once
// Injectable wall clock: tests pin "now" where the daemon compares times.

#include <chrono>
#include <functional>

namespace marrowind {

using WallTime = std::chrono::system_clock::time_point;
using WallClock = std::function<WallTime()>;

inline WallClock system_wall_clock() {
  return [] { return std::chrono::system_clock::now(); };
}

// Whole Unix seconds, 0 for times before 1970.
inline long long unix_seconds(WallTime t) {
  auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  if (t.time_since_epoch().count() < 0) return 0;
  return s;
}

}  // namespace marrowind
