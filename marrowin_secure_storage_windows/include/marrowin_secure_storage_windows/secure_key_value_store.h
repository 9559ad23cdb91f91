#pragma once

#include <memory>
#include <optional>
#include <string>

// The secure key-value store the app keeps its bearer token in. Failures
// are thrown (SecureStorageError); callers decide how to degrade.
class SecureKeyValueStore {
 public:
  virtual ~SecureKeyValueStore() = default;

  // None when the key is absent or its value cannot be recovered.
  virtual std::optional<std::string> read(const std::string& key) = 0;
  virtual void write(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;

  // The implementation installed for this platform at start-up; null until
  // one is installed.
  static std::shared_ptr<SecureKeyValueStore> platformInstance();
  static void setPlatformInstance(std::shared_ptr<SecureKeyValueStore> store);
};
