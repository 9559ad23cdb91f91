#pragma once

#include "core/state/token_store.h"

// A token store in memory that counts its writes.
class MemoryTokenStore : public TokenStore {
 public:
  explicit MemoryTokenStore(std::optional<QString> initial = std::nullopt)
      : token(std::move(initial)) {}

  // A copy: QCoro's co_return moves from a non-const lvalue.
  QCoro::Task<std::optional<QString>> read() override { co_return std::optional<QString>(token); }
  QCoro::Task<> write(std::optional<QString> value) override {
    token = std::move(value);
    ++writes;
    co_return;
  }

  std::optional<QString> token;
  int writes = 0;
};
