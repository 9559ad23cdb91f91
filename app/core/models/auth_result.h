#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// The answer of sign-in, registration and Google sign-in: the bearer token.
// The account in the same answer is fetched again through GET /me.
class AuthResult {
 public:
  AuthResult() = default;
  static AuthResult fromJson(const nlohmann::json& json);

  const QString& token() const { return token_; }

 private:
  QString token_;
};
