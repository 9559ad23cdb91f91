/*
 * Loads the JSON store file into a map of strings and saves it back whole. Loading is lenient
 * about contents but passes read errors on, while saving throws on any failure.
 */
#include "store_file.h"

#include "atomic_file.h"
#include "marrowin_secure_storage_windows/secure_storage_error.h"

StoreMap loadStoreFile(const std::filesystem::path& path) {
  StoreMap map = StoreMap::object();
  std::optional<std::string> text = readWholeFile(path);
  if (!text) return map;
  // The parser rejects invalid UTF-8 as well as invalid JSON.
  StoreMap parsed = StoreMap::parse(*text, nullptr, /*allow_exceptions=*/false);
  // Text that failed to parse gives a discarded value, which is not an object either, so both
  // cases end here.
  if (!parsed.is_object()) return map;
  for (auto& [key, value] : parsed.items()) {
    if (value.is_string()) map[key] = std::move(value);
  }
  return map;
}

void saveStoreFile(const std::filesystem::path& path, const StoreMap& map) {
  std::string text;
  try {
    // Serialising comes before any file work, so a key that is not UTF-8 leaves the stored file as
    // it was.
    text = map.dump();
  } catch (const nlohmann::json::exception&) {
    throw SecureStorageError("a secure storage key is not valid UTF-8");
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    throw SecureStorageError("cannot create " + path.parent_path().string() + ": " + ec.message());
  }
  replaceFileAtomically(path, text);
}

bool isUtf8(const std::string& text) {
  try {
    (void)StoreMap(text).dump();  // the serializer validates UTF-8 strictly
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}
