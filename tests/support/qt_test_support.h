#pragma once

// Running QCoro tasks to completion from a plain test body.

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace mwtest {

// Runs the event loop until `task` ends and returns its result or rethrows
// its exception. Gives up after `limit` so a broken test cannot hang.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  using Slot = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;
  Slot result{};
  std::exception_ptr error;
  bool done = false;
  QEventLoop loop;
  auto runner = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>)
        co_await task;
      else
        result = co_await task;
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  auto running = runner();
  if (!done) {
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!done) throw std::runtime_error("task did not finish in time");
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace mwtest
