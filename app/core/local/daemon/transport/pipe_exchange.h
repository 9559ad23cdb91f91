#pragma once
// One request and one reply over the daemon's local API pipe, with plain
// blocking calls (no Qt), so that the Windows build compiles it too.
// Windows: a named pipe opened for reading and writing data with
// identification-level impersonation only. POSIX: a Unix socket whose peer
// must be root for the service socket and this user for any other.

#include <chrono>
#include <optional>
#include <string>

namespace mw::daemon_pipe {

struct ExchangeLimits {
  // The whole exchange, from the first open to the last byte read.
  std::chrono::milliseconds deadline{std::chrono::seconds(15)};
  int tries = 3;
  // After a busy pipe, wait this long for a free instance.
  std::chrono::milliseconds busyWait{2000};
};

inline constexpr std::size_t kReplyCap = 1048576;
inline constexpr std::size_t kChunk = 4096;

// The raw reply bytes, up to and including the first line feed (and
// whatever came with it in the same chunk); none when no daemon answered:
// no pipe, every open refused, a broken write, a failed read before any
// byte, an unchecked peer or the deadline.
std::optional<std::string> exchange(const std::string& pipeName, const std::string& requestLine,
                                    const ExchangeLimits& limits);

// The service pipe of this platform.
std::string servicePipeName();

}  // namespace mw::daemon_pipe
