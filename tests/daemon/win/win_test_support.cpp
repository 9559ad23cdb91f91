// The helpers of test_support.h that the Windows tests use.

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../test_support.h"

namespace marrowind::testing {

// The process id keeps test programs running side by side apart, and the counter keeps folders
// within one process apart.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("marrowind-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(counter++));
    // Creation fails when the name exists, so success proves the folder is new; a leftover from an
    // earlier process with the same id just moves the counter on. Another error would repeat for
    // ever, hence the abort.
    if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) std::abort();
  }
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string read_text(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are on disk.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::shared_ptr<DaemonShared> make_shared_state(RunMode mode, const std::filesystem::path& folder) {
  auto shared = std::make_shared<DaemonShared>(mode, folder);
  shared->owner_probe = [](std::string_view) { return true; };
  shared->timings.idle_recheck = std::chrono::milliseconds(20);
  shared->timings.request_line_deadline = std::chrono::milliseconds(300);
  shared->timings.accept_retry = std::chrono::milliseconds(20);
  return shared;
}

}  // namespace marrowind::testing
