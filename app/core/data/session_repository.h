#pragma once

#include <QUrl>

#include <functional>
#include <optional>

#include "core/auth/google_code.h"
#include "core/data/pruvel_repository.h"

class AuthResult;

// What the app controller holds of one control server: the session store's
// repository plus the sign-in operations and the unauthorized callback,
// which only the controller uses.
class SessionRepository : public PruvelRepository {
 public:
  // The normalised server URL; serverLabel() is its text.
  virtual QUrl baseUrl() const = 0;

  // Called, synchronously and before the failure is thrown, for each
  // authenticated request answered with 401 or the code "unauthorized".
  virtual void setOnUnauthorized(std::function<void()> callback) = 0;

  // A success keeps the answer's token for the following requests.
  virtual QCoro::Task<AuthResult> login(QString login, QString password) = 0;
  // `register` in the server's terms (a C++ keyword). An empty display name
  // or invite code is left out.
  virtual QCoro::Task<AuthResult> registerAccount(QString username, QString email, QString password,
                                                  QString displayName, QString inviteCode) = 0;
  virtual QCoro::Task<AuthResult> googleSignIn(GoogleCode code,
                                               std::optional<QString> inviteCode) = 0;
  virtual QCoro::Task<User> connectGoogle(GoogleCode code) = 0;
};
