#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace marrowind::testing {
namespace {

void drop_to(unsigned uid) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(99);
}

[[noreturn]] void exec_marrowind(const std::vector<std::string>& args, const Env& env) {
  for (const auto& name : env.unset) ::unsetenv(name.c_str());
  for (const auto& [k, v] : env.set) ::setenv(k.c_str(), v.c_str(), 1);
  std::vector<char*> argv;
  std::string exe = MARROWIND_EXE;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(exe.c_str(), argv.data());
  ::_exit(127);
}

void drain(int fd, std::string& into) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return;
    into.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

Finished run_marrowind(const std::vector<std::string>& args, const Env& env,
                       std::optional<unsigned> as_uid, std::chrono::milliseconds timeout) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (as_uid) drop_to(*as_uid);
    exec_marrowind(args, env);
  }
  ::close(out[1]);
  ::close(err[1]);
  Finished f;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::poll(fds, 2, 50) <= 0) continue;
    for (auto& p : fds) {
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = ::read(p.fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(p.fd);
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
  if (open_fds > 0) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  f.status = open_fds == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return f;
}

Running::Running(const std::vector<std::string>& args, const Env& env) {
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(err[1], 2);
    exec_marrowind(args, env);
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
  return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

std::optional<std::string> talk_to(const std::string& socket_path, const std::string& bytes,
                                   std::optional<unsigned> as_uid) {
  const auto talk = [&]() -> std::optional<std::string> {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return std::nullopt;
    }
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string reply;
    drain(fd, reply);
    ::close(fd);
    return reply;
  };
  if (!as_uid) return talk();
  // In a child of another uid; the reply comes back through a pipe.
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    drop_to(*as_uid);
    auto r = talk();
    if (r) (void)!::write(p[1], r->data(), r->size());
    ::_exit(r ? 0 : 1);
  }
  ::close(p[1]);
  std::string reply;
  drain(p[0], reply);
  ::close(p[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return reply;
}

}  // namespace marrowind::testing
