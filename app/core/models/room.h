/*
 * Holds rooms as the server describes them, as plain value records. The static fromJson functions
 * fill the private fields, and the accessors only read them, so a record does not follow later
 * changes on the server. Names and the server address are kept as ServerText and come out in their
 * shown form, while ids come out unaltered. Accessors that return references point into the
 * record, which must outlive them.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/device_ref.h"
#include "core/models/game_profile.h"
#include "core/models/ping_matrix.h"
#include "core/models/shown_text.h"
#include "core/models/user_summary.h"
#include "core/models/wire_enum.h"

// Keep the order in step with the names below: wireIndexOf() reports a position in that list, so
// an enumerator added in only one place shifts the meaning of those after it.
enum class MemberState { invited, joining, ready, left };

template <>
struct WireEnum<MemberState> {
  static constexpr std::string_view type = "MemberState";
  static constexpr std::string_view names[] = {"invited", "joining", "ready", "left"};
};

// The device that hosts a room's game.
class RoomHost {
 public:
  RoomHost() = default;
  static RoomHost fromJson(const nlohmann::json& json);

  const QString& deviceId() const { return deviceId_; }
  // The shown form, which may be shortened; use deviceId() to tell devices apart.
  const QString& deviceName() const { return deviceName_.shown(); }
  const UserSummary& user() const { return user_; }

 private:
  QString deviceId_;
  ServerText deviceName_;
  UserSummary user_;
};

// One user's place in a room. State, device and host flag are read separately, and nothing here
// makes them agree, so a ready member may still have no device.
class RoomMember {
 public:
  RoomMember() = default;
  static RoomMember fromJson(const nlohmann::json& json);

  const UserSummary& user() const { return user_; }
  // Null when the server sent no device object.
  const std::optional<DeviceStub>& device() const { return device_; }
  MemberState state() const { return state_; }
  bool isHost() const { return isHost_; }

 private:
  UserSummary user_;
  std::optional<DeviceStub> device_;
  // The same value that fromJson falls back to for the state.
  MemberState state_ = MemberState::invited;
  bool isHost_ = false;
};

// A member device that the server proposes as the better host.
class BestHost {
 public:
  BestHost() = default;
  static BestHost fromJson(const nlohmann::json& json);

  const UserSummary& user() const { return user_; }
  const QString& deviceId() const { return deviceId_; }
  const QString& deviceName() const { return deviceName_.shown(); }
  // The ping every member stays under with that host.
  qint64 maxRttMs() const { return maxRttMs_; }

 private:
  UserSummary user_;
  QString deviceId_;
  ServerText deviceName_;
  qint64 maxRttMs_ = 0;
};

class Room {
 public:
  Room() = default;
  static Room fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const QString& name() const { return name_.shown(); }
  const GameProfile& game() const { return game_; }
  const UserSummary& owner() const { return owner_; }
  const RoomHost& host() const { return host_; }
  // Where members connect to the game.
  const QString& serverAddress() const { return serverAddress_.shown(); }
  bool lanEmulation() const { return lanEmulation_; }
  const std::optional<QDateTime>& createdAt() const { return createdAt_; }
  const QList<RoomMember>& members() const { return members_; }
  // Ordered by its own userIds(), not by members(); look up a pair with cell() and two user ids,
  // not with member positions.
  const PingMatrix& pingMatrix() const { return pingMatrix_; }
  // Null is distinct from a measured 0.
  std::optional<double> jitterMs() const { return jitterMs_; }
  // Packet loss in per cent.
  std::optional<double> lossPct() const { return lossPct_; }
  // Null when the server proposes no host; test it before reading.
  const std::optional<BestHost>& bestHost() const { return bestHost_; }

 private:
  QString id_;
  ServerText name_;
  GameProfile game_;
  UserSummary owner_;
  RoomHost host_;
  ServerText serverAddress_;
  bool lanEmulation_ = false;
  std::optional<QDateTime> createdAt_;
  QList<RoomMember> members_;
  PingMatrix pingMatrix_;
  std::optional<double> jitterMs_;
  std::optional<double> lossPct_;
  std::optional<BestHost> bestHost_;
};

// GET /rooms.
class Rooms {
 public:
  Rooms() = default;
  static Rooms fromJson(const nlohmann::json& json);

  // The rooms the user owns.
  const QList<Room>& mine() const { return mine_; }
  // Rooms of friends.
  const QList<Room>& friends() const { return friends_; }

 private:
  QList<Room> mine_;
  QList<Room> friends_;
};
