#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/state/token_store.h"

class SecureKeyValueStore;

// The token in the secure key-value store, under "marrowin.user_token",
// with the server that issued it: the entry's value is the compact JSON
// object {"server": base URL text, "token": token}. A value that is not a
// JSON object is an entry of an older version: the bare token, without a
// server. A JSON object without both strings reads as no entry (and stays
// in the store until the next write). An unusable secure store counts as
// one without a token: the failure is only logged (its type, never the
// token).
class SecureTokenStore : public TokenStore {
 public:
  static constexpr const char* kKey = "marrowin.user_token";

  // Over the platform's secure store as installed at the time of each call.
  SecureTokenStore();
  explicit SecureTokenStore(std::shared_ptr<SecureKeyValueStore> store);
  ~SecureTokenStore() override;

  QCoro::Task<std::optional<SavedToken>> read() override;
  QCoro::Task<> write(std::optional<SavedToken> entry) override;

  // The entry's value as stored, and back; none for an object that is not
  // a whole entry.
  static std::string encode(const SavedToken& entry);
  static std::optional<SavedToken> decode(const std::string& value);

 private:
  std::shared_ptr<SecureKeyValueStore> store() const;

  std::shared_ptr<SecureKeyValueStore> store_;
};
