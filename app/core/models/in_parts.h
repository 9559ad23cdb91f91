#pragma once

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include "core/models/thread_handover.h"

// Runs `work(part)` for every part in [0, parts) and returns once all have
// run: part 0 on this thread, each other one on a thread of the global pool
// that is free at once, or else here as well. A pool busy elsewhere (or a
// call from one of its own threads) so costs no more than doing the work
// alone, and never waits for a thread. `work` runs on several threads at
// once: it must be safe there, and it must not throw.
template <typename Work>
void runInParts(qsizetype parts, const Work& work) {
  QSemaphore done;
  int started = 0;
  for (qsizetype part = 1; part < parts; ++part) {
    if (tryStartOnPool(QThreadPool::globalInstance(), [&work, &done, part] {
          work(part);
          handOver(&done);
          done.release();
        }))
      ++started;
    else
      work(part);
  }
  if (parts > 0) work(qsizetype(0));
  done.acquire(started);
  takeOver(&done);
}
