/*
 * Exchanges one request line for a reply over a Windows named pipe. exchange fixes a deadline,
 * opens the pipe with a limited number of tries, then passes each write and read through io, which
 * starts an overlapped transfer and waits for its event no longer than the time left. Handles owns
 * the pipe and the event and closes both on any return. One event serves all transfers, so they
 * must run one after another.
 */
#include <windows.h>

#include <cstring>
#include <vector>

#include "pipe_exchange.h"

namespace mw::daemon_pipe {

namespace {

using Clock = std::chrono::steady_clock;

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures: it returns the count of UTF-16 units, with no terminator because
  // the length is passed explicitly. The second fills a string of that size.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

DWORD remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

struct Handles {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  ~Handles() {
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
    if (event != nullptr) CloseHandle(event);
  }
};

// Overlapped I/O, so that the deadline can end a read the daemon never
// answers.
bool io(Handles& h, bool write, char* data, DWORD size, DWORD& done, Clock::time_point deadline) {
  OVERLAPPED ov{};
  ov.hEvent = h.event;
  // The event is manual-reset and stays signalled after a finished transfer; left so, the wait
  // below could end before this one is done.
  ResetEvent(h.event);
  const BOOL ok = write ? WriteFile(h.pipe, data, size, nullptr, &ov)
                        : ReadFile(h.pipe, data, size, nullptr, &ov);
  // ERROR_IO_PENDING is the normal answer for a transfer that has started but not finished.
  if (!ok && GetLastError() != ERROR_IO_PENDING) return false;
  if (WaitForSingleObject(h.event, remainingMs(deadline)) != WAIT_OBJECT_0) {
    CancelIo(h.pipe);
    // CancelIo only asks for the end. Until the transfer has really stopped the system may still
    // write to ov and data, so this waits (TRUE) before they go out of scope.
    GetOverlappedResult(h.pipe, &ov, &done, TRUE);
    return false;
  }
  return GetOverlappedResult(h.pipe, &ov, &done, FALSE) != 0;
}

}  // namespace

std::string servicePipeName() {
  return "\\\\.\\pipe\\ProtectedPrefix\\Administrators\\Marrowin\\marrowind";
}

std::optional<std::string> exchange(const std::string& pipeName, const std::string& requestLine,
                                    const ExchangeLimits& limits) {
  const auto deadline = Clock::now() + limits.deadline;
  const std::wstring name = widen(pipeName);
  Handles h;
  for (int attempt = 1;; ++attempt) {
    // Identification only: the daemon may learn who calls, never act as us.
    h.pipe = CreateFileW(name.c_str(), GENERIC_READ | FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                         nullptr);
    if (h.pipe != INVALID_HANDLE_VALUE) break;
    if (attempt >= limits.tries) return std::nullopt;
    const auto wait =
        std::min<DWORD>(static_cast<DWORD>(limits.busyWait.count()), remainingMs(deadline));
    // Fails at once when no pipe of that name exists, so an absent daemon does not use up the
    // tries. Success reserves nothing: another client may take the free instance first, hence the
    // loop back to CreateFileW.
    if (!WaitNamedPipeW(name.c_str(), wait)) return std::nullopt;
  }
  h.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (h.event == nullptr) return std::nullopt;

  std::string line = requestLine + "\n";
  std::size_t written = 0;
  while (written < line.size()) {
    DWORD n = 0;
    if (!io(h, true, line.data() + written, static_cast<DWORD>(line.size() - written), n,
            deadline) ||
        n == 0)
      return std::nullopt;
    // A write may take only part of the line; the next pass sends the rest from this offset.
    written += n;
  }

  std::string reply;
  std::vector<char> chunk(kChunk);
  while (reply.size() < kReplyCap) {
    DWORD n = 0;
    if (!io(h, false, chunk.data(), static_cast<DWORD>(chunk.size()), n, deadline)) {
      // A broken pipe after the reply is the daemon closing: keep what came.
      if (Clock::now() >= deadline) return std::nullopt;
      // With time still left, the failure is taken as the end of the reply, which may be empty.
      break;
    }
    if (n == 0) break;
    reply.append(chunk.data(), n);
    if (std::memchr(chunk.data(), '\n', n) != nullptr) break;
  }
  return reply;
}

}  // namespace mw::daemon_pipe
