/*
 * Turns the service manager's controls into stop messages and takes one service run from start
 * pending to stopped. The two functions meet only in the stop channel: handle_control sends from
 * the handler's side, while run blocks on the receiving end between its running and stop pending
 * reports.
 */
#include "service_protocol.h"

#include <fmt/format.h>

namespace marrowind::service_protocol {

std::uint32_t handle_control(std::uint32_t control, StopChannel::Sender& sender) {
  switch (control) {
    case kControlInterrogate:
      return kNoError;
    case kControlStop:
    case kControlShutdown:
    case kControlPreshutdown:
      // The handler never blocks: sending only enqueues.
      sender.send();
      // Releasing after the send loses nothing, since the receiver takes queued messages before it
      // looks at whether the sender is gone.
      sender.release();
      return kNoError;
    default:
      return kCallNotImplemented;
  }
}

Result<void, std::string> run(platform::ServiceRun& service, StopChannel::Receiver& stops,
                              const std::function<void(const StatusReport&)>& report) {
  report(StatusReport{.state = kStartPending});
  if (auto started = service.start_daemon(); !started) {
    // Recorded first: once stopped is reported the process may end.
    service.record_failure(started.error());
    report(StatusReport{
        .state = kStopped, .win32_exit_code = kServiceSpecificError, .service_exit_code = 1});
    return fail(fmt::format("service failed: {}", started.error()));
  }
  // The first report that accepts controls; start pending leaves controls_accepted at 0.
  report(StatusReport{.state = kRunning, .controls_accepted = kAcceptStop | kAcceptShutdown});
  (void)stops.wait();
  report(StatusReport{.state = kStopPending});
  service.stop_daemon();
  report(StatusReport{.state = kStopped});
  return {};
}

}  // namespace marrowind::service_protocol
