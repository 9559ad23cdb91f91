/*
 * Holds a friend's presence as values filled by fromJson and read through const accessors. The
 * room is nested as an optional value, so callers must check playing() before they read any room
 * detail.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/shown_text.h"
#include "core/models/user_summary.h"

// The room a friend is playing in.
class FriendPlaying {
 public:
  FriendPlaying() = default;
  static FriendPlaying fromJson(const nlohmann::json& json);

  const QString& gameName() const { return gameName_.shown(); }
  // Returned as the plain string that was received, unlike the game and room names, which go
  // through shown().
  const QString& roomId() const { return roomId_; }
  const QString& roomName() const { return roomName_.shown(); }
  // Number of members.
  qint64 members() const { return members_; }
  bool joinable() const { return joinable_; }
  bool inMyRoom() const { return inMyRoom_; }

 private:
  ServerText gameName_;
  QString roomId_;
  ServerText roomName_;
  qint64 members_ = 0;
  bool joinable_ = false;
  bool inMyRoom_ = false;
};

// One accepted friend.
class Friend {
 public:
  Friend() = default;
  static Friend fromJson(const nlohmann::json& json);

  const UserSummary& user() const { return user_; }
  bool online() const { return online_; }
  // Null when the server sends no time that can be parsed, so it needs a check even for a friend
  // who is offline.
  const std::optional<QDateTime>& lastSeenAt() const { return lastSeenAt_; }
  qint64 deviceCount() const { return deviceCount_; }
  const std::optional<FriendPlaying>& playing() const { return playing_; }

 private:
  UserSummary user_;
  bool online_ = false;
  std::optional<QDateTime> lastSeenAt_;
  qint64 deviceCount_ = 0;
  std::optional<FriendPlaying> playing_;
};
