#pragma once

// The account sizes a benchmark runs at: `--devices 100,1000,10000` on its
// command line, the given defaults otherwise; and how a figure grows per
// device from one size to the next.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mwbench {

// Reads `--devices A,B,...` (each 1 to 100000, rising) from argv; prints
// why and returns an empty list when it is malformed.
inline std::vector<int> deviceSizes(int argc, char** argv, std::vector<int> defaults) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--devices") != 0) continue;
    std::vector<int> sizes;
    const std::string list = argv[i + 1];
    std::size_t from = 0;
    while (from <= list.size()) {
      const std::size_t comma = std::min(list.find(',', from), list.size());
      const std::string item = list.substr(from, comma - from);
      char* end = nullptr;
      const long n = std::strtol(item.c_str(), &end, 10);
      if (item.empty() || *end != '\0' || n < 1 || n > 100000 ||
          (!sizes.empty() && n <= sizes.back())) {
        std::fprintf(stderr, "--devices takes rising counts from 1 to 100000, as 100,1000,10000\n");
        return {};
      }
      sizes.push_back(static_cast<int>(n));
      from = comma + 1;
    }
    return sizes;
  }
  return defaults;
}

// The default sizes: enough to see the growth, bounded in time.
inline const std::vector<int> kDefaultSizes = {1000, 10000};

// Whether argv holds `flag`.
inline bool hasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return true;
  return false;
}

// The value after `option` in argv, or `fallback`.
inline double optionValue(int argc, char** argv, const char* option, double fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return std::atof(argv[i + 1]);
  return fallback;
}

// The text after `option` in argv, or empty.
inline std::string optionText(int argc, char** argv, const char* option) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return argv[i + 1];
  return {};
}

// Per device from size `a` to size `b`, of a figure that went from `fa` to `fb`.
inline double perDevice(int a, double fa, int b, double fb) {
  return b == a ? 0 : (fb - fa) / (b - a);
}

}  // namespace mwbench
