// The service run under systemd: READY and STOPPING go to NOTIFY_SOCKET,
// SIGTERM is the stop request.

#include <fmt/format.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "service_manager.h"

namespace marrowind::platform {

namespace {

// Failures are ignored, as the service manager's status reports are.
void notify(const char* socket_path, std::string_view message) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::size_t len = std::strlen(socket_path);
  if (len == 0 || len >= sizeof addr.sun_path) return;
  std::memcpy(addr.sun_path, socket_path, len);
  if (addr.sun_path[0] == '@') addr.sun_path[0] = '\0';  // abstract namespace
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + len);
  (void)::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&addr), size);
  ::close(fd);
}

}  // namespace

Result<void, std::string> run_service_dispatcher(ServiceRun& run) {
  const char* socket_path = std::getenv("NOTIFY_SOCKET");
  if (socket_path == nullptr || *socket_path == '\0')
    return fail(fmt::format("not started by the service manager: {}", kServiceManagerError));

  // Blocked before the daemon's threads start, so that they inherit the
  // mask and only the wait below takes the stop signals.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  if (auto started = run.start_daemon(); !started) {
    notify(socket_path, fmt::format("STATUS=service failed: {}", started.error()));
    run.record_failure(started.error());
    // A non-zero exit, so that the unit's restart rule applies.
    return fail(fmt::format("service failed: {}", started.error()));
  }
  notify(socket_path, "READY=1");

  int received = 0;
  while (sigwait(&stop_signals, &received) != 0) {
  }
  notify(socket_path, "STOPPING=1");
  run.stop_daemon();
  return {};
}

}  // namespace marrowind::platform
