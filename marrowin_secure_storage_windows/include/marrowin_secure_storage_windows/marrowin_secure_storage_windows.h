#pragma once

#include "marrowin_secure_storage_windows/secure_key_value_store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class DataProtector;

// Keeps values in one JSON file, each protected for the current user
// (DPAPI on Windows; AEAD under a per-user key file elsewhere). Nothing is
// cached: every call loads the file afresh and saves the whole map back.
class MarrowinSecureStorageWindows : public SecureKeyValueStore {
 public:
  // Bound into every protected value: a value protected with other entropy
  // cannot be read back, so every build that must read the file keeps it.
  static constexpr const char* kDefaultEntropy = "marrowin.secure-storage.v1";

  struct Options {
    std::string entropy;
    std::filesystem::path file;  // empty: defaultSecureStoragePath()
  };
  static Options defaultOptions();

  MarrowinSecureStorageWindows();
  explicit MarrowinSecureStorageWindows(Options options);
  ~MarrowinSecureStorageWindows() override;

  // Installs a default instance as the platform's secure store.
  static void registerWith();

  std::optional<std::string> read(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  DataProtector& protector();

  std::string entropy_;
  std::filesystem::path file_;
  std::unique_ptr<DataProtector> protector_;
};
