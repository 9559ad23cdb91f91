#include "core/state/freed_memory.h"

#include <atomic>

// Any C library header says which C library this is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  // Other system heaps return free pages by themselves.
}

namespace {
std::atomic<quint64> releasesAsked{0};
}  // namespace

quint64 freedMemoryReleasesAsked() {
  return releasesAsked.load();
}

void releaseFreedMemorySoon() {
  ++releasesAsked;
  static std::atomic<bool> running{false};
  if (running.exchange(true)) return;
  QThreadPool::globalInstance()->start([] {
    releaseFreedMemory();
    running = false;
  });
}
