#pragma once

#include <QHash>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>

#include "core/models/shown_text.h"

// A user as other records refer to one. Equal by id alone.
class UserSummary {
 public:
  UserSummary() = default;
  // `avatar` keeps only its low three bits.
  UserSummary(QString id, QString username, QString displayName, qint64 avatar);

  static UserSummary fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const QString& username() const { return username_.shown(); }
  const QString& displayName() const { return displayName_.shown(); }
  // One of the eight avatar colour pairs, 0 to 7.
  int avatar() const { return avatar_; }

  // The display name unless it is blank, else the user name.
  const QString& name() const;

  friend bool operator==(const UserSummary& a, const UserSummary& b) { return a.id_ == b.id_; }

 private:
  QString id_;
  ServerText username_;
  ServerText displayName_;
  int avatar_ = 0;
};

inline size_t qHash(const UserSummary& user, size_t seed = 0) {
  return qHash(user.id(), seed);
}

template <>
struct std::hash<UserSummary> {
  size_t operator()(const UserSummary& user) const noexcept { return qHash(user.id()); }
};
