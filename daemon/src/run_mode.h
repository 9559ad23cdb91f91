/*
 * Gives each run mode a fixed lower-case word; a value outside the three reads as "dev".
 */
#pragma once

#include <string_view>

namespace marrowind {

enum class RunMode { Service, Console, Dev };

constexpr std::string_view mode_text(RunMode mode) {
  switch (mode) {
    case RunMode::Service:
      return "service";
    case RunMode::Console:
      return "console";
    case RunMode::Dev:
      return "dev";
  }
  return "dev";
}

}  // namespace marrowind
