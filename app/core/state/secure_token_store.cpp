#include "core/state/secure_token_store.h"

#include <QDebug>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "marrowin_secure_storage_windows/secure_key_value_store.h"
#include "marrowin_secure_storage_windows/secure_storage_error.h"

namespace {
QString typeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
  std::free(demangled);
  return name;
}

// Only the error's type: its text may quote the store's contents.
void logUnavailable(const std::type_info& type) {
  qDebug().noquote() << QStringLiteral("secure storage unavailable: ") + typeName(type);
}
}  // namespace

SecureTokenStore::SecureTokenStore() = default;

SecureTokenStore::SecureTokenStore(std::shared_ptr<SecureKeyValueStore> store)
    : store_(std::move(store)) {}

SecureTokenStore::~SecureTokenStore() = default;

std::shared_ptr<SecureKeyValueStore> SecureTokenStore::store() const {
  if (store_) return store_;
  if (auto platform = SecureKeyValueStore::platformInstance()) return platform;
  throw SecureStorageError("no secure store is installed");
}

QCoro::Task<std::optional<QString>> SecureTokenStore::read() {
  try {
    std::optional<std::string> token = store()->read(kKey);
    if (!token) co_return std::nullopt;
    co_return QString::fromStdString(*token);
  } catch (const std::exception& e) {
    logUnavailable(typeid(e));
  } catch (...) {
    logUnavailable(typeid(void));
  }
  co_return std::nullopt;
}

QCoro::Task<> SecureTokenStore::write(std::optional<QString> token) {
  try {
    if (token) {
      store()->write(kKey, token->toStdString());
    } else {
      store()->remove(kKey);
    }
  } catch (const std::exception& e) {
    logUnavailable(typeid(e));
  } catch (...) {
    logUnavailable(typeid(void));
  }
  co_return;
}
