/*
 * Keeps the signed-in token as one text entry under kKey in a key-value store. write() passes an
 * entry through encode() and stores the text, or removes the key when given none; read() fetches
 * the text and passes it to decode(). Both look the backend up through store() inside their try
 * block, so a missing backend and a failing call end the same way: one log line, and for read() an
 * empty result. No exception from the backend reaches the caller.
 */
#include "core/state/secure_token_store.h"

#include <QDebug>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "marrowin_secure_storage_windows/secure_key_value_store.h"
#include "marrowin_secure_storage_windows/secure_storage_error.h"

namespace {
// __cxa_demangle returns a malloc'ed buffer, hence std::free, which also accepts the null of a
// failed call. On failure the raw type name is used, and fromUtf8 copies the text before the
// buffer goes.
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

// An injected store wins. Otherwise the platform instance is asked for on every call, so one
// installed later is picked up. The throw is meant for the catch blocks of read() and write().
std::shared_ptr<SecureKeyValueStore> SecureTokenStore::store() const {
  if (store_) return store_;
  if (auto platform = SecureKeyValueStore::platformInstance()) return platform;
  throw SecureStorageError("no secure store is installed");
}

std::string SecureTokenStore::encode(const SavedToken& entry) {
  // Without a server it stays in the older form, so that it reads back the same.
  if (!entry.server) return entry.token.toStdString();
  const nlohmann::ordered_json object{{"server", entry.server->toStdString()},
                                      {"token", entry.token.toStdString()}};
  return object.dump();
}

std::optional<SavedToken> SecureTokenStore::decode(const std::string& value) {
  // With exceptions off, text that is not JSON yields a discarded value, which is no object. So
  // abc, and also 123, which is valid JSON, come back whole as a bare token.
  const auto json = nlohmann::json::parse(value, nullptr, false);
  if (!json.is_object()) return SavedToken{QString::fromStdString(value), std::nullopt};
  const auto server = json.find("server");
  const auto token = json.find("token");
  // Both types are checked first because get<std::string>() throws on any other JSON type.
  if (server == json.end() || !server->is_string() || token == json.end() || !token->is_string())
    return std::nullopt;
  return SavedToken{QString::fromStdString(token->get<std::string>()),
                    QString::fromStdString(server->get<std::string>())};
}

QCoro::Task<std::optional<SavedToken>> SecureTokenStore::read() {
  try {
    const std::optional<std::string> value = store()->read(kKey);
    if (!value) co_return std::nullopt;
    co_return decode(*value);
  } catch (const std::exception& e) {
    logUnavailable(typeid(e));
  } catch (...) {
    // A catch-all has no exception object to ask for its type, so the log line says "void".
    logUnavailable(typeid(void));
  }
  co_return std::nullopt;
}

QCoro::Task<> SecureTokenStore::write(std::optional<SavedToken> entry) {
  try {
    if (entry) {
      store()->write(kKey, encode(*entry));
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
