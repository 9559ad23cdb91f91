#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include "core/models/shown_text.h"

// The server's public information (GET /info, no token).
class ServerInfo {
 public:
  ServerInfo() = default;
  static ServerInfo fromJson(const nlohmann::json& json);

  const QString& name() const { return name_.shown(); }
  const QString& version() const { return version_.shown(); }
  // The sign-up mode: "open", or "invite" when an invite code is needed.
  const QString& registration() const { return registration_; }
  const QString& meshCidr() const { return meshCidr_.shown(); }
  // The mesh DNS suffix.
  const QString& magicSuffix() const { return magicSuffix_; }
  const QStringList& authProviders() const { return authProviders_; }
  // The server has no owner yet.
  bool setupRequired() const { return setupRequired_; }

  bool googleEnabled() const { return authProviders_.contains(QStringLiteral("google")); }

 private:
  ServerText name_ = QStringLiteral("Marrowin");
  ServerText version_;
  QString registration_ = QStringLiteral("open");
  ServerText meshCidr_;
  QString magicSuffix_ = QStringLiteral("pruvel");
  QStringList authProviders_;
  bool setupRequired_ = false;
};
