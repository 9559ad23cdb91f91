#pragma once

#include <memory>

#include "core/state/token_store.h"

class SecureKeyValueStore;

// The token in the secure key-value store, under "marrowin.user_token". An
// unusable secure store counts as one without a token: the failure is only
// logged (its type, never the token).
class SecureTokenStore : public TokenStore {
 public:
  static constexpr const char* kKey = "marrowin.user_token";

  // Over the platform's secure store as installed at the time of each call.
  SecureTokenStore();
  explicit SecureTokenStore(std::shared_ptr<SecureKeyValueStore> store);
  ~SecureTokenStore() override;

  QCoro::Task<std::optional<QString>> read() override;
  QCoro::Task<> write(std::optional<QString> token) override;

 private:
  std::shared_ptr<SecureKeyValueStore> store() const;

  std::shared_ptr<SecureKeyValueStore> store_;
};
