/*
 * Spawns the program with its standard output on a pipe and its input from /dev/null, reads the
 * pipe to its end, then reaps the child for its exit code.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace marrowind::platform {

Result<ChildResult> run_child(const std::string& program, const std::vector<std::string>& args) {
  // Relative and empty paths are refused as not found before anything is spawned.
  if (program.empty() || program.front() != '/') return os_error(ENOENT);
  int out[2];
  // Close-on-exec keeps both pipe ends out of the child; the descriptor made by dup2 does not
  // inherit the flag and survives.
  if (::pipe2(out, O_CLOEXEC) != 0) return last_os_error();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end has to be closed before reading, or the read loop would never see end
  // of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    return os_error(rc);
  }
  ChildResult result;
  char buffer[4096];
  // Reading comes before waitpid because a child that fills the pipe blocks until someone empties
  // it.
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return last_os_error();
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace marrowind::platform
