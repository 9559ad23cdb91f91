#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include "core/models/thread_handover.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Work that a view hands to the thread pool and takes back on its own
// thread, the latest of it only: one job runs at a time; asking again while
// it runs makes the next job start, from the view's state then, once it has
// landed; a result that is no longer the latest is dropped, and so is every
// result once the view is gone or has stopped asking (`drop`).
//
// `start` is called on the view's thread whenever a job may start and gives
// the job for the view's state now, or none when there is nothing to run;
// `changed`, whenever `running` may have changed.
template <typename Result>
class LatestOnWorker {
 public:
  using Job = std::function<Result()>;

  LatestOnWorker(
      QObject* view, std::function<std::optional<Job>()> start, std::function<void(Result)> land,
      std::function<void()> changed = [] {})
      : view_(view),
        start_(std::move(start)),
        land_(std::move(land)),
        changed_(std::move(changed)) {}

  // A newer state to work from: started now, or after the turn of the event
  // loop when `deferred` (so that several changes in one turn start one job),
  // or once the job under way lands.
  void want(bool deferred = false) {
    ++wanted_;
    wanting_ = true;
    if (!busy_) {
      busy_ = true;
      if (deferred)
        QMetaObject::invokeMethod(
            view_, [this] { run(); }, Qt::QueuedConnection);
      else
        run();
    }
    changed_();
  }

  // Stops wanting: what is under way lands unseen.
  void drop() {
    wanting_ = false;
    changed_();
  }

  // A job is under way (or about to start) for a state still wanted.
  bool running() const { return busy_ && wanting_; }

 private:
  void run() {
    if (!wanting_) {
      busy_ = false;
      return;
    }
    std::optional<Job> job = start_();
    if (!job) {
      busy_ = false;
      changed_();
      return;
    }
    startOnPool(QThreadPool::globalInstance(), [job = std::move(*job), generation = wanted_,
                                                view = QPointer<QObject>(view_), self = this] {
      // Handed to the application object, which outlives every view; the
      // view may be gone by the time it lands. The worker keeps no share of
      // the result, so it is only ever freed on the view's thread.
      postTo(qApp, [view, self, generation, result = std::make_shared<Result>(job())] {
        if (view) self->landed(generation, std::move(*result));
      });
    });
  }

  void landed(quint64 generation, Result result) {
    busy_ = false;
    if (!wanting_) return;
    if (generation != wanted_) {
      busy_ = true;
      run();
      return;
    }
    wanting_ = false;
    land_(std::move(result));
    changed_();
  }

  QObject* view_;
  std::function<std::optional<Job>()> start_;
  std::function<void(Result)> land_;
  std::function<void()> changed_;
  quint64 wanted_ = 0;
  bool busy_ = false;
  bool wanting_ = false;
};
