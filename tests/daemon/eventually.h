#pragma once
// Waiting for a state from the daemon's tests, which run without an event
// loop: the state is asked for again and again until it holds or the bound
// passes, a bound that only a broken test reaches.

#include <chrono>
#include <thread>

namespace mwtest {

// Whether `pred` holds within `timeout`, asked every 5 ms.
template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace mwtest
