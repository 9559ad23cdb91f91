/*
 * Turns the rooms answer into records, from the outside in: Rooms parses each Room, which hands
 * its game, users, host, members and ping matrix to their own parsers. Parts that may be missing
 * are set only when their JSON is an object, so views can tell an absent part from one with empty
 * fields.
 */
#include "core/models/room.h"

#include "core/models/json_helpers.h"

RoomHost RoomHost::fromJson(const nlohmann::json& json) {
  RoomHost h;
  h.deviceId_ = asString(member(json, "device_id"));
  h.deviceName_ = asString(member(json, "device_name"));
  h.user_ = UserSummary::fromJson(asJson(member(json, "user")));
  return h;
}

RoomMember RoomMember::fromJson(const nlohmann::json& json) {
  RoomMember m;
  m.user_ = UserSummary::fromJson(asJson(member(json, "user")));
  const auto& device = member(json, "device");
  // Left null for anything but an object, so a member without a device is not mistaken for one
  // whose device has blank fields.
  if (device.is_object()) m.device_ = DeviceStub::fromJson(device);
  m.state_ = enumFrom(member(json, "state"), MemberState::invited);
  m.isHost_ = asBool(member(json, "is_host"), false);
  return m;
}

BestHost BestHost::fromJson(const nlohmann::json& json) {
  BestHost b;
  b.user_ = UserSummary::fromJson(asJson(member(json, "user")));
  b.deviceId_ = asString(member(json, "device_id"));
  b.deviceName_ = asString(member(json, "device_name"));
  b.maxRttMs_ = asInt(member(json, "max_rtt_ms"));
  return b;
}

Room Room::fromJson(const nlohmann::json& json) {
  Room r;
  r.id_ = asString(member(json, "id"));
  r.name_ = asString(member(json, "name"));
  r.game_ = GameProfile::fromJson(asJson(member(json, "game")));
  r.owner_ = UserSummary::fromJson(asJson(member(json, "owner")));
  // Unlike best_host below, the host is built in any case, so host() needs no null check.
  r.host_ = RoomHost::fromJson(asJson(member(json, "host")));
  r.serverAddress_ = asString(member(json, "server_address"));
  r.lanEmulation_ = asBool(member(json, "lan_emulation"), false);
  r.createdAt_ = asTime(member(json, "created_at"));
  r.members_ = asList(member(json, "members"), &RoomMember::fromJson);
  r.pingMatrix_ = PingMatrix::fromJson(asJson(member(json, "ping_matrix")));
  // The measurements sit one level deeper in the JSON, under "stats", but become plain fields of
  // the room.
  const auto& stats = asJson(member(json, "stats"));
  r.jitterMs_ = asDoubleOrNull(member(stats, "jitter_ms"));
  r.lossPct_ = asDoubleOrNull(member(stats, "loss_pct"));
  const auto& best = member(json, "best_host");
  // Without this test a room with no proposal would carry a BestHost with blank ids.
  if (best.is_object()) r.bestHost_ = BestHost::fromJson(best);
  return r;
}

Rooms Rooms::fromJson(const nlohmann::json& json) {
  Rooms r;
  // The two lists are parsed independently; nothing here matches one against the other.
  r.mine_ = asList(member(json, "mine"), &Room::fromJson);
  r.friends_ = asList(member(json, "friends"), &Room::fromJson);
  return r;
}
