#pragma once

#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Hands the heap's free pages back to the system. A refresh parses every
// list the server sends and drops the parsed text at once; the allocator
// keeps those pages resident between later allocations otherwise, so the
// app would hold its largest refresh's worth of memory for good.
void releaseFreedMemory();

// releaseFreedMemory on a worker thread: walking a heap that just let go of
// a refresh takes tens of milliseconds, which the UI thread cannot spare. A
// release asked for while one runs is covered by that one.
void releaseFreedMemorySoon();
// How often releaseFreedMemorySoon has been asked for in this process.
quint64 freedMemoryReleasesAsked();

// Frees `value` on a worker thread. A refresh replaces every list at once,
// and freeing the records it replaced (a thousand devices, hundreds of
// notifications) would hold the UI thread for milliseconds. The records are
// read-only and implicitly shared, so letting go of them on another thread
// is safe.
template <typename T>
void freeOffThread(T&& value) {
  using Held = std::decay_t<T>;
  auto held = std::make_shared<Held>(std::forward<T>(value));
  // Whichever thread drops the last copy of `held` finds it emptied.
  QThreadPool::globalInstance()->start([held] { Held gone = std::move(*held); });
}
