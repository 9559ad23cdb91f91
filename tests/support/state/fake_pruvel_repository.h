/*
 * Each operation passes its name and arguments to `reply` or `replyVoid`, which log the call, wait
 * at the gate, and then throw a set error or return an answer. Tests fill the error and answer
 * maps beforehand and read `calls` afterwards. QCoro tasks start eagerly, so a call is logged as
 * soon as it is made, even if nobody awaits it yet. The maps are read after the gate, so what a
 * test sets while a call is held still decides how that call ends.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <coroutine>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/api_exception.h"
#include "core/data/pruvel_repository.h"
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
#include "core/models/me_result.h"
#include "core/models/port_rule.h"
#include "core/models/room.h"
#include "core/models/server_info.h"
#include "core/models/share.h"
#include "core/models/share_bundle.h"
#include "core/models/user.h"

// A repository that answers from what a test put in, per operation name
// ("devices", "device", "me"...), and logs every call with its arguments.
// Unset answers are default records. While `hold` is on, calls wait until
// `release()`. `Base` is the repository interface it stands in for.
template <typename Base = PruvelRepository>
class BasicFakeRepository : public Base {
 public:
  // `args` keeps the logged arguments as text in a fixed order, so a test can compare by position.
  struct Call {
    QString name;
    QStringList args;
    // The "view_from" value; none when the parameter is left out.
    std::optional<QString> viewFrom;
  };

  std::vector<Call> calls;
  // The configuration of the last setDns call.
  std::optional<DnsConfig> lastDnsConfig;
  // Read when a call reaches the gate. Turning it off does not resume calls already waiting, and
  // `release()` does not turn it off, so later calls wait again.
  bool hold = false;
  // Calls of the loads a refresh makes that have not answered yet.
  int refreshLoadsInFlight = 0;
  // Counts `me` calls made while another refresh load was in flight: each
  // refresh starts with `me`, so this is how often two refreshes overlapped.
  int overlaps = 0;

  template <typename T>
  void answer(const QString& name, T value) {
    // The stored type must be exactly what the operation returns, for example `QList<Device>` for
    // "devices"; `std::any_cast` throws on any other type.
    answers_[name] = std::any(std::move(value));
    // Errors are looked up before answers, so an earlier `fail` would otherwise keep hiding the
    // new answer.
    errors_.remove(name);
  }
  // `device` answers per device id.
  void answerDevice(const QString& id, DeviceDetail detail) {
    // `device("d1")` looks for "device:d1" first and falls back to "device". Errors are left as
    // they are and still come before this answer.
    answers_[QStringLiteral("device:") + id] = std::any(std::move(detail));
  }
  // `name` may also be a lookup key such as "shares:incoming", which then fails that direction and
  // leaves the other alone.
  void fail(const QString& name, const QString& code) {
    errors_.insert(name, ApiException(code, QStringLiteral("failed: ") + name));
  }
  void failWith(const QString& name, ApiException error) { errors_.insert(name, std::move(error)); }
  // Answers are kept apart from errors, so an answer set before the failure applies again.
  void succeed(const QString& name) { errors_.remove(name); }
  // Matches the exact key: an answer stored for "device:d1" does not count as one for "device".
  bool hasAnswer(const QString& name) const { return answers_.contains(name); }

  // Resumes every waiting call, in call order.
  void release() {
    // A resumed call may run straight on into another repository call. With `hold` still on, that
    // call joins the emptied list, so the loop's vector is not changed under it and the newcomer
    // waits for the next release.
    auto waiting = std::exchange(waiting_, {});
    for (auto h : waiting) h.resume();
  }
  int waiting() const { return static_cast<int>(waiting_.size()); }

  QStringList names() const {
    QStringList out;
    for (const Call& c : calls) out << c.name;
    return out;
  }
  int count(const QString& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name;
    return n;
  }
  // The newest call of that name, or null. The pointer leads into `calls`, so another logged call
  // may reallocate the vector and leave it dangling.
  const Call* last(const QString& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  QString serverLabel() const override { return QStringLiteral("https://fake.test"); }
  // What freshAnswers() tells; by default nothing, as a repository that
  // does not count.
  std::optional<quint64> decodedAnswers;
  std::optional<quint64> freshAnswers() const override { return decodedAnswers; }

  QCoro::Task<ServerInfo> info() override { return reply<ServerInfo>("info"); }
  QCoro::Task<> logout() override { return replyVoid("logout"); }
  QCoro::Task<MeResult> me() override {
    // Checked before `reply` raises the counter, so a `me` does not count itself. With `me` and
    // `devices` of one refresh held, the counter is 2 and a second `me` makes `overlaps` 1.
    if (refreshLoadsInFlight > 0) ++overlaps;
    return reply<MeResult>("me");
  }
  QCoro::Task<User> updateMe(std::optional<QString> displayName,
                             std::optional<QString> locale) override {
    // A left-out optional is logged as "-" to keep the positions fixed: a new name without a
    // locale gives {name, "-"}.
    return reply<User>("updateMe", {displayName.value_or("-"), locale.value_or("-")});
  }
  QCoro::Task<User> disconnectGoogle() override { return reply<User>("disconnectGoogle"); }
  QCoro::Task<QStringList> myGames() override { return reply<QStringList>("myGames"); }
  QCoro::Task<QList<Device>> devices(std::optional<QString> viewFrom) override {
    // `viewFrom` goes into its own field of the log entry, so `args` stays empty here.
    return reply<QList<Device>>("devices", {}, viewFrom);
  }
  QCoro::Task<DeviceDetail> device(QString id, std::optional<QString> viewFrom) override {
    // One plain "device" answer can serve all ids, while a keyed one overrides it for its own id.
    return reply<DeviceDetail>("device", {id}, viewFrom, QStringLiteral("device:") + id);
  }
  // The second argument is the patch's JSON body.
  QCoro::Task<DeviceDetail> updateDevice(QString id, DevicePatch patch,
                                         std::optional<QString> viewFrom) override {
    return reply<DeviceDetail>("updateDevice", {id, QString::fromStdString(patch.toJson().dump())},
                               viewFrom);
  }
  QCoro::Task<> deleteDevice(QString id) override { return replyVoid("deleteDevice", {id}); }
  QCoro::Task<AuthKey> createAuthKey(int expiresInSeconds) override {
    return reply<AuthKey>("createAuthKey", {QString::number(expiresInSeconds)});
  }
  QCoro::Task<QList<Friend>> friends() override { return reply<QList<Friend>>("friends"); }
  QCoro::Task<FriendRequests> friendRequests() override {
    return reply<FriendRequests>("friendRequests");
  }
  QCoro::Task<FriendRequest> sendFriendRequest(QString who) override {
    return reply<FriendRequest>("sendFriendRequest", {who});
  }
  QCoro::Task<Friend> acceptFriendRequest(QString id) override {
    return reply<Friend>("acceptFriendRequest", {id});
  }
  QCoro::Task<> declineFriendRequest(QString id) override {
    return replyVoid("declineFriendRequest", {id});
  }
  QCoro::Task<> removeFriend(QString userId) override {
    return replyVoid("removeFriend", {userId});
  }
  QCoro::Task<QList<GameProfile>> commonGames(QString userId) override {
    return reply<QList<GameProfile>>("commonGames", {userId});
  }
  QCoro::Task<ShareBundle> createShares(CreateShares) override {
    // The request itself is not logged, just that the call was made.
    return reply<ShareBundle>("createShares");
  }
  QCoro::Task<QList<Share>> shares(QString direction) override {
    // The key lets the two directions have different answers; a plain "shares" answer serves both.
    return reply<QList<Share>>("shares", {direction}, std::nullopt,
                               QStringLiteral("shares:") + direction);
  }
  QCoro::Task<QList<ShareBundle>> bundles() override {
    return reply<QList<ShareBundle>>("bundles");
  }
  QCoro::Task<ShareBundle> acceptBundle(QString id) override {
    return reply<ShareBundle>("acceptBundle", {id});
  }
  QCoro::Task<ShareBundle> declineBundle(QString id) override {
    return reply<ShareBundle>("declineBundle", {id});
  }
  QCoro::Task<Share> revokeShare(QString id) override {
    // With a key per share, a test can fail one revocation, "revokeShare:s1", while others
    // succeed.
    return reply<Share>("revokeShare", {id}, std::nullopt, QStringLiteral("revokeShare:") + id);
  }
  QCoro::Task<ExitNodes> exitNodes(std::optional<QString> viewFrom) override {
    return reply<ExitNodes>("exitNodes", {}, viewFrom);
  }
  QCoro::Task<QList<GameProfile>> games() override { return reply<QList<GameProfile>>("games"); }
  QCoro::Task<Rooms> rooms(std::optional<QString> viewFrom) override {
    return reply<Rooms>("rooms", {}, viewFrom);
  }
  QCoro::Task<Room> createRoom(QString name, QString gameId, QString hostDeviceId,
                               std::optional<QString> customGame, std::optional<QList<PortRule>>,
                               bool lanEmulation, QStringList inviteUserIds) override {
    // The port rules are not logged. Invited ids are joined by commas into one entry, so "a" and
    // "b" become "a,b" and an empty list becomes an empty string.
    return reply<Room>("createRoom", {name, gameId, hostDeviceId, customGame.value_or("-"),
                                      lanEmulation ? "lan" : "-", inviteUserIds.join(',')});
  }
  QCoro::Task<Room> inviteToRoom(QString roomId, QStringList userIds) override {
    return reply<Room>("inviteToRoom", {roomId, userIds.join(',')});
  }
  QCoro::Task<Room> joinRoom(QString roomId, QString deviceId) override {
    return reply<Room>("joinRoom", {roomId, deviceId});
  }
  QCoro::Task<Room> setReady(QString roomId, bool ready) override {
    return reply<Room>("setReady", {roomId, ready ? "true" : "false"});
  }
  QCoro::Task<> leaveRoom(QString roomId) override { return replyVoid("leaveRoom", {roomId}); }
  QCoro::Task<Room> closeRoom(QString roomId) override {
    return reply<Room>("closeRoom", {roomId});
  }
  QCoro::Task<Room> setRoomHost(QString roomId, QString deviceId) override {
    return reply<Room>("setRoomHost", {roomId, deviceId});
  }
  QCoro::Task<DnsState> dns() override { return reply<DnsState>("dns"); }
  QCoro::Task<DnsState> setDns(DnsConfig config) override {
    // Stored at the moment of the call, so a test can read it even while the call is held or after
    // it failed.
    lastDnsConfig = std::move(config);
    return reply<DnsState>("setDns");
  }
  QCoro::Task<DnsSuggestion> shareDns(QString recipientId) override {
    return reply<DnsSuggestion>("shareDns", {recipientId});
  }
  QCoro::Task<QList<DnsSuggestion>> dnsSuggestions() override {
    return reply<QList<DnsSuggestion>>("dnsSuggestions");
  }
  QCoro::Task<DnsState> applyDnsSuggestion(QString id) override {
    return reply<DnsState>("applyDnsSuggestion", {id});
  }
  QCoro::Task<> dismissDnsSuggestion(QString id) override {
    return replyVoid("dismissDnsSuggestion", {id});
  }
  QCoro::Task<DnsState> restoreDns() override { return reply<DnsState>("restoreDns"); }
  QCoro::Task<NotificationsResult> notifications() override {
    return reply<NotificationsResult>("notifications");
  }
  QCoro::Task<> markNotificationRead(QString id) override {
    return replyVoid("markNotificationRead", {id});
  }
  QCoro::Task<> markAllNotificationsRead() override {
    return replyVoid("markAllNotificationsRead");
  }

 protected:
  // The awaiter behind `hold`. With `hold` off it does not suspend, and the whole call finishes
  // before it returns to its caller.
  struct Gate {
    BasicFakeRepository* repo;
    bool await_ready() const noexcept { return !repo->hold; }
    void await_suspend(std::coroutine_handle<> h) { repo->waiting_.push_back(h); }
    void await_resume() const noexcept {}
  };

  // Errors and answers are looked up under `key` (the name unless given).
  template <typename T>
  QCoro::Task<T> reply(QString name, QStringList args = {},
                       std::optional<QString> viewFrom = std::nullopt, QString key = {}) {
    if (key.isEmpty()) key = name;
    // Logged ahead of the gate, so a held call already shows up in `calls`.
    calls.push_back({name, args, viewFrom});
    const bool refreshLoad = isRefreshLoad(name);
    refreshLoadsInFlight += refreshLoad;
    // The call may be suspended here long after its caller's arguments are gone, which is why the
    // parameters are taken by value and live in the coroutine frame.
    co_await Gate{this};
    // Lowered before the error is thrown, so a failed load does not stay counted as in flight.
    refreshLoadsInFlight -= refreshLoad;
    auto error = lookupError(name, key);
    if (error) throw *error;
    // The key is tried first, then the plain name, then a default-built record.
    auto it = answers_.find(key);
    if (it == answers_.end()) it = answers_.find(name);
    if (it == answers_.end()) co_return T{};
    // Copies the value out, so the same answer serves later calls too.
    co_return std::any_cast<T>(*it);
  }
  // Has no key and does not touch the in-flight counter, since none of the operations using it is
  // a refresh load.
  QCoro::Task<> replyVoid(QString name, QStringList args = {}) {
    calls.push_back({name, args, std::nullopt});
    co_await Gate{this};
    auto error = lookupError(name, name);
    if (error) throw *error;
  }
  static bool isRefreshLoad(const QString& name) {
    // A load that is added to a refresh must be listed here too, or overlaps during it go
    // uncounted.
    static const QStringList loads = {
        "me",      "devices",        "friends",       "friendRequests", "shares",
        "bundles", "exitNodes",      "games",         "myGames",        "rooms",
        "dns",     "dnsSuggestions", "notifications", "device"};
    return loads.contains(name);
  }
  // Both the key and the plain name are tried before any answer is looked at, so `fail("shares",
  // ...)` beats an answer set for "shares:incoming".
  std::optional<ApiException> lookupError(const QString& name, const QString& key) const {
    auto it = errors_.find(key);
    if (it == errors_.end()) it = errors_.find(name);
    if (it == errors_.end()) return std::nullopt;
    return *it;
  }

  QHash<QString, std::any> answers_;
  QHash<QString, ApiException> errors_;
  // Plain handles that own nothing: a waiting coroutine and this object must both still exist when
  // `release()` resumes it.
  std::vector<std::coroutine_handle<>> waiting_;
};

using FakePruvelRepository = BasicFakeRepository<>;
