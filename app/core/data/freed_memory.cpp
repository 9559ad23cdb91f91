#include "core/data/freed_memory.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QTimer>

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
std::atomic<quint64> releasesDone{0};

// What the release waits for, and whether it is wanted or running.
struct Releases {
  QMutex mutex;
  int freeing = 0;
  bool wanted = false;
  bool running = false;
};

Releases& releases() {
  static Releases r;
  return r;
}

// Starts the release when it is wanted and nothing it waits for is left.
// Called with the mutex held.
void startIfDue(Releases& r) {
  if (!r.wanted || r.running || r.freeing > 0) return;
  r.wanted = false;
  r.running = true;
  startOnPool(QThreadPool::globalInstance(), [] {
    releaseFreedMemory();
    ++releasesDone;
    Releases& r = releases();
    const QMutexLocker lock(&r.mutex);
    r.running = false;
    startIfDue(r);
  });
}

// A release wanted: one running covers it; else it starts once nothing it
// waits for is left.
void want() {
  Releases& r = releases();
  const QMutexLocker lock(&r.mutex);
  if (r.running) return;
  r.wanted = true;
  startIfDue(r);
}

}  // namespace

quint64 freedMemoryReleasesAsked() {
  return releasesAsked.load();
}

quint64 freedMemoryReleasesDone() {
  return releasesDone.load();
}

void releaseFreedMemorySoon() {
  const quint64 ask = ++releasesAsked;
  QThread* here = QThread::currentThread();
  if (!QCoreApplication::instance() || !here->eventDispatcher()) {
    want();
    return;
  }
  // Only the last of a run of asks starts one.
  QTimer::singleShot(kFreedMemoryQuietMs, here->eventDispatcher(), [ask] {
    if (releasesAsked.load() == ask) want();
  });
}

namespace freed_memory_detail {

void freeing() {
  Releases& r = releases();
  const QMutexLocker lock(&r.mutex);
  ++r.freeing;
}

void freed() {
  Releases& r = releases();
  const QMutexLocker lock(&r.mutex);
  --r.freeing;
  startIfDue(r);
}

}  // namespace freed_memory_detail
