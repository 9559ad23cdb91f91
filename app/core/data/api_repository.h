#pragma once

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "core/auth/google_code.h"
#include "core/data/http_timeouts.h"
#include "core/data/session_repository.h"

class ApiCaller;
class AuthResult;

// The app's client of one control server: JSON under the base URL's path
// + "/api/v1", the bearer token, bounded waits, every failure an
// ApiException. Calls keep what they need alive, so dropping the
// repository while calls run is safe.
class ApiRepository : public SessionRepository {
 public:
  // Throws ServerUrlError when `serverUrl` is no usable server address.
  explicit ApiRepository(const QString& serverUrl, std::optional<QString> token = std::nullopt,
                         HttpTimeouts timeouts = {});
  ~ApiRepository() override;

  static QUrl normalizeServerUrl(const QString& text);
  static bool isInsecureRemote(const QString& text);

  QUrl baseUrl() const override;
  QString serverLabel() const override;
  std::optional<quint64> freshAnswers() const override;

  std::optional<QString> token() const;
  // Called, synchronously and before the failure is thrown, for each
  // authenticated request answered with 401 or the code "unauthorized".
  void setOnUnauthorized(std::function<void()> callback) override;

  // Sign-in operations; a success stores the answer's token. A 2xx answer
  // without a non-empty string token fails with "bad_response" and stores
  // nothing.
  QCoro::Task<AuthResult> login(QString login, QString password) override;
  QCoro::Task<AuthResult> registerAccount(QString username, QString email, QString password,
                                          QString displayName, QString inviteCode) override;
  QCoro::Task<AuthResult> googleSignIn(GoogleCode code, std::optional<QString> inviteCode) override;
  QCoro::Task<User> connectGoogle(GoogleCode code) override;

  QCoro::Task<ServerInfo> info() override;
  // Any failure is swallowed; the token is cleared in every case.
  QCoro::Task<> logout() override;

  QCoro::Task<MeResult> me() override;
  QCoro::Task<User> updateMe(std::optional<QString> displayName,
                             std::optional<QString> locale) override;
  QCoro::Task<User> disconnectGoogle() override;
  QCoro::Task<QStringList> myGames() override;

  QCoro::Task<QList<Device>> devices(std::optional<QString> viewFrom) override;
  QCoro::Task<DeviceDetail> device(QString id, std::optional<QString> viewFrom) override;
  QCoro::Task<DeviceDetail> updateDevice(QString id, DevicePatch patch,
                                         std::optional<QString> viewFrom) override;
  QCoro::Task<> deleteDevice(QString id) override;
  QCoro::Task<AuthKey> createAuthKey(int expiresInSeconds) override;

  QCoro::Task<QList<Friend>> friends() override;
  QCoro::Task<FriendRequests> friendRequests() override;
  QCoro::Task<FriendRequest> sendFriendRequest(QString usernameOrEmail) override;
  QCoro::Task<Friend> acceptFriendRequest(QString id) override;
  QCoro::Task<> declineFriendRequest(QString id) override;
  QCoro::Task<> removeFriend(QString userId) override;
  QCoro::Task<QList<GameProfile>> commonGames(QString userId) override;

  QCoro::Task<ShareBundle> createShares(CreateShares request) override;
  QCoro::Task<QList<Share>> shares(QString direction) override;
  QCoro::Task<QList<ShareBundle>> bundles() override;
  QCoro::Task<ShareBundle> acceptBundle(QString id) override;
  QCoro::Task<ShareBundle> declineBundle(QString id) override;
  QCoro::Task<Share> revokeShare(QString id) override;

  QCoro::Task<ExitNodes> exitNodes(std::optional<QString> viewFrom) override;

  QCoro::Task<QList<GameProfile>> games() override;
  QCoro::Task<Rooms> rooms(std::optional<QString> viewFrom) override;
  QCoro::Task<Room> createRoom(QString name, QString gameId, QString hostDeviceId,
                               std::optional<QString> customGame,
                               std::optional<QList<PortRule>> customPorts, bool lanEmulation,
                               QStringList inviteUserIds) override;
  QCoro::Task<Room> inviteToRoom(QString roomId, QStringList userIds) override;
  QCoro::Task<Room> joinRoom(QString roomId, QString deviceId) override;
  QCoro::Task<Room> setReady(QString roomId, bool ready) override;
  QCoro::Task<> leaveRoom(QString roomId) override;
  QCoro::Task<Room> closeRoom(QString roomId) override;
  QCoro::Task<Room> setRoomHost(QString roomId, QString deviceId) override;

  QCoro::Task<DnsState> dns() override;
  QCoro::Task<DnsState> setDns(DnsConfig config) override;
  QCoro::Task<DnsSuggestion> shareDns(QString recipientId) override;
  QCoro::Task<QList<DnsSuggestion>> dnsSuggestions() override;
  QCoro::Task<DnsState> applyDnsSuggestion(QString id) override;
  QCoro::Task<> dismissDnsSuggestion(QString id) override;
  QCoro::Task<DnsState> restoreDns() override;

  QCoro::Task<NotificationsResult> notifications() override;
  QCoro::Task<> markNotificationRead(QString id) override;
  QCoro::Task<> markAllNotificationsRead() override;

 private:
  QCoro::Task<AuthResult> signIn(QString path, nlohmann::ordered_json body);

  std::shared_ptr<ApiCaller> caller_;
};
