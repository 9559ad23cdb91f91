#pragma once

#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

#include "core/models/thread_handover.h"

// Hands the heap's free pages back to the system. A refresh parses every
// list the server sends and drops the parsed text at once; the allocator
// keeps those pages resident between later allocations otherwise, so the
// app would hold its largest refresh's worth of memory for good.
void releaseFreedMemory();

// releaseFreedMemory on a worker thread: walking a heap that just let go of
// a refresh takes tens of milliseconds, which the UI thread cannot spare.
// The walk holds each heap's lock while it goes, so a UI thread that
// allocates meanwhile (applying and drawing what a refresh brought) waits
// for it: the release starts once no other has been asked for in
// kFreedMemoryQuietMs, on the event loop of the thread that asked (at once
// where there is none). It runs once the values given to freeOffThread
// before it are freed, so what they held is handed back too. A release
// asked for while one runs is covered by that one.
void releaseFreedMemorySoon();
inline constexpr int kFreedMemoryQuietMs = 500;
// How often releaseFreedMemorySoon has been asked for in this process, and
// how many releases have ended.
quint64 freedMemoryReleasesAsked();
quint64 freedMemoryReleasesDone();

namespace freed_memory_detail {
// A value to free has been handed to the pool, and has been freed.
void freeing();
void freed();
}  // namespace freed_memory_detail

// Frees `value` on a worker thread. A refresh replaces every list at once,
// and freeing the records it replaced (a thousand devices, hundreds of
// notifications) or the parsed answer they were read from would hold the
// thread that had them for milliseconds. The value must be safe to let go
// of on another thread: records are read-only and implicitly shared, and a
// parsed answer no longer read belongs to nobody.
template <typename T>
void freeOffThread(T&& value) {
  using Held = std::decay_t<T>;
  auto held = std::make_shared<Held>(std::forward<T>(value));
  freed_memory_detail::freeing();
  // Whichever thread drops the last copy of `held` finds it emptied.
  startOnPool(QThreadPool::globalInstance(), [held] {
    { Held gone = std::move(*held); }
    freed_memory_detail::freed();
  });
}
