#pragma once

// Work handed to Qt's thread pool, and its result handed back, pass through
// locks inside Qt, which ThreadSanitizer cannot see (Qt is not built with
// it). These calls tell it what they order. Elsewhere they compile to
// nothing.

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <utility>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MW_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define MW_THREAD_SANITIZER 1
#endif

#if defined(MW_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
// In the runtime, not in its header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// All this thread did before handOver(token) happens before what another
// thread does after takeOver(token) on the same token.
inline void handOver([[maybe_unused]] const void* token) {
#if defined(MW_THREAD_SANITIZER)
  __tsan_release(const_cast<void*>(token));
#endif
}

inline void takeOver([[maybe_unused]] const void* token) {
#if defined(MW_THREAD_SANITIZER)
  __tsan_acquire(const_cast<void*>(token));
#endif
}

namespace thread_handover_detail {
// The pool's one queue lock orders every task given to it: one token stands
// for it.
inline const char poolQueue = 0;
// So does the lock of the event queues, for what is posted to a thread.
inline const char eventQueue = 0;
}  // namespace thread_handover_detail

// `task` as a pool's task: it runs after all this thread did before the
// pool was given it. Make it before handing it over, so that its captures
// are among what came before.
inline std::function<void()> poolTask(std::function<void()> task) {
  return [task = std::move(task)] {
    takeOver(&thread_handover_detail::poolQueue);
    task();
  };
}

// Starts `task` on `pool`; tryStartOnPool() only when a thread is free.
inline void startOnPool(QThreadPool* pool, std::function<void()> task) {
  std::function<void()> run = poolTask(std::move(task));
  handOver(&thread_handover_detail::poolQueue);
  pool->start(std::move(run));
}

inline bool tryStartOnPool(QThreadPool* pool, std::function<void()> task) {
  std::function<void()> run = poolTask(std::move(task));
  handOver(&thread_handover_detail::poolQueue);
  return pool->tryStart(std::move(run));
}

// Runs `task` on `context`'s thread, in its event loop, after all this
// thread did before.
inline void postTo(QObject* context, std::function<void()> task) {
  handOver(&thread_handover_detail::eventQueue);
  // Qt builds the call it queues from `task` after the hand-over, and that
  // call is what the other thread reads: what this thread writes into it
  // is ordered by the queue's lock, which TSan cannot see, so it is not
  // recorded.
#if defined(MW_THREAD_SANITIZER)
  __tsan_ignore_thread_begin();
#endif
  QMetaObject::invokeMethod(
      context,
      [task = std::move(task)] {
        takeOver(&thread_handover_detail::eventQueue);
        task();
      },
      Qt::QueuedConnection);
#if defined(MW_THREAD_SANITIZER)
  __tsan_ignore_thread_end();
#endif
}
