#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/api_exception.h"
#include "core/data/pruvel_repository.h"
#include "core/local/local_node.h"
#include "core/models/app_notification.h"
#include "core/models/auth_key.h"
#include "core/models/create_shares.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/device_patch.h"
#include "core/models/dns_config.h"
#include "core/models/dns_state.h"
#include "core/models/dns_suggestion.h"
#include "core/models/exit_nodes.h"
#include "core/models/friend.h"
#include "core/models/friend_request.h"
#include "core/models/game_profile.h"
#include "core/models/port_rule.h"
#include "core/models/room.h"
#include "core/models/share.h"
#include "core/models/share_bundle.h"
#include "core/models/user.h"
#include "core/state/liveness.h"
#include "core/state/settings_store.h"

// The signed-in session's copy of the server's data for this user, and the
// one source every screen reads. Everything runs on the UI thread. `changed`
// fires synchronously and never after `dispose`.
class PruvelStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed FINAL)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed FINAL)
  Q_PROPERTY(bool hasError READ hasError NOTIFY changed FINAL)
  Q_PROPERTY(QString lastErrorCode READ lastErrorCode NOTIFY changed FINAL)
  Q_PROPERTY(QString lastErrorMessage READ lastErrorMessage NOTIFY changed FINAL)
  Q_PROPERTY(QString thisDeviceId READ thisDeviceIdText NOTIFY changed FINAL)
  Q_PROPERTY(int onlineDeviceCount READ onlineDeviceCount NOTIFY changed FINAL)
  Q_PROPERTY(int relayDeviceCount READ relayDeviceCount NOTIFY changed FINAL)
  Q_PROPERTY(int friendsOnline READ friendsOnline NOTIFY changed FINAL)
  Q_PROPERTY(int unreadNotifications READ unreadNotifications NOTIFY changed FINAL)

 public:
  // Reads this PC's host name; none when it has none.
  using HostnameSource = std::function<std::optional<QString>()>;

  PruvelStore(std::unique_ptr<LocalNode> local, std::chrono::milliseconds pollInterval,
              std::shared_ptr<PruvelRepository> repository, QString serverKey,
              SettingsStore settings, HostnameSource hostname = {}, QObject* parent = nullptr);
  ~PruvelStore() override;

  PruvelRepository& repository() const { return *repository_; }
  LocalNode& local() const { return *local_; }
  const QString& serverKey() const { return serverKey_; }
  std::chrono::milliseconds pollInterval() const { return pollInterval_; }
  const SettingsStore& settings() const { return settings_; }

  const std::optional<User>& me() const { return me_; }
  const QList<Device>& devices() const { return devices_; }
  const QList<Friend>& friends() const { return friends_; }
  const FriendRequests& friendRequests() const { return friendRequests_; }
  const QList<Share>& outgoingShares() const { return outgoingShares_; }
  const QList<Share>& incomingShares() const { return incomingShares_; }
  const QList<ShareBundle>& pendingBundles() const { return pendingBundles_; }
  const ExitNodes& exitNodes() const { return exitNodes_; }
  const QList<GameProfile>& games() const { return games_; }
  const Rooms& rooms() const { return rooms_; }
  const std::optional<DnsState>& dns() const { return dns_; }
  const QList<DnsSuggestion>& dnsSuggestions() const { return dnsSuggestions_; }
  const NotificationsResult& notifications() const { return notifications_; }
  bool loaded() const { return loaded_; }
  // Whether a device list has arrived: until one has, an empty list says
  // nothing of the account (the first refresh may have failed).
  bool devicesLoaded() const { return devicesLoaded_; }
  bool refreshing() const { return refreshing_; }
  const std::optional<ApiException>& lastError() const { return lastError_; }
  // The failure of the latest refresh that ended: unlike lastError it stays
  // while the next refresh runs, so an outage reads as one from its first
  // failed refresh until a refresh ends without one.
  const std::optional<ApiException>& failure() const { return failure_; }
  const std::optional<QString>& chosenThisDeviceId() const { return chosenThisDeviceId_; }
  const std::optional<QString>& thisDeviceId() const { return thisDeviceId_; }
  bool started() const { return started_; }
  bool disposed() const { return disposed_; }

  std::optional<Device> thisDevice() const { return deviceById(thisDeviceId_); }
  std::optional<Device> deviceById(const std::optional<QString>& id) const;
  std::optional<Friend> friendById(const QString& userId) const;
  std::optional<DeviceDetail> detail(const QString& id) const;
  std::optional<QList<GameProfile>> commonGamesCached(const QString& userId) const;
  QList<Device> sortedDevices() const;
  // `devices` in the order sortedDevices() gives them, sorted anew: a pure
  // function, for a worker that must not touch the store.
  static QList<Device> inDisplayOrder(const QList<Device>& devices,
                                      const std::optional<QString>& thisDeviceId);
  int onlineDeviceCount() const;
  int relayDeviceCount() const;
  int friendsOnline() const;
  std::optional<Room> activeRoom() const;
  std::optional<QString> hostname() const;

  // Loads one device's detail and keeps it cached; failures reach the caller.
  QCoro::Task<DeviceDetail> loadDetail(QString id);
  QCoro::Task<QList<GameProfile>> commonGames(QString userId);

  // The signed-in root's layout report; the first one starts the store.
  void setDesktopLayout(bool desktop);
  // Completes after the first refresh; then polls every `pollInterval`.
  QCoro::Task<> start();
  // Never fails. While one runs, every call shares one follow-up run.
  QCoro::Task<> refresh();
  void dispose();

  QCoro::Task<> updateDevice(QString id, DevicePatch patch);
  QCoro::Task<> removeDevice(QString id);
  QCoro::Task<> updateDisplayName(QString displayName);
  QCoro::Task<> setMe(User user);
  QCoro::Task<> disconnectGoogle();
  // In order, each awaited; the first failure stops there without a refresh.
  QCoro::Task<> revokeShares(QStringList ids);
  QCoro::Task<ShareBundle> sendShares(CreateShares request);
  QCoro::Task<> acceptBundle(QString id);
  QCoro::Task<> declineBundle(QString id);
  QCoro::Task<FriendRequest> sendFriendRequest(QString usernameOrEmail);
  QCoro::Task<> acceptFriendRequest(QString id);
  QCoro::Task<> declineFriendRequest(QString id);
  QCoro::Task<> removeFriend(QString userId);
  QCoro::Task<Room> createRoom(QString name, QString gameId, QString hostDeviceId,
                               std::optional<QString> customGame,
                               std::optional<QList<PortRule>> customPorts, bool lanEmulation,
                               QStringList inviteUserIds);
  QCoro::Task<> inviteToRoom(QString roomId, QStringList userIds);
  // Fails with "this_device_unknown" before sending anything while this
  // device is not known.
  QCoro::Task<> joinRoom(QString roomId);
  QCoro::Task<> leaveRoom(QString roomId);
  QCoro::Task<> closeRoom(QString roomId);
  QCoro::Task<> setRoomHost(QString roomId, QString deviceId);
  QCoro::Task<> setReady(QString roomId, bool ready);
  QCoro::Task<> setDns(DnsConfig config);
  QCoro::Task<> restoreDns();
  QCoro::Task<> applyDnsSuggestion(QString id);
  QCoro::Task<> dismissDnsSuggestion(QString id);
  QCoro::Task<DnsSuggestion> shareDns(QString recipientId);
  QCoro::Task<AuthKey> createAuthKey();
  // The local copy changes first and stays when the call fails.
  QCoro::Task<> markRead(QString id);
  QCoro::Task<> markAllRead();
  // None: detect this device from the host name again.
  QCoro::Task<> chooseThisDevice(std::optional<QString> deviceId);
  // The device this PC's daemon has just registered (its id, name and mesh
  // address, as the daemon reports them). It is this device from the next
  // refresh on, unless the user's own choice is still among the devices.
  void thisPcRegistered(QString id, QString name, QString meshIp);

 Q_SIGNALS:
  void changed();

 private:
  // One refresh run as its callers see it; completes once, wakes everyone.
  class Run {
   public:
    bool done() const { return done_; }
    void finish();
    auto wait() {
      struct Awaiter {
        Run* run;
        bool await_ready() const noexcept { return run->done_; }
        void await_suspend(std::coroutine_handle<> h) { run->waiters_.push_back(h); }
        void await_resume() const noexcept {}
      };
      return Awaiter{this};
    }

   private:
    bool done_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
  };

  bool hasError() const { return lastError_.has_value(); }
  QString lastErrorCode() const { return lastError_ ? lastError_->code() : QString(); }
  QString lastErrorMessage() const { return lastError_ ? lastError_->message() : QString(); }
  QString thisDeviceIdText() const { return thisDeviceId_.value_or(QString()); }
  int unreadNotifications() const { return static_cast<int>(notifications_.unread()); }

  void notify();
  void startRun(std::shared_ptr<Run> run);
  QCoro::Task<> runRefresh(std::shared_ptr<Run> run);
  QCoro::Task<> refreshOnce();
  QCoro::Task<> resolveThisDevice();
  void storeDevices(QList<Device> devices);
  std::optional<QString> resolve() const;
  // After a refresh: this device again when the daemon registered one, the
  // list no longer holds it or holds the user's choice again. True when it
  // changed.
  bool resolveAgain();
  // The id of the daemon's registered device in the list, if it is there.
  std::optional<QString> registeredDevice() const;
  void attachLocal();
  void fail(const ApiException& error);
  void storeDetail(const QString& id, DeviceDetail detail);
  void dropDetail(const QString& id);
  // What most actions do: await the server's call, then (if the store still
  // exists) apply its answer to the local copy and refresh. The call's
  // failure reaches the caller with nothing applied and no refresh.
  template <typename T, typename Apply>
  QCoro::Task<T> callThenRefresh(QCoro::Task<T> call, Apply apply);
  template <typename T>
  QCoro::Task<T> callThenRefresh(QCoro::Task<T> call);

  // One load of a refresh: stores the answer as it arrives, or records the
  // failure and leaves the field as it was. True when it was stored.
  template <typename T, typename Apply>
  QCoro::Task<bool> load(QCoro::Task<T> request, Apply apply);
  QCoro::Task<> loadCachedDetail(QString id, std::optional<QString> viewFrom);

  std::unique_ptr<LocalNode> local_;
  std::chrono::milliseconds pollInterval_;
  std::shared_ptr<PruvelRepository> repository_;
  QString serverKey_;
  SettingsStore settings_;
  HostnameSource hostname_;

  std::optional<User> me_;
  QList<Device> devices_;
  // sortedDevices() as last worked out, and from what: the pages each ask
  // for it after every change of the store.
  struct SortedDevices {
    QList<Device> from;
    std::optional<QString> thisId;
    QList<Device> sorted;
    // sorted[k] is from[order[k]]: a new list of the same devices in the
    // same places, each still sorting as before, takes this order again.
    std::vector<qsizetype> order;
  };
  mutable SortedDevices sorted_;
  // onlineDeviceCount() as last counted, and from what.
  struct OnlineCount {
    QList<Device> from;
    int online = 0;
  };
  mutable OnlineCount onlineCount_;
  QList<Friend> friends_;
  FriendRequests friendRequests_;
  QList<Share> outgoingShares_;
  QList<Share> incomingShares_;
  QList<ShareBundle> pendingBundles_;
  ExitNodes exitNodes_;
  QList<GameProfile> games_;
  Rooms rooms_;
  std::optional<DnsState> dns_;
  QList<DnsSuggestion> dnsSuggestions_;
  NotificationsResult notifications_;
  bool loaded_ = false;
  bool devicesLoaded_ = false;
  bool refreshing_ = false;
  // The repository's count of decoded answers when freed memory was last
  // handed back.
  std::optional<quint64> decodedAtRelease_;
  std::optional<ApiException> lastError_;
  std::optional<ApiException> failure_;
  std::optional<QString> chosenThisDeviceId_;
  std::optional<QString> thisDeviceId_;
  struct RegisteredDevice {
    QString id, name, meshIp;
  };
  std::optional<RegisteredDevice> registered_;
  bool registeredUnseen_ = false;
  bool desktopLayout_ = true;
  bool resolved_ = false;
  bool started_ = false;
  bool disposed_ = false;
  // Insertion order is the order a refresh reloads them in.
  QStringList detailOrder_;
  QHash<QString, DeviceDetail> details_;
  QHash<QString, QList<GameProfile>> commonGames_;
  QTimer* timer_ = nullptr;
  std::shared_ptr<Run> running_;
  std::shared_ptr<Run> queued_;
  Liveness liveness_;
};
