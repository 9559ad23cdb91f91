/*
 * Runs the sign-in calls through the inherited log, gate and lookup, and keeps the current token
 * beside them. Password, registration and Google sign-ins share `signIn`, which stores the
 * resulting token; `connectGoogle` goes straight to `reply` and leaves the token alone. A test
 * ends a session with `unauthorized`, which runs the callback if one was set.
 */
#pragma once

#include <QUrl>

#include <functional>
#include <optional>

#include "core/data/session_repository.h"
#include "core/models/auth_result.h"
#include "state/fake_pruvel_repository.h"

// A session repository for one base URL that answers like the fake store
// repository and also takes the sign-in calls ("login", "registerAccount",
// "googleSignIn", "connectGoogle"). A sign-in without a set answer yields
// `defaultToken`.
class FakeSessionRepository : public BasicFakeRepository<SessionRepository> {
 public:
  explicit FakeSessionRepository(QUrl base, std::optional<QString> token = std::nullopt)
      : token(std::move(token)), base_(std::move(base)) {}

  std::optional<QString> token;
  std::function<void()> onUnauthorized;
  QString defaultToken = QStringLiteral("token-1");

  QUrl baseUrl() const override { return base_; }
  QString serverLabel() const override { return QString::fromUtf8(base_.toEncoded()); }
  void setOnUnauthorized(std::function<void()> callback) override {
    onUnauthorized = std::move(callback);
  }
  // What the real repository does for an authenticated 401.
  void unauthorized() {
    if (onUnauthorized) onUnauthorized();
  }

  QCoro::Task<AuthResult> login(QString login, QString password) override {
    return signIn("login", {login, password});
  }
  QCoro::Task<AuthResult> registerAccount(QString username, QString email, QString password,
                                          QString displayName, QString inviteCode) override {
    return signIn("registerAccount", {username, email, password, displayName, inviteCode});
  }
  QCoro::Task<AuthResult> googleSignIn(GoogleCode code,
                                       std::optional<QString> inviteCode) override {
    return signIn("googleSignIn", {code.code, code.codeVerifier, code.redirectUri,
                                   inviteCode.value_or(QStringLiteral("<none>"))});
  }
  QCoro::Task<User> connectGoogle(GoogleCode code) override {
    return reply<User>("connectGoogle", {code.code, code.codeVerifier, code.redirectUri});
  }

 private:
  QCoro::Task<AuthResult> signIn(QString name, QStringList args) {
    // A set error leaves the coroutine here, so a failed sign-in keeps the previous `token`.
    AuthResult result = co_await reply<AuthResult>(name, std::move(args));
    // `reply` returns a default record when nothing was set, so the answer map has to be asked.
    // With no changes the token becomes "token-1".
    if (!hasAnswer(name)) result = AuthResult::fromJson({{"token", defaultToken.toStdString()}});
    token = result.token();
    co_return result;
  }

  QUrl base_;
};
