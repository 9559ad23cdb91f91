/*
 * Wraps the task in a coroutine that owns it; `what` is kept as a pointer and must outlive the
 * task.
 */
#include "run_detached.h"

#include <QDebug>

namespace mw::common {

void runDetached(QCoro::Task<> task, const char* what) {
  [](QCoro::Task<> t, const char* w) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
      qInfo("%s failed", w);
    }
  }(std::move(task), what);
}

}  // namespace mw::common
