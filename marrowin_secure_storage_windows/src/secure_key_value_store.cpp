/*
 * Keeps the process-wide store pointer in a function-local static, which starts out null and is
 * constructed on first use, whichever of the two accessors comes first.
 */
#include "marrowin_secure_storage_windows/secure_key_value_store.h"

namespace {
std::shared_ptr<SecureKeyValueStore>& slot() {
  static std::shared_ptr<SecureKeyValueStore> instance;
  return instance;
}
}  // namespace

std::shared_ptr<SecureKeyValueStore> SecureKeyValueStore::platformInstance() {
  return slot();
}

void SecureKeyValueStore::setPlatformInstance(std::shared_ptr<SecureKeyValueStore> store) {
  slot() = std::move(store);
}
