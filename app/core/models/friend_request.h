/*
 * Holds pending friend requests, split by direction. The lists own their requests, and every
 * request carries both its sender and its receiver, so it can be read without knowing which list
 * it came from.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/user_summary.h"

class FriendRequest {
 public:
  FriendRequest() = default;
  static FriendRequest fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const UserSummary& from() const { return from_; }
  const UserSummary& to() const { return to_; }
  // Null when the time is missing or unreadable.
  const std::optional<QDateTime>& createdAt() const { return createdAt_; }

 private:
  QString id_;
  UserSummary from_;
  UserSummary to_;
  std::optional<QDateTime> createdAt_;
};

// GET /friends/requests.
class FriendRequests {
 public:
  FriendRequests() = default;
  static FriendRequests fromJson(const nlohmann::json& json);

  const QList<FriendRequest>& incoming() const { return incoming_; }
  const QList<FriendRequest>& outgoing() const { return outgoing_; }

 private:
  QList<FriendRequest> incoming_;
  QList<FriendRequest> outgoing_;
};
