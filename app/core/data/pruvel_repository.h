#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// Records of the control-server API (core/models); include the ones you use.
class AuthKey;
struct CreateShares;
class Device;
class DeviceDetail;
class DnsConfig;
class DnsState;
class DnsSuggestion;
class ExitNodes;
class Friend;
class FriendRequest;
class FriendRequests;
class GameProfile;
class MeResult;
class NotificationsResult;
class PortRule;
class Room;
class Rooms;
class ServerInfo;
class Share;
class ShareBundle;
class User;
struct DevicePatch;

// What the session store and the settings screen see of the control server.
// Every operation fails with ApiException; an authenticated one answered as
// unauthorized has already run the repository's unauthorized callback.
// Arguments are taken by value: a call may outlive its caller's variables.
// An id that is empty, "." or ".." fails with "bad_request" before any
// request is made.
class PruvelRepository {
 public:
  virtual ~PruvelRepository() = default;

  // The base URL as text ("https://10.1.2.3", "http://localhost:8080/sub").
  virtual QString serverLabel() const = 0;

  // How many answers the repository has decoded so far, not counting those
  // it found unchanged and did not decode again; nullopt when it does not
  // tell, and then every answer is taken for a new one.
  virtual std::optional<quint64> freshAnswers() const { return std::nullopt; }

  virtual QCoro::Task<ServerInfo> info() = 0;
  virtual QCoro::Task<> logout() = 0;

  virtual QCoro::Task<MeResult> me() = 0;
  virtual QCoro::Task<User> updateMe(std::optional<QString> displayName,
                                     std::optional<QString> locale) = 0;
  virtual QCoro::Task<User> disconnectGoogle() = 0;
  virtual QCoro::Task<QStringList> myGames() = 0;

  // `viewFrom`: this PC's device id; absent or empty leaves the parameter out.
  virtual QCoro::Task<QList<Device>> devices(std::optional<QString> viewFrom) = 0;
  virtual QCoro::Task<DeviceDetail> device(QString id, std::optional<QString> viewFrom) = 0;
  virtual QCoro::Task<DeviceDetail> updateDevice(QString id, DevicePatch patch,
                                                 std::optional<QString> viewFrom) = 0;
  virtual QCoro::Task<> deleteDevice(QString id) = 0;
  // Always a single-use key.
  virtual QCoro::Task<AuthKey> createAuthKey(int expiresInSeconds) = 0;

  virtual QCoro::Task<QList<Friend>> friends() = 0;
  virtual QCoro::Task<FriendRequests> friendRequests() = 0;
  virtual QCoro::Task<FriendRequest> sendFriendRequest(QString usernameOrEmail) = 0;
  virtual QCoro::Task<Friend> acceptFriendRequest(QString id) = 0;
  virtual QCoro::Task<> declineFriendRequest(QString id) = 0;
  virtual QCoro::Task<> removeFriend(QString userId) = 0;
  virtual QCoro::Task<QList<GameProfile>> commonGames(QString userId) = 0;

  virtual QCoro::Task<ShareBundle> createShares(CreateShares request) = 0;
  // `direction`: "outgoing" or "incoming"; pending and active shares only.
  virtual QCoro::Task<QList<Share>> shares(QString direction) = 0;
  // Incoming bundles that wait for an answer.
  virtual QCoro::Task<QList<ShareBundle>> bundles() = 0;
  virtual QCoro::Task<ShareBundle> acceptBundle(QString id) = 0;
  virtual QCoro::Task<ShareBundle> declineBundle(QString id) = 0;
  virtual QCoro::Task<Share> revokeShare(QString id) = 0;

  virtual QCoro::Task<ExitNodes> exitNodes(std::optional<QString> viewFrom) = 0;

  virtual QCoro::Task<QList<GameProfile>> games() = 0;
  virtual QCoro::Task<Rooms> rooms(std::optional<QString> viewFrom) = 0;
  virtual QCoro::Task<Room> createRoom(QString name, QString gameId, QString hostDeviceId,
                                       std::optional<QString> customGame,
                                       std::optional<QList<PortRule>> customPorts,
                                       bool lanEmulation, QStringList inviteUserIds) = 0;
  virtual QCoro::Task<Room> inviteToRoom(QString roomId, QStringList userIds) = 0;
  virtual QCoro::Task<Room> joinRoom(QString roomId, QString deviceId) = 0;
  virtual QCoro::Task<Room> setReady(QString roomId, bool ready) = 0;
  virtual QCoro::Task<> leaveRoom(QString roomId) = 0;
  virtual QCoro::Task<Room> closeRoom(QString roomId) = 0;
  virtual QCoro::Task<Room> setRoomHost(QString roomId, QString deviceId) = 0;

  virtual QCoro::Task<DnsState> dns() = 0;
  virtual QCoro::Task<DnsState> setDns(DnsConfig config) = 0;
  virtual QCoro::Task<DnsSuggestion> shareDns(QString recipientId) = 0;
  virtual QCoro::Task<QList<DnsSuggestion>> dnsSuggestions() = 0;
  virtual QCoro::Task<DnsState> applyDnsSuggestion(QString id) = 0;
  virtual QCoro::Task<> dismissDnsSuggestion(QString id) = 0;
  virtual QCoro::Task<DnsState> restoreDns() = 0;

  virtual QCoro::Task<NotificationsResult> notifications() = 0;
  virtual QCoro::Task<> markNotificationRead(QString id) = 0;
  virtual QCoro::Task<> markAllNotificationsRead() = 0;
};
