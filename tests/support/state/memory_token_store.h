#pragma once

#include "core/state/token_store.h"

// A token store in memory that counts its writes.
class MemoryTokenStore : public TokenStore {
 public:
  explicit MemoryTokenStore(std::optional<SavedToken> initial = std::nullopt)
      : token(std::move(initial)) {}

  // A copy: QCoro's co_return moves from a non-const lvalue.
  QCoro::Task<std::optional<SavedToken>> read() override {
    co_return std::optional<SavedToken>(token);
  }
  QCoro::Task<> write(std::optional<SavedToken> value) override {
    token = std::move(value);
    ++writes;
    co_return;
  }

  std::optional<SavedToken> token;
  int writes = 0;
};
