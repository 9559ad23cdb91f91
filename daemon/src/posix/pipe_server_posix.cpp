// The local API on a Unix socket. A flock on "<socket>.lock" makes the
// first daemon the only one; the socket's peer credentials identify callers.

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "first_bytes_watch.h"
#include "pipe_server.h"
#include "system_info.h"
#include "text_escape.h"

namespace marrowind {
namespace {

constexpr const char* kServiceFolder = "/run/marrowin";

// The session's runtime folder; an unset or empty XDG_RUNTIME_DIR names none.
std::optional<std::string> runtime_folder() {
  auto xdg = platform::env_var("XDG_RUNTIME_DIR");
  if (xdg && xdg->empty()) return std::nullopt;
  return xdg;
}

std::string dev_folder() {
  if (auto runtime = runtime_folder()) return *runtime;
  return fmt::format("/tmp/marrowind-dev-{}", ::geteuid());
}

std::string socket_folder(RunMode mode) {
  return mode == RunMode::Dev ? dev_folder() : std::string(kServiceFolder);
}

std::string socket_file(RunMode mode) {
  return mode == RunMode::Dev ? "marrowind-dev.sock" : "marrowind.sock";
}

std::string host_upper() {
  std::string host;
  if (auto v = platform::env_var("COMPUTERNAME"); v && is_valid_utf8(*v))
    host = *v;
  else
    host = platform::fallback_host_name();
  for (char& c : host)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return host;
}

// The folder that holds the socket: made when missing, and refused when it
// is a link or belongs to someone other than who should own it.
Result<void> ensure_socket_folder(RunMode mode) {
  const std::string folder = socket_folder(mode);
  const bool own_tmp = mode == RunMode::Dev && !runtime_folder();
  const uid_t owner = mode == RunMode::Dev ? ::geteuid() : 0;
  if (mode == RunMode::Dev && !own_tmp) {
    // The runtime folder of the session; its owner vouches for it.
    return {};
  }
  if (::mkdir(folder.c_str(), mode == RunMode::Dev ? 0700 : 0755) != 0 && errno != EEXIST)
    return last_os_error();
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return last_os_error();
  if (!S_ISDIR(st.st_mode) || st.st_uid != owner) return os_error(EACCES);
  const mode_t wanted = mode == RunMode::Dev ? 0700 : 0755;
  if ((st.st_mode & 0777) != wanted && ::chmod(folder.c_str(), wanted) != 0) return last_os_error();
  return {};
}

Result<sockaddr_un> socket_address(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return os_error(ENAMETOOLONG);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

// "HOST\\user" of the callers' accounts, looked up once per user: a lookup
// reads the system's account database (on most machines the whole of
// /etc/passwd), which would cost a request more than serving it. The name
// is only what registration records as the owner's and logs show, the
// identity being the uid; an account renamed while the daemon runs keeps
// its old name until the daemon restarts. A failed lookup is not kept.
class AccountNames {
 public:
  explicit AccountNames(std::string host) : host_(std::move(host)) {}

  std::optional<std::string> of(uid_t uid) {
    {
      std::lock_guard<std::mutex> l(m_);
      if (auto it = names_.find(uid); it != names_.end()) return it->second;
    }
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) != 0 || !found || !pw.pw_name)
      return std::nullopt;
    std::string name = fmt::format("{}\\{}", host_, pw.pw_name);
    std::lock_guard<std::mutex> l(m_);
    // A machine has few accounts; a bound keeps a stream of unknown uids
    // from growing the table.
    if (names_.size() >= kMostKept) names_.clear();
    names_.emplace(uid, name);
    return name;
  }

 private:
  static constexpr std::size_t kMostKept = 256;
  const std::string host_;
  std::mutex m_;
  std::unordered_map<uid_t, std::string> names_;
};

class SocketConnection final : public PipeConnection {
 public:
  // `names` looks up callers' accounts; the client side has none, nor a
  // `watch`.
  explicit SocketConnection(int fd, std::shared_ptr<AccountNames> names = nullptr,
                            std::shared_ptr<FirstBytesWatch> watch = nullptr)
      : fd_(fd), names_(std::move(names)), watch_(std::move(watch)) {}
  ~SocketConnection() override { close(); }

  Result<std::size_t> read(char* buffer, std::size_t size, Deadline deadline) override {
    // What has arrived is taken at once; the wait is only for what has not.
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return last_os_error();
      break;
    }
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return os_error(ETIMEDOUT);
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
      if (ready < 0) {
        if (errno == EINTR) continue;
        return last_os_error();
      }
      if (ready == 0) continue;
      const ssize_t n = ::recv(fd_, buffer, size, 0);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return last_os_error();
      }
      return static_cast<std::size_t>(n);
    }
  }

  Result<std::size_t> write(const char* data, std::size_t size, Deadline deadline) override {
    for (;;) {
      const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return last_os_error();
      // The other end is not reading: wait for room until the deadline.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return os_error(ETIMEDOUT);
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30))) < 0 &&
          errno != EINTR)
        return last_os_error();
    }
  }

  bool request_arrived() override {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  void await_request(Deadline deadline, std::function<void(bool)> ready) override {
    if (!watch_ || fd_ < 0) return ready(true);
    watch_->watch(fd_, deadline, std::move(ready));
  }

  std::string caller_key() override {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return {};
    return std::to_string(cred.uid);
  }

  Result<Caller> identify_caller() override {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return last_os_error();
    Caller caller;
    caller.sid = fmt::format("S-1-22-1-{}", cred.uid);
    caller.account_name = names_ ? names_->of(cred.uid).value_or(caller.sid) : caller.sid;
    caller.is_admin = cred.uid == 0;
    return caller;
  }

  void close() override {
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_);
    fd_ = -1;
  }

  int fd() const { return fd_; }

 private:
  int fd_;
  std::shared_ptr<AccountNames> names_;
  std::shared_ptr<FirstBytesWatch> watch_;
};

class SocketServer final : public PipeServer {
 public:
  SocketServer(int listen_fd, int lock_fd)
      : fd_(listen_fd),
        lock_fd_(lock_fd),
        names_(std::make_shared<AccountNames>(host_upper())),
        watch_(std::make_shared<FirstBytesWatch>()) {}
  // The lock and the socket are held for the life of the process.
  ~SocketServer() override = default;

  Result<std::unique_ptr<PipeConnection>> wait_for_client() override {
    for (;;) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return last_os_error();
      }
      return std::unique_ptr<PipeConnection>(new SocketConnection(c, names_, watch_));
    }
  }

  Result<void> create_next_instance() override { return {}; }
  bool accepts_in_parallel() const override { return true; }

 private:
  int fd_;
  [[maybe_unused]] int lock_fd_;  // never closed: the lock lasts as long as the process
  std::shared_ptr<AccountNames> names_;
  std::shared_ptr<FirstBytesWatch> watch_;
};

}  // namespace

std::size_t platform::connection_handle_limit() {
  rlimit r{};
  if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return 1024;
  // No process holds more than the kernel's own ceiling of a million.
  return static_cast<std::size_t>(std::min<rlim_t>(r.rlim_cur, rlim_t{1} << 20));
}

std::string pipe_name(RunMode mode) {
  return socket_folder(mode) + "/" + socket_file(mode);
}

Result<std::unique_ptr<PipeServer>> open_pipe_server(RunMode mode) {
  if (auto folder = ensure_socket_folder(mode); !folder) return fail(folder.error());
  const std::string path = pipe_name(mode);
  auto addr = socket_address(path);
  if (!addr) return fail(addr.error());

  const std::string lock_path = path + ".lock";
  const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return last_os_error();
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(lock_fd);
    // Held by the running daemon: say what it means, not "try again".
    return os_error(err == EWOULDBLOCK ? EADDRINUSE : err);
  }
  const auto give_up = [&](OsError e) -> Result<std::unique_ptr<PipeServer>> {
    ::close(lock_fd);
    return fail(std::move(e));
  };
  // Whoever held the lock before is gone; its socket file is stale.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return give_up(last_os_error());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return give_up(last_os_error());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr.value()), sizeof(sockaddr_un)) != 0 ||
      ::chmod(path.c_str(), mode == RunMode::Dev ? 0600 : 0666) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    const OsError e = last_os_error();
    ::close(fd);
    return give_up(e);
  }
  return std::unique_ptr<PipeServer>(new SocketServer(fd, lock_fd));
}

Result<std::unique_ptr<PipeConnection>> connect_pipe(RunMode mode) {
  auto addr = socket_address(pipe_name(mode));
  if (!addr) return fail(addr.error());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return last_os_error();
  auto conn = std::make_unique<SocketConnection>(fd);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr.value()), sizeof(sockaddr_un)) != 0) {
    OsError e = last_os_error();
    // A socket file without a listener is a daemon that is gone.
    if (e.code == ECONNREFUSED) e.not_found = true;
    return fail(std::move(e));
  }
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return last_os_error();
  const uid_t expected = mode == RunMode::Dev ? ::geteuid() : 0;
  if (cred.uid != expected) return os_error(EACCES);
  return std::unique_ptr<PipeConnection>(std::move(conn));
}

}  // namespace marrowind
