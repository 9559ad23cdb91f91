#pragma once
// What a service run tells the service manager and how it answers controls.
// The numbers are the service manager's own; they live here, apart from the
// Win32 calls, so that the decisions are tested on every platform.

#include <cstdint>
#include <functional>
#include <string>

#include "result.h"
#include "service_manager.h"
#include "stop_channel.h"

namespace marrowind::service_protocol {

inline constexpr std::uint32_t kOwnProcess = 0x10;
inline constexpr std::uint32_t kAutoStart = 2;
inline constexpr std::uint32_t kErrorNormal = 1;

inline constexpr std::uint32_t kStopped = 1;
inline constexpr std::uint32_t kStartPending = 2;
inline constexpr std::uint32_t kStopPending = 3;
inline constexpr std::uint32_t kRunning = 4;

inline constexpr std::uint32_t kAcceptStop = 0x1;
inline constexpr std::uint32_t kAcceptShutdown = 0x4;

inline constexpr std::uint32_t kControlStop = 0x1;
inline constexpr std::uint32_t kControlInterrogate = 0x4;
inline constexpr std::uint32_t kControlShutdown = 0x5;
inline constexpr std::uint32_t kControlPreshutdown = 0xF;

inline constexpr std::uint32_t kNoError = 0;
inline constexpr std::uint32_t kCallNotImplemented = 120;
inline constexpr std::uint32_t kServiceSpecificError = 1066;

inline constexpr std::uint32_t kWaitHintMs = 10'000;

// Restart 5 s, 15 s and 60 s after failures; the count resets after a day.
inline constexpr std::uint32_t kRestartDelaysMs[] = {5'000, 15'000, 60'000};
inline constexpr std::uint32_t kFailureResetSeconds = 86'400;

struct StatusReport {
  std::uint32_t state = kStopped;
  std::uint32_t controls_accepted = 0;
  std::uint32_t win32_exit_code = kNoError;
  std::uint32_t service_exit_code = 0;
  std::uint32_t wait_hint_ms = kWaitHintMs;

  friend bool operator==(const StatusReport&, const StatusReport&) = default;
};

// The control handler's answer. Stop, shutdown and preshutdown send one stop
// message and release the sending end; once released, a further one is
// answered the same way without touching the channel.
std::uint32_t handle_control(std::uint32_t control, StopChannel::Sender& sender);

// The service run after the handler is registered: start pending, the
// daemon's start, running, the wait for a stop message, stop pending, the
// daemon's stop, stopped. A failed start is recorded, then reported as
// stopped with a service-specific exit code so that the failure actions
// apply, and returned as "service failed: {}". Failed reports are the
// reporter's to ignore.
Result<void, std::string> run(platform::ServiceRun& service, StopChannel::Receiver& stops,
                              const std::function<void(const StatusReport&)>& report);

}  // namespace marrowind::service_protocol
