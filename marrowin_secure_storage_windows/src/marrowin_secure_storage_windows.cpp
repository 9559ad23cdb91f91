/*
 * Ties the parts of the store together: a value is protected, turned into base64 and kept as one
 * string member of a JSON file. Each operation loads the file anew, and a change writes the whole
 * map back, so no contents are cached between calls. registerWith() installs an instance with the
 * default options as the platform store.
 */
#include "marrowin_secure_storage_windows/marrowin_secure_storage_windows.h"

#include "base64.h"
#include "data_protector.h"
#include "marrowin_secure_storage_windows/secure_storage_error.h"
#include "marrowin_secure_storage_windows/store_location.h"
#include "store_file.h"

MarrowinSecureStorageWindows::Options MarrowinSecureStorageWindows::defaultOptions() {
  return Options{kDefaultEntropy, {}};
}

MarrowinSecureStorageWindows::MarrowinSecureStorageWindows()
    : MarrowinSecureStorageWindows(defaultOptions()) {}

MarrowinSecureStorageWindows::MarrowinSecureStorageWindows(Options options)
    : entropy_(std::move(options.entropy)),
      file_(options.file.empty() ? defaultSecureStoragePath() : std::move(options.file)) {}

MarrowinSecureStorageWindows::~MarrowinSecureStorageWindows() = default;

void MarrowinSecureStorageWindows::registerWith() {
  SecureKeyValueStore::setPlatformInstance(std::make_shared<MarrowinSecureStorageWindows>());
}

// Created on first use, so looking up an absent key or removing one needs no protector.
DataProtector& MarrowinSecureStorageWindows::protector() {
  if (!protector_) protector_ = std::make_unique<DataProtector>(entropy_);
  return *protector_;
}

std::optional<std::string> MarrowinSecureStorageWindows::read(const std::string& key) {
  const StoreMap map = loadStoreFile(file_);
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  // get_ref() relies on loadStoreFile() having kept only string members.
  std::optional<std::string> blob = base64Decode(it->get_ref<const std::string&>());
  if (!blob) return std::nullopt;
  std::string plain;
  try {
    plain = protector().unprotect(*blob);
  } catch (const SecureStorageError&) {
    return std::nullopt;  // another user's or another key's value: the member stays
  }
  if (!isUtf8(plain)) return std::nullopt;
  return plain;
}

void MarrowinSecureStorageWindows::write(const std::string& key, const std::string& value) {
  StoreMap map = loadStoreFile(file_);
  // Protection happens before the save, so if it throws, the file is unchanged. Other members are
  // written back as they were, even ones this user cannot decrypt.
  map[key] = base64Encode(protector().protect(value));
  saveStoreFile(file_, map);
}

void MarrowinSecureStorageWindows::remove(const std::string& key) {
  StoreMap map = loadStoreFile(file_);
  // An absent key leaves the file untouched.
  if (map.erase(key) == 0) return;
  saveStoreFile(file_, map);
}
