#include <gtest/gtest.h>

#include "logger.h"
#include "test_support.h"

namespace marrowind {
namespace {

using testing::read_text;
using testing::TempDir;
using testing::write_text;

TEST(Logger, LineFormWithUtcTime) {
  TempDir dir;
  testing::FakeClock clock;
  Logger logger(dir / "marrowind.log", false, clock.fn());
  log_line(logger, "one");
  log_line(logger, "two\nlines");
  EXPECT_EQ(read_text(dir / "marrowind.log"),
            "2026-01-01T00:00:00Z one\n2026-01-01T00:00:00Z two\nlines\n");
}

TEST(Logger, RotatesOnlyAboveOneMebibyte) {
  TempDir dir;
  const auto log = dir / "marrowind.log";
  const auto old = dir / "marrowind.log.1";
  Logger logger(log, false);

  write_text(log, std::string(1048576, 'x'));
  log_line(logger, "kept");
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_EQ(std::filesystem::file_size(log), 1048576u + 26u);

  write_text(old, "older generation");
  write_text(log, std::string(1048577, 'x'));
  log_line(logger, "fresh");
  EXPECT_EQ(std::filesystem::file_size(old), 1048577u);  // replaced the older one
  EXPECT_EQ(read_text(log).substr(21), "fresh\n");
}

TEST(Logger, UnwritableFolderIsIgnored) {
  TempDir dir;
  Logger logger(dir / "missing" / "marrowind.log", false);
  log_line(logger, "lost");  // must neither throw nor crash
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace marrowind
