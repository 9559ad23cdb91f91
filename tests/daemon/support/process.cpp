/*
 * Runs the marrowind executable for the tests and speaks to its sockets. MarrowindExec lays out
 * arguments and environment before a fork; run_marrowind then follows one child to its end and
 * collects its output, while Running keeps one going and kills it when destroyed. talk_to sends
 * bytes to a Unix socket and returns the reply, working from a forked child when another uid is
 * asked for.
 */
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace marrowind::testing {
namespace {

// Groups and gid go first, because a process that has given up root through setuid can no longer
// change them. A failure ends the child with 99, so it cannot go on as root.
void drop_to(unsigned uid) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(99);
}

// A connection to `addr` that has sent `bytes` and its end of writing; -1
// when none could be made. Takes no lock, so a forked child may call it.
int connect_and_send(const sockaddr_un& addr, const std::string& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  return fd;
}

// Stops at the end of input or at an error. On the non-blocking descriptor of Running, having
// nothing to read yet is such an error, so the call does not wait there.
void drain(int fd, std::string& into) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return;
    into.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

MarrowindExec::MarrowindExec(const std::vector<std::string>& args, const Env& env) {
  strings_.push_back(MARROWIND_EXE);
  strings_.insert(strings_.end(), args.begin(), args.end());
  const std::size_t arg_count = strings_.size();
  const auto overridden = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    return env.set.count(std::string(name)) > 0 ||
           std::find(env.unset.begin(), env.unset.end(), name) != env.unset.end();
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) strings_.emplace_back(*e);
  for (const auto& [k, v] : env.set) strings_.push_back(k + "=" + v);
  // Pointers are taken only once strings_ is complete, since growing it could move the characters.
  // With two arguments arg_count is 3, so indexes 0 to 2 go to argv_ and the rest to envp_.
  for (std::size_t i = 0; i < strings_.size(); ++i)
    (i < arg_count ? argv_ : envp_).push_back(strings_[i].data());
  argv_.push_back(nullptr);
  envp_.push_back(nullptr);
}

void MarrowindExec::run() const {
  ::execve(argv_[0], argv_.data(), envp_.data());
  ::_exit(127);
}

Finished run_marrowind(const std::vector<std::string>& args, const Env& env,
                       std::optional<unsigned> as_uid, std::chrono::milliseconds timeout) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  // Built before the fork, so the child need not allocate memory while another thread's lock may
  // be frozen in its copy.
  const MarrowindExec exec(args, env);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (as_uid) drop_to(*as_uid);
    exec.run();
  }
  ::close(out[1]);
  ::close(err[1]);
  Finished f;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  // Counts the pipes that have not ended. Both are read in one loop so that the child cannot block
  // on a full one, and poll's 50 ms limit brings the loop back to the deadline.
  int open_fds = 2;
  while (open_fds > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::poll(fds, 2, 50) <= 0) continue;
    for (auto& p : fds) {
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = ::read(p.fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(p.fd);
        // poll ignores an entry with a negative descriptor.
        p.fd = -1;
        --open_fds;
      } else {
        (p.fd == out[0] ? f.out : f.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  for (auto& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  int status = 0;
  // A pipe still open here means that time ran out. The child is killed and the status becomes -1,
  // as for an end by signal.
  if (open_fds > 0) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  f.status = open_fds == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return f;
}

Running::Running(const std::vector<std::string>& args, const Env& env) {
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return;
  const MarrowindExec exec(args, env);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(err[1], 2);
    exec.run();
  }
  ::close(err[1]);
  err_fd_ = err[0];
  ::fcntl(err_fd_, F_SETFL, O_NONBLOCK);
}

Running::~Running() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (err_fd_ >= 0) ::close(err_fd_);
}

bool Running::wait_for_stderr(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    drain(err_fd_, err_);
    if (err_.find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline || !alive()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Running::alive() {
  // Zero means still running. The call that first sees the exit also reaps the child; later ones
  // get -1 and so return false too.
  return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

std::optional<std::string> talk_to(const std::string& socket_path, const std::string& bytes,
                                   std::optional<unsigned> as_uid) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
  if (!as_uid) {
    const int fd = connect_and_send(addr, bytes);
    if (fd < 0) return std::nullopt;
    std::string reply;
    drain(fd, reply);
    ::close(fd);
    return reply;
  }
  // In a child of another uid, which copies the reply to a pipe.
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The uid must change before the connect, since the peer is shown the credentials of that
    // moment.
    drop_to(*as_uid);
    const int fd = connect_and_send(addr, bytes);
    if (fd < 0) ::_exit(1);
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
      if (::write(p[1], buf, static_cast<std::size_t>(n)) != n) ::_exit(1);
    ::_exit(0);
  }
  ::close(p[1]);
  std::string reply;
  // Reading comes before waitpid, because a reply larger than the pipe holds would block the child
  // and the wait would not end.
  drain(p[0], reply);
  ::close(p[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return reply;
}

}  // namespace marrowind::testing
