/*
 * Sends one request line to the daemon's Unix socket and returns the bytes that answer it.
 * exchange turns its limits into one fixed deadline, and connecting, sending and reading all draw
 * on it, so a slow step shortens the later ones. The socket is non-blocking: waitFor does the
 * waiting through poll, and Fd closes the descriptor on whichever path leaves the function. The
 * peer check sits between connect and the first send, and must stay there.
 */
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "pipe_exchange.h"

namespace mw::daemon_pipe {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kServiceSocket = "/run/marrowin/marrowind.sock";

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Never negative, because poll takes a negative timeout as "wait forever". The cast truncates,
  // so 0.9 ms left becomes 0 and poll only looks without waiting.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, remainingMs(deadline));
    // poll also returns above zero for a hang-up or socket error, so true means only that the next
    // send or recv will not wait; that call reports the failure.
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The service socket must be served by root; anything else (the dev
// socket) by this user. No request leaves before the peer is checked.
bool peerIsTrusted(int fd, const std::string& path) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  const uid_t expected = path == kServiceSocket ? 0 : ::geteuid();
  return cred.uid == expected;
}

}  // namespace

std::string servicePipeName() {
  return kServiceSocket;
}

std::optional<std::string> exchange(const std::string& pipeName, const std::string& requestLine,
                                    const ExchangeLimits& limits) {
  const auto deadline = Clock::now() + limits.deadline;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The strict limit keeps at least one zero byte of addr after the name as its terminator.
  if (pipeName.empty() || pipeName.size() >= sizeof addr.sun_path) return std::nullopt;
  std::memcpy(addr.sun_path, pipeName.data(), pipeName.size());

  Fd sock;
  for (int attempt = 1;; ++attempt) {
    sock.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (sock.fd < 0) return std::nullopt;
    if (::connect(sock.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) break;
    // Saved first, since close may overwrite errno.
    const int e = errno;
    ::close(sock.fd);
    // Keeps ~Fd from closing the same number a second time.
    sock.fd = -1;
    // A full backlog is the busy pipe; anything else means no daemon.
    if (e != EAGAIN || attempt >= limits.tries || Clock::now() >= deadline) return std::nullopt;
    const auto pause = std::min<Clock::duration>(limits.busyWait, deadline - Clock::now());
    std::this_thread::sleep_for(pause);
  }
  if (!peerIsTrusted(sock.fd, pipeName)) return std::nullopt;

  const std::string line = requestLine + "\n";
  std::size_t written = 0;
  while (written < line.size()) {
    if (!waitFor(sock.fd, POLLOUT, deadline)) return std::nullopt;
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = ::send(sock.fd, line.data() + written, line.size() - written, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return std::nullopt;
    written += static_cast<std::size_t>(n);
  }

  std::string reply;
  char chunk[kChunk];
  while (reply.size() < kReplyCap) {
    if (!waitFor(sock.fd, POLLIN, deadline)) return std::nullopt;
    const ssize_t n = ::recv(sock.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A close or read error keeps what has arrived, so the result can be an empty string, which
    // differs from nullopt.
    if (n <= 0) break;
    reply.append(chunk, static_cast<std::size_t>(n));
    if (std::memchr(chunk, '\n', static_cast<std::size_t>(n)) != nullptr) break;
  }
  return reply;
}

}  // namespace mw::daemon_pipe
