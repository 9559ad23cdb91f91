/*
 * Holds what the daemon tests share: a temporary folder removed along with its object, whole-file
 * reads and writes, a daemon state with short waits, a way to run code as nobody, and an
 * environment variable that is put back at the end of its scope.
 */
#include "test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace marrowind::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "marrowind-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  path_ = tmpl;
  // mkdtemp makes the folder 0700, which would keep out a process running under another uid.
  std::filesystem::permissions(path_, std::filesystem::perms(0755));
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away the owner's rights, which remove_all needs. Errors go to ec,
  // because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string read_text(const std::filesystem::path& path) {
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
  // Short waits keep tests that run into these limits quick.
  shared->timings.idle_recheck = std::chrono::milliseconds(20);
  shared->timings.request_line_deadline = std::chrono::milliseconds(300);
  shared->timings.accept_retry = std::chrono::milliseconds(20);
  return shared;
}

void exit_as_nobody(const std::function<int()>& fn, const std::filesystem::path& leftover) {
  // The fresh copy has no other thread yet, so a fork of it is safe; the
  // fork drops to nobody and this process, still root, cleans up after it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(99);
    // 98 means that fn threw, 99 that root could not be dropped, and 97 below an end by signal.
    int rc = 98;
    try {
      rc = fn();
    } catch (...) {
    }
    ::_exit(rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::error_code ignored;
  if (!leftover.empty()) std::filesystem::remove_all(leftover, ignored);
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 97);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // The old value is copied, since setenv may invalidate getenv's pointer. A variable that was
  // unset stays distinct from an empty one.
  if (const char* old = std::getenv(name_.c_str())) saved_ = old;
  if (value)
    ::setenv(name_.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (saved_)
    ::setenv(name_.c_str(), saved_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace marrowind::testing
