// The service run under systemd: READY and STOPPING go to NOTIFY_SOCKET,
// SIGTERM is the stop request.

#include <fmt/format.h>
#include <signal.h>
#include <systemd/sd-daemon.h>

#include <cstdlib>
#include <string>

#include "service_manager.h"

namespace marrowind::platform {

namespace {

// Failures are ignored, as the service manager's status reports are.
void notify(const std::string& message) {
  (void)::sd_notify(0, message.c_str());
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
    notify(fmt::format("STATUS=service failed: {}", started.error()));
    run.record_failure(started.error());
    // A non-zero exit, so that the unit's restart rule applies.
    return fail(fmt::format("service failed: {}", started.error()));
  }
  notify("READY=1");

  int received = 0;
  while (sigwait(&stop_signals, &received) != 0) {
  }
  notify("STOPPING=1");
  run.stop_daemon();
  return {};
}

}  // namespace marrowind::platform
