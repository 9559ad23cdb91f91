#pragma once
// Helpers shared by the daemon tests: temporary folders, files, a fixed
// clock and a DaemonShared with shrunk timings.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "daemon_shared.h"

namespace marrowind::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string read_text(const std::filesystem::path& path);
void write_text(const std::filesystem::path& path, const std::string& text);

// Fixed, settable time.
struct FakeClock {
  WallTime now = WallTime(std::chrono::seconds(1767225600));  // 2026-01-01
  WallClock fn() {
    return [this] { return now; };
  }
};

std::shared_ptr<DaemonShared> make_shared_state(RunMode mode, const std::filesystem::path& folder);

// Runs `fn` as uid/gid 65534 and ends this process with its return value
// (98 if fn throws, 99 if the switch fails), once it has removed `leftover`
// (a folder of the test's own). It is the statement of a death test in the
// "threadsafe" style (EXPECT_AS_NOBODY), which runs it in a copy of the test
// program started afresh: a plain fork of a process whose other threads may
// hold a lock (the allocator's, the environment's) leaves the child waiting
// for it for ever.
[[noreturn]] void exit_as_nobody(const std::function<int()>& fn,
                                 const std::filesystem::path& leftover = {});

// Expects exit_as_nobody(fn[, leftover]), in a fresh process, to end with 0.
#define EXPECT_AS_NOBODY(...)                                                                    \
  do {                                                                                           \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                              \
    EXPECT_EXIT(::marrowind::testing::exit_as_nobody(__VA_ARGS__), ::testing::ExitedWithCode(0), \
                "");                                                                             \
  } while (false)

// Sets (or, with nullopt, unsets) an environment variable for its lifetime
// and puts the earlier value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};
inline constexpr unsigned kNobody = 65534;

}  // namespace marrowind::testing
