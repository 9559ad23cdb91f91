#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A one-time key that registers one device (answer of POST /auth-keys).
class AuthKey {
 public:
  AuthKey() = default;
  static AuthKey fromJson(const nlohmann::json& json);

  const QString& key() const { return key_; }
  const std::optional<QDateTime>& expiresAt() const { return expiresAt_; }

 private:
  QString key_;
  std::optional<QDateTime> expiresAt_;
};
