#pragma once

// The longest stall of this thread's event loop while something runs: the
// longest gap between beats of a 1 ms timer, less the millisecond a beat is
// due in anyway.

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

class StallProbe {
 public:
  StallProbe() {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(1);
    QObject::connect(&beat_, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
      last_ = now;
    });
  }

  void start() {
    longest_ = 0;
    last_ = Clock::now();
    beat_.start();
  }

  // The longest stall since start(), in milliseconds.
  double stop() {
    beat_.stop();
    return std::max(0.0, longest_ - 1.0);
  }

 private:
  using Clock = std::chrono::steady_clock;
  QTimer beat_;
  double longest_ = 0;
  Clock::time_point last_ = Clock::now();
};
