#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// What the benchmarks that run an event loop time with and wait on.
namespace mwbench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty()      ? 0
         : v.size() % 2 ? v[v.size() / 2]
                        : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs the event loop until `done` holds or `limitMs` passes.
inline bool spinUntil(const std::function<bool()>& done, int limitMs = 60000) {
  const auto start = Clock::now();
  while (!done()) {
    if (msSince(start) > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

inline void spinFor(int ms) {
  const auto start = Clock::now();
  while (msSince(start) < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace mwbench
