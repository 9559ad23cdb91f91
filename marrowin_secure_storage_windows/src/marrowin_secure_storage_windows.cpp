#include "marrowin_secure_storage_windows/marrowin_secure_storage_windows.h"

#include "base64.h"
#include "dpapi.h"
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

Dpapi& MarrowinSecureStorageWindows::dpapi() {
  if (!dpapi_) dpapi_ = std::make_unique<Dpapi>(entropy_);
  return *dpapi_;
}

std::optional<std::string> MarrowinSecureStorageWindows::read(const std::string& key) {
  const StoreMap map = loadStoreFile(file_);
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  std::optional<std::string> blob = base64Decode(it->get_ref<const std::string&>());
  if (!blob) return std::nullopt;
  std::string plain;
  try {
    plain = dpapi().unprotect(*blob);
  } catch (const SecureStorageError&) {
    return std::nullopt;  // another user's or another key's value: the member stays
  }
  if (!isUtf8(plain)) return std::nullopt;
  return plain;
}

void MarrowinSecureStorageWindows::write(const std::string& key, const std::string& value) {
  StoreMap map = loadStoreFile(file_);
  map[key] = base64Encode(dpapi().protect(value));
  saveStoreFile(file_, map);
}

void MarrowinSecureStorageWindows::remove(const std::string& key) {
  StoreMap map = loadStoreFile(file_);
  if (map.erase(key) == 0) return;
  saveStoreFile(file_, map);
}
