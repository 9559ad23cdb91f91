#include "widgets/stepped_clock.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The one timer every ticking clock steps from (clocks are items, so they
// all live on the GUI thread). It runs only while some clock ticks, so a
// still app wakes nothing.
class StepDriver {
 public:
  static StepDriver& instance() {
    static auto* driver = new StepDriver;  // lives as long as the process
    return *driver;
  }

  qint64 nowMs() const { return since_.elapsed(); }

  void join(SteppedClock* clock) {
    clocks_.push_back(clock);
    if (!timer_.isActive()) timer_.start();
  }

  void leave(SteppedClock* clock) {
    std::erase(clocks_, clock);
    if (clocks_.empty()) timer_.stop();
  }

 private:
  StepDriver() {
    since_.start();
    timer_.setInterval(SteppedClock::kStepMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = nowMs();
      // A step may stop a clock, which then leaves the list.
      const std::vector<SteppedClock*> due = clocks_;
      for (SteppedClock* clock : due)
        if (std::find(clocks_.begin(), clocks_.end(), clock) != clocks_.end()) clock->step(now);
    });
  }

  QElapsedTimer since_;
  QTimer timer_;
  std::vector<SteppedClock*> clocks_;
};

}  // namespace

SteppedClock::SteppedClock(QQuickItem* parent) : QQuickItem(parent) {}

SteppedClock::~SteppedClock() {
  if (ticking_) StepDriver::instance().leave(this);
}

void SteppedClock::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  Q_EMIT runningChanged();
  reconsider();
}

void SteppedClock::setPeriod(int ms) {
  ms = std::max(1, ms);
  if (period_ == ms) return;
  period_ = ms;
  time_ = std::fmod(time_, period_);
  Q_EMIT periodChanged();
  Q_EMIT timeChanged();
}

void SteppedClock::setInterval(int ms) {
  ms = std::max(1, (ms + kStepMs / 2) / kStepMs) * kStepMs;
  if (interval_ == ms) return;
  interval_ = ms;
  Q_EMIT intervalChanged();
}

void SteppedClock::setEasing(int type) {
  if (easing_ == type) return;
  easing_ = type;
  Q_EMIT easingChanged();
  Q_EMIT timeChanged();
}

double SteppedClock::waveAt(double ms, int period, int easing) {
  const double half = std::max(1, period) / 2.0;
  const double phase = std::fmod(std::max(0.0, ms), 2 * half) / half;
  const double x = phase <= 1 ? phase : 2 - phase;
  return QEasingCurve(static_cast<QEasingCurve::Type>(easing)).valueForProgress(x);
}

void SteppedClock::step(qint64 nowMs) {
  pendingMs_ += nowMs - lastMs_;
  lastMs_ = nowMs;
  // The shared timer's steps drift a little; half a step of slack keeps a
  // slower clock on every n-th of them.
  if (pendingMs_ <= 0 || pendingMs_ < interval_ - kStepMs / 2) return;
  time_ = std::fmod(time_ + static_cast<double>(pendingMs_), period_);
  pendingMs_ = 0;
  Q_EMIT timeChanged();
}

void SteppedClock::componentComplete() {
  QQuickItem::componentComplete();
  reconsider();
}

void SteppedClock::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange) watch(value.window);
  if (change == ItemSceneChange || change == ItemVisibleHasChanged) reconsider();
}

void SteppedClock::watch(QQuickWindow* window) {
  QObject::disconnect(windowVisibility_);
  window_ = window;
  if (window)
    windowVisibility_ =
        connect(window, &QWindow::visibilityChanged, this, [this] { reconsider(); });
}

void SteppedClock::reconsider() {
  const bool seen = isVisible() && window_ && window_->visibility() != QWindow::Hidden &&
                    window_->visibility() != QWindow::Minimized;
  const bool ticking = running_ && seen && isComponentComplete();
  if (ticking == ticking_) return;
  ticking_ = ticking;
  StepDriver& driver = StepDriver::instance();
  if (ticking) {
    lastMs_ = driver.nowMs();
    pendingMs_ = 0;
    driver.join(this);
  } else {
    driver.leave(this);
  }
  Q_EMIT tickingChanged();
}
