#pragma once
// The daemon's log: one UTC-stamped line per event in marrowind.log, the
// previous generation in marrowind.log.1, echoed to standard error in the
// console run modes. Logging never fails towards its caller.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "clock.h"

namespace marrowind {

class Logger {
 public:
  Logger(std::filesystem::path path, bool echo, WallClock clock = system_wall_clock());
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool echo() const { return echo_; }

  // A file larger than this is renamed to .log.1 before the next line.
  static constexpr std::uintmax_t kRotateAbove = 1048576;

 private:
  friend void log_line(Logger& logger, std::string_view message);
  std::filesystem::path path_;
  std::filesystem::path rotated_;
  bool echo_;
  WallClock clock_;
  std::mutex lock_;
};

// Writes "<UTC time> <message>\n". Never takes state_lock; may be called
// with it held. Text from outside must go through escape_control first.
void log_line(Logger& logger, std::string_view message);

// "YYYY-MM-DDTHH:MM:SSZ"; times before 1970 give the epoch.
std::string format_utc_timestamp(WallTime t);

}  // namespace marrowind
