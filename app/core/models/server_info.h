#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The server's public information (GET /info, no token).
class ServerInfo {
 public:
  ServerInfo() = default;
  static ServerInfo fromJson(const nlohmann::json& json);

  const QString& name() const { return name_; }
  const QString& version() const { return version_; }
  // The sign-up mode: "open", or "invite" when an invite code is needed.
  const QString& registration() const { return registration_; }
  const QString& meshCidr() const { return meshCidr_; }
  // The mesh DNS suffix.
  const QString& magicSuffix() const { return magicSuffix_; }
  const QStringList& authProviders() const { return authProviders_; }
  // The server has no owner yet.
  bool setupRequired() const { return setupRequired_; }

  bool googleEnabled() const { return authProviders_.contains(QStringLiteral("google")); }

 private:
  QString name_ = QStringLiteral("Marrowin");
  QString version_;
  QString registration_ = QStringLiteral("open");
  QString meshCidr_;
  QString magicSuffix_ = QStringLiteral("pruvel");
  QStringList authProviders_;
  bool setupRequired_ = false;
};
