#pragma once
// Starting the real marrowind as a user would, and talking to its socket.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace marrowind::testing {

struct Env {
  std::map<std::string, std::string> set;
  std::vector<std::string> unset;
};

struct Finished {
  int status = -1;  // exit status; -1 when it had to be killed
  std::string out;
  std::string err;
};

// marrowind's command line and environment, made before a fork: the child
// of a process with threads may only make calls that take no lock (an
// allocation may wait for ever on one another thread held), so it only
// calls run().
class MarrowindExec {
 public:
  MarrowindExec(const std::vector<std::string>& args, const Env& env);
  [[noreturn]] void run() const;

 private:
  std::vector<std::string> strings_;
  std::vector<char*> argv_, envp_;
};

// Runs marrowind with the arguments to its end (killed after the time-out).
Finished run_marrowind(const std::vector<std::string>& args, const Env& env = {},
                       std::optional<unsigned> as_uid = std::nullopt,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A marrowind that keeps running (run, run --dev); killed when destroyed.
class Running {
 public:
  Running(const std::vector<std::string>& args, const Env& env);
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  // Waits until standard error holds `text`; false after the time-out.
  bool wait_for_stderr(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool alive();
  pid_t pid() const { return pid_; }
  const std::string& err() const { return err_; }

 private:
  pid_t pid_ = -1;
  int err_fd_ = -1;
  std::string err_;
};

// Connects to a Unix socket, writes `bytes`, closes its writing side and
// reads until the daemon closes. As another uid when set.
std::optional<std::string> talk_to(const std::string& socket_path, const std::string& bytes,
                                   std::optional<unsigned> as_uid = std::nullopt);

}  // namespace marrowind::testing
