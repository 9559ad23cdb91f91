/*
 * Appends time-stamped lines to a log file and keeps one older generation beside it. log_line
 * builds the whole line first, echoes it if asked, and then checks the size, rotates and appends
 * under the logger's mutex. The time stamp comes from the logger's own clock and is turned into a
 * calendar date by integer arithmetic alone.
 */
#include "logger.h"

#include <cstdio>

#include <fmt/format.h>

#include "platform_fs.h"

namespace marrowind {

Logger::Logger(std::filesystem::path path, bool echo, WallClock clock)
    : path_(std::move(path)), echo_(echo), clock_(std::move(clock)) {
  rotated_ = path_;
  rotated_.replace_extension("log.1");
}

std::string format_utc_timestamp(WallTime t) {
  const auto secs = static_cast<unsigned long long>(unix_seconds(t));
  const unsigned long long days = secs / 86400;
  const unsigned long long sod = secs % 86400;
  // Civil date from a day count (Howard Hinnant's algorithm), unsigned.
  const unsigned long long z = days + 719468;
  // Years run from 1 March here, so a leap day falls last. Day 0 has z = 719468: era 4, doe
  // 135080, yoe 369, doy 306, mp 10, hence day 1, month 1, year 369 + 1600 + 1 = 1970.
  const unsigned long long era = z / 146097;
  const unsigned long long doe = z - era * 146097;
  const unsigned long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned long long mp = (5 * doy + 2) / 153;
  const unsigned long long day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned long long month = mp < 10 ? mp + 3 : mp - 9;
  const unsigned long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, month, day, sod / 3600,
                     (sod % 3600) / 60, sod % 60);
}

void log_line(Logger& logger, std::string_view message) {
  try {
    std::string line = format_utc_timestamp(logger.clock_());
    line += ' ';
    line += message;
    line += '\n';
    if (logger.echo_) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fflush(stderr);
    }
    // Size check, rename and append stay under one lock: otherwise two threads could both see a
    // large file, and the second rename would replace the generation just saved. If the size can't
    // be read, the line is appended without rotating.
    std::lock_guard<std::mutex> guard(logger.lock_);
    auto size = platform::file_size(logger.path_);
    if (size && *size > Logger::kRotateAbove) {
      (void)platform::rename_replace(logger.path_, logger.rotated_);
    }
    (void)platform::append_file(logger.path_, line);
  } catch (...) {
    // Logging never fails towards its caller; the line is lost.
  }
}

}  // namespace marrowind
