#pragma once

#include "marrowin_secure_storage_windows/secure_key_value_store.h"
#include "marrowin_secure_storage_windows/secure_storage_error.h"

// A secure store whose every operation fails, like an unusable data-protection
// API or an unreadable file.
class FailingSecureStore : public SecureKeyValueStore {
 public:
  std::optional<std::string> read(const std::string&) override { fail(); }
  void write(const std::string&, const std::string&) override { fail(); }
  void remove(const std::string&) override { fail(); }

  int calls = 0;

 private:
  [[noreturn]] void fail() {
    ++calls;
    throw SecureStorageError("CryptUnprotectData failed");
  }
};
