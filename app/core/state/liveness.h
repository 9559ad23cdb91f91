#pragma once

#include <memory>

// Tells a coroutine resumed after a `co_await` whether the object that started
// it still exists. The owner keeps a Liveness member (declared last, or ended
// first in its destructor); each coroutine copies a token before it suspends.
class Liveness {
 public:
  class Token {
   public:
    Token() = default;
    bool alive() const { return !flag_.expired(); }
    explicit operator bool() const { return alive(); }

   private:
    friend class Liveness;
    explicit Token(std::weak_ptr<bool> flag) : flag_(std::move(flag)) {}
    std::weak_ptr<bool> flag_;
  };

  Liveness() = default;
  Liveness(const Liveness&) = delete;
  Liveness& operator=(const Liveness&) = delete;
  ~Liveness() { end(); }

  Token token() const { return Token(flag_); }
  // Every token reads dead from here on; the destructor calls it too.
  void end() { flag_.reset(); }

 private:
  std::shared_ptr<bool> flag_ = std::make_shared<bool>(true);
};
