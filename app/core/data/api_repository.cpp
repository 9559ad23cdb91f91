/*
 * Turns each server operation into one HTTP request and its JSON answer into a typed model. The
 * methods build a path, query or body from their arguments, pass it to the shared caller, and feed
 * the answer to a model's fromJson. Plain reads go through getAs with a decoder, while changes go
 * through post or call. The sign-in methods all end in signIn, which stores the token that later
 * requests use, and logout clears it. That token lives in the shared caller, so the repository
 * object itself holds no session state.
 */
#include "core/data/api_repository.h"

#include "core/data/api_caller.h"
#include "core/data/api_exception.h"
#include "core/data/server_url.h"
#include "core/models/app_notification.h"
#include "core/models/auth_key.h"
#include "core/models/auth_result.h"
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
#include "core/models/json_helpers.h"
#include "core/models/me_result.h"
#include "core/models/port_rule.h"
#include "core/models/room.h"
#include "core/models/server_info.h"
#include "core/models/share.h"
#include "core/models/share_bundle.h"
#include "core/models/user.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// QString holds UTF-16, while nlohmann::json expects its strings in UTF-8, so text bound for a
// request body passes through here. For example, "é" becomes the two bytes C3 A9.
std::string utf8(const QString& s) {
  return s.toStdString();
}

// Gives callers an object they can look keys up in, whatever came back. A missing body, an array
// or a bare string all become {}, so a lookup then finds no key. The result is a copy and does not
// depend on the lifetime of `v`.
json objectOf(const std::optional<json>& v) {
  return v && v->is_object() ? *v : json::object();
}

// The key is in the map even when no viewer is given. Its value is then nullopt, which stays
// distinct from an empty string.
QueryMap viewFromQuery(const std::optional<QString>& viewFrom) {
  return {{"view_from", viewFrom}};
}

// The redirect URI and verifier must be those used when the code was requested, since an OAuth
// code exchange checks them against that request. That is why the three travel together in one
// GoogleCode.
ordered_json googleBody(const GoogleCode& code) {
  return ordered_json{{"code", utf8(code.code)},
                      {"code_verifier", utf8(code.codeVerifier)},
                      {"redirect_uri", utf8(code.redirectUri)}};
}

// Starts from array() because a default-constructed value is null. An empty list therefore goes
// out as [] and not as null, while {"a", "b"} gives ["a","b"].
ordered_json stringArray(const QStringList& list) {
  ordered_json out = ordered_json::array();
  for (const QString& s : list) out.push_back(utf8(s));
  return out;
}

// Only the id goes through pathSegment, so the slashes written here stay separators.
QString devicePath(const QString& id) {
  return QStringLiteral("/devices/") + pathSegment(id);
}
// `action` must be a Latin-1, null-terminated string; the callers here pass literals. With an id
// that pathSegment leaves as it is, such as 7, and "join", the result is /rooms/7/join.
QString roomPath(const QString& id, const char* action) {
  return QStringLiteral("/rooms/") + pathSegment(id) + QLatin1Char('/') + QLatin1String(action);
}

}  // namespace

// The address is normalized before the caller exists, so a bad one throws out of the constructor
// and no caller is made. The leading :: picks the free function over the static member of the same
// name.
ApiRepository::ApiRepository(const QString& serverUrl, std::optional<QString> token,
                             HttpTimeouts timeouts)
    : caller_(std::make_shared<ApiCaller>(::normalizeServerUrl(serverUrl), std::move(token),
                                          timeouts)) {}

// Gives up only this object's reference to the caller. Coroutines still running hold their own, so
// the caller goes away with the last of them.
ApiRepository::~ApiRepository() = default;

// The :: is essential here: without it the name would resolve to this very method and recurse
// without end. The same holds for isInsecureRemote below.
QUrl ApiRepository::normalizeServerUrl(const QString& text) {
  return ::normalizeServerUrl(text);
}
bool ApiRepository::isInsecureRemote(const QString& text) {
  return ::isInsecureRemote(text);
}

QUrl ApiRepository::baseUrl() const {
  return caller_->baseUrl();
}
// Uses the encoded form of the URL, so the label is plain ASCII: spaces appear percent-encoded and
// an international host name in its xn-- form.
QString ApiRepository::serverLabel() const {
  return QString::fromUtf8(caller_->baseUrl().toEncoded());
}

std::optional<quint64> ApiRepository::freshAnswers() const {
  return caller_->freshDecodes();
}

// Read from the caller each time, so a sign-in or a logout shows here as soon as it has taken
// effect.
std::optional<QString> ApiRepository::token() const {
  return caller_->token();
}
// The callback moves into the shared caller, which can outlive this object while calls run.
// Whatever it captures must therefore outlive those calls too, not just the repository.
void ApiRepository::setOnUnauthorized(std::function<void()> callback) {
  caller_->setOnUnauthorized(std::move(callback));
}

// Shared end of the three sign-in methods. It uses exchange because the error below needs the HTTP
// status as well as the body. The false matches info(), while calls that need a session, such as
// logout(), pass true.
QCoro::Task<AuthResult> ApiRepository::signIn(QString path, ordered_json body) {
  // Copies the shared pointer into the coroutine frame before the first suspension. After a
  // co_await the repository may be gone, so from there on only `c` and locals may be used, not
  // members. The coroutines below follow the same rule, and take their arguments by value for the
  // same reason.
  const auto c = caller_;
  const auto answer = co_await c->exchange("POST", std::move(path), false, std::move(body));
  // Kept as a named local because `token` below may refer into it. An answer without a body
  // becomes {}, which has no token and so ends in "bad_response".
  const json object = objectOf(answer.body);
  const json& token = member(object, "token");
  // A sign-in that yields no token must not pass for one.
  if (!token.is_string() || token.get_ref<const std::string&>().empty())
    throw ApiException(QStringLiteral("bad_response"), QStringLiteral("No token from server"),
                       answer.status);
  // Decoding comes before setToken, so if fromJson throws, the token held so far stays in place.
  const AuthResult result = AuthResult::fromJson(object);
  c->setToken(result.token());
  co_return result;
}

// Not a coroutine itself: it builds the body and hands back signIn's task. The body is passed by
// value, so nothing in the task refers to these parameters.
QCoro::Task<AuthResult> ApiRepository::login(QString login, QString password) {
  return signIn(QStringLiteral("/auth/login"),
                ordered_json{{"login", utf8(login)}, {"password", utf8(password)}});
}

QCoro::Task<AuthResult> ApiRepository::registerAccount(QString username, QString email,
                                                       QString password, QString displayName,
                                                       QString inviteCode) {
  ordered_json body{
      {"username", utf8(username)}, {"email", utf8(email)}, {"password", utf8(password)}};
  // Optional fields left blank are omitted, so the server sees a missing key and not an empty
  // string. With both blank, the body holds just username, email and password.
  if (!displayName.isEmpty()) body["display_name"] = utf8(displayName);
  if (!inviteCode.isEmpty()) body["invite_code"] = utf8(inviteCode);
  return signIn(QStringLiteral("/auth/register"), std::move(body));
}

QCoro::Task<AuthResult> ApiRepository::googleSignIn(GoogleCode code,
                                                    std::optional<QString> inviteCode) {
  ordered_json body = googleBody(code);
  // No code and an empty code are treated alike: either way the key is left out.
  if (inviteCode && !inviteCode->isEmpty()) body["invite_code"] = utf8(*inviteCode);
  return signIn(QStringLiteral("/auth/google"), std::move(body));
}

// Goes through post and not signIn, because the user is already signed in: the answer is read for
// its "user" entry, and the stored token is left alone.
QCoro::Task<User> ApiRepository::connectGoogle(GoogleCode code) {
  const auto c = caller_;
  const json answer = co_await c->post(QStringLiteral("/me/google"), googleBody(code));
  co_return User::fromJson(asJson(member(answer, "user")));
}

// Passes false as its last argument, like the sign-in requests, so it can be asked before there is
// a session.
QCoro::Task<ServerInfo> ApiRepository::info() {
  const auto c = caller_;
  auto read = c->getAs<ServerInfo>(QStringLiteral("/info"), {}, &ServerInfo::fromJson, false);
  co_return co_await read;
}

// The request goes first because it needs the token that is cleared afterwards. The catch relies
// on the caller reporting failures as ApiException; that is what lets the clearing run when the
// server can't be reached. Start a new sign-in only after this has finished, or the clearing would
// drop its token.
QCoro::Task<> ApiRepository::logout() {
  const auto c = caller_;
  try {
    co_await c->call("POST", QStringLiteral("/auth/logout"), true);
  } catch (const ApiException&) {
  }
  c->setToken(std::nullopt);
}

QCoro::Task<MeResult> ApiRepository::me() {
  const auto c = caller_;
  auto read = c->getAs<MeResult>(QStringLiteral("/me"), {}, &MeResult::fromJson);
  co_return co_await read;
}

// nullopt means "leave unchanged" and omits the key, while an empty string is sent as a value.
// This differs from registerAccount, which drops empty strings. With only a locale of "de", the
// body is {"locale":"de"}; with neither argument it is {}, thanks to the explicit object().
QCoro::Task<User> ApiRepository::updateMe(std::optional<QString> displayName,
                                          std::optional<QString> locale) {
  const auto c = caller_;
  ordered_json body = ordered_json::object();
  if (displayName) body["display_name"] = utf8(*displayName);
  if (locale) body["locale"] = utf8(*locale);
  const json answer = objectOf(co_await c->call("PATCH", QStringLiteral("/me"), true, body));
  co_return User::fromJson(asJson(member(answer, "user")));
}

QCoro::Task<User> ApiRepository::disconnectGoogle() {
  const auto c = caller_;
  const json answer = objectOf(co_await c->call("DELETE", QStringLiteral("/me/google"), true));
  co_return User::fromJson(asJson(member(answer, "user")));
}

QCoro::Task<QStringList> ApiRepository::myGames() {
  const auto c = caller_;
  auto read = c->getAs<QStringList>(QStringLiteral("/me/games"), {}, [](const json& answer) {
    return asStringList(member(answer, "game_ids"));
  });
  co_return co_await read;
}

QCoro::Task<QList<Device>> ApiRepository::devices(std::optional<QString> viewFrom) {
  const auto c = caller_;
  auto read = c->getAs<QList<Device>>(
      QStringLiteral("/devices"), viewFromQuery(viewFrom),
      [](const json& answer) { return asList(member(answer, "devices"), Device::fromJson); });
  co_return co_await read;
}

QCoro::Task<DeviceDetail> ApiRepository::device(QString id, std::optional<QString> viewFrom) {
  const auto c = caller_;
  const QString path = devicePath(id);
  auto read = c->getAs<DeviceDetail>(path, viewFromQuery(viewFrom), &DeviceDetail::fromJson);
  co_return co_await read;
}

// The patch travels in the body and the viewer in the query. The answer decodes to the same type
// as device(), so a screen can show it without a second read.
QCoro::Task<DeviceDetail> ApiRepository::updateDevice(QString id, DevicePatch patch,
                                                      std::optional<QString> viewFrom) {
  const auto c = caller_;
  const QString path = devicePath(id);
  const auto answer =
      co_await c->call("PATCH", path, true, patch.toJson(), viewFromQuery(viewFrom));
  co_return DeviceDetail::fromJson(objectOf(answer));
}

QCoro::Task<> ApiRepository::deleteDevice(QString id) {
  const auto c = caller_;
  const QString path = devicePath(id);
  co_await c->call("DELETE", path, true);
}

// The lifetime goes out as given, with no range check here. For 3600 the body is
// {"reusable":false,"expires_in_seconds":3600}.
QCoro::Task<AuthKey> ApiRepository::createAuthKey(int expiresInSeconds) {
  const auto c = caller_;
  const ordered_json body{{"reusable", false}, {"expires_in_seconds", expiresInSeconds}};
  co_return AuthKey::fromJson(co_await c->post(QStringLiteral("/auth-keys"), body));
}

QCoro::Task<QList<Friend>> ApiRepository::friends() {
  const auto c = caller_;
  auto read = c->getAs<QList<Friend>>(QStringLiteral("/friends"), {}, [](const json& answer) {
    return asList(member(answer, "friends"), Friend::fromJson);
  });
  co_return co_await read;
}

QCoro::Task<FriendRequests> ApiRepository::friendRequests() {
  const auto c = caller_;
  auto read =
      c->getAs<FriendRequests>(QStringLiteral("/friends/requests"), {}, &FriendRequests::fromJson);
  co_return co_await read;
}

QCoro::Task<FriendRequest> ApiRepository::sendFriendRequest(QString usernameOrEmail) {
  const auto c = caller_;
  // Both pairs of braces matter: a list holding one key-value pair becomes an object. With a
  // single pair of braces, nlohmann::json would build an array of two strings. The other one-field
  // bodies below rely on this too.
  const ordered_json body{{"username_or_email", utf8(usernameOrEmail)}};
  co_return FriendRequest::fromJson(co_await c->post(QStringLiteral("/friends/requests"), body));
}

// Takes the id of the request, but the answer is the resulting Friend. removeFriend, in contrast,
// takes a user's id.
QCoro::Task<Friend> ApiRepository::acceptFriendRequest(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/friends/requests/") + pathSegment(id) + "/accept";
  co_return Friend::fromJson(co_await c->post(path));
}

QCoro::Task<> ApiRepository::declineFriendRequest(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/friends/requests/") + pathSegment(id) + "/decline";
  co_await c->post(path);
}

QCoro::Task<> ApiRepository::removeFriend(QString userId) {
  const auto c = caller_;
  const QString path = QStringLiteral("/friends/") + pathSegment(userId);
  co_await c->call("DELETE", path, true);
}

QCoro::Task<QList<GameProfile>> ApiRepository::commonGames(QString userId) {
  const auto c = caller_;
  const QString path = QStringLiteral("/friends/") + pathSegment(userId) + "/common-games";
  auto read = c->getAs<QList<GameProfile>>(path, {}, [](const json& answer) {
    return asList(member(answer, "games"), GameProfile::fromJson);
  });
  co_return co_await read;
}

QCoro::Task<ShareBundle> ApiRepository::createShares(CreateShares request) {
  const auto c = caller_;
  co_return ShareBundle::fromJson(co_await c->post(QStringLiteral("/shares"), request.toJson()));
}

// `direction` is sent unchanged, and the status filter is fixed, so shares in other states are not
// asked for.
QCoro::Task<QList<Share>> ApiRepository::shares(QString direction) {
  const auto c = caller_;
  const QueryMap query{{"direction", direction}, {"status", QStringLiteral("pending,active")}};
  auto read = c->getAs<QList<Share>>(QStringLiteral("/shares"), query, [](const json& answer) {
    return asList(member(answer, "shares"), Share::fromJson);
  });
  co_return co_await read;
}

// Asks only for incoming bundles still pending, the ones acceptBundle and declineBundle can
// answer.
QCoro::Task<QList<ShareBundle>> ApiRepository::bundles() {
  const auto c = caller_;
  const QueryMap query{{"direction", QStringLiteral("incoming")},
                       {"status", QStringLiteral("pending")}};
  auto read = c->getAs<QList<ShareBundle>>(
      QStringLiteral("/shares/bundles"), query,
      [](const json& answer) { return asList(member(answer, "bundles"), ShareBundle::fromJson); });
  co_return co_await read;
}

QCoro::Task<ShareBundle> ApiRepository::acceptBundle(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/shares/bundles/") + pathSegment(id) + "/accept";
  co_return ShareBundle::fromJson(co_await c->post(path));
}

QCoro::Task<ShareBundle> ApiRepository::declineBundle(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/shares/bundles/") + pathSegment(id) + "/decline";
  co_return ShareBundle::fromJson(co_await c->post(path));
}

// Expects the id of a single share, not of a bundle.
QCoro::Task<Share> ApiRepository::revokeShare(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/shares/") + pathSegment(id) + "/revoke";
  co_return Share::fromJson(co_await c->post(path));
}

QCoro::Task<ExitNodes> ApiRepository::exitNodes(std::optional<QString> viewFrom) {
  const auto c = caller_;
  auto read = c->getAs<ExitNodes>(QStringLiteral("/exit-nodes"), viewFromQuery(viewFrom),
                                  &ExitNodes::fromJson);
  co_return co_await read;
}

QCoro::Task<QList<GameProfile>> ApiRepository::games() {
  const auto c = caller_;
  auto read = c->getAs<QList<GameProfile>>(QStringLiteral("/games"), {}, [](const json& answer) {
    return asList(member(answer, "games"), GameProfile::fromJson);
  });
  co_return co_await read;
}

QCoro::Task<Rooms> ApiRepository::rooms(std::optional<QString> viewFrom) {
  const auto c = caller_;
  auto read = c->getAs<Rooms>(QStringLiteral("/rooms"), viewFromQuery(viewFrom), &Rooms::fromJson);
  co_return co_await read;
}

// Optional settings are sent only when set, while the LAN flag and the invite list are always in
// the body. Without invitees, the list goes out as [].
QCoro::Task<Room> ApiRepository::createRoom(QString name, QString gameId, QString hostDeviceId,
                                            std::optional<QString> customGame,
                                            std::optional<QList<PortRule>> customPorts,
                                            bool lanEmulation, QStringList inviteUserIds) {
  const auto c = caller_;
  ordered_json body{
      {"name", utf8(name)}, {"game_id", utf8(gameId)}, {"host_device_id", utf8(hostDeviceId)}};
  if (customGame) body["custom_game"] = utf8(*customGame);
  // nullopt leaves the key out, but a present, empty list is sent as []. The two therefore reach
  // the server as different requests.
  if (customPorts) {
    ordered_json ports = ordered_json::array();
    for (const PortRule& rule : *customPorts) ports.push_back(rule.toJson());
    body["custom_ports"] = std::move(ports);
  }
  body["lan_emulation"] = lanEmulation;
  body["invite_user_ids"] = stringArray(inviteUserIds);
  co_return Room::fromJson(co_await c->post(QStringLiteral("/rooms"), std::move(body)));
}

QCoro::Task<Room> ApiRepository::inviteToRoom(QString roomId, QStringList userIds) {
  const auto c = caller_;
  const QString path = roomPath(roomId, "invite");
  const ordered_json body{{"user_ids", stringArray(userIds)}};
  co_return Room::fromJson(co_await c->post(path, body));
}

QCoro::Task<Room> ApiRepository::joinRoom(QString roomId, QString deviceId) {
  const auto c = caller_;
  const QString path = roomPath(roomId, "join");
  const ordered_json body{{"device_id", utf8(deviceId)}};
  co_return Room::fromJson(co_await c->post(path, body));
}

// One endpoint serves both directions: the flag in the body sets or withdraws readiness, so
// repeating a call with the same value sends the same request.
QCoro::Task<Room> ApiRepository::setReady(QString roomId, bool ready) {
  const auto c = caller_;
  const QString path = roomPath(roomId, "ready");
  const ordered_json body{{"ready", ready}};
  co_return Room::fromJson(co_await c->post(path, body));
}

// The answer's content is ignored, so there is no Room to show afterwards, unlike with closeRoom.
// A failure still reaches the awaiting code as an exception.
QCoro::Task<> ApiRepository::leaveRoom(QString roomId) {
  const auto c = caller_;
  const QString path = roomPath(roomId, "leave");
  co_await c->post(path);
}

QCoro::Task<Room> ApiRepository::closeRoom(QString roomId) {
  const auto c = caller_;
  const QString path = roomPath(roomId, "close");
  co_return Room::fromJson(co_await c->post(path));
}

QCoro::Task<Room> ApiRepository::setRoomHost(QString roomId, QString deviceId) {
  const auto c = caller_;
  const QString path = roomPath(roomId, "host");
  const ordered_json body{{"device_id", utf8(deviceId)}};
  co_return Room::fromJson(co_await c->post(path, body));
}

QCoro::Task<DnsState> ApiRepository::dns() {
  const auto c = caller_;
  auto read = c->getAs<DnsState>(QStringLiteral("/dns"), {}, &DnsState::fromJson);
  co_return co_await read;
}

// The settings are nested under "config", so the body is {"config":{...}} and not the bare object.
// The answer decodes to the same DnsState that dns() yields.
QCoro::Task<DnsState> ApiRepository::setDns(DnsConfig config) {
  const auto c = caller_;
  const ordered_json body{{"config", config.toJson()}};
  const auto answer = co_await c->call("PUT", QStringLiteral("/dns"), true, body);
  co_return DnsState::fromJson(objectOf(answer));
}

QCoro::Task<DnsSuggestion> ApiRepository::shareDns(QString recipientId) {
  const auto c = caller_;
  const ordered_json body{{"recipient_id", utf8(recipientId)}};
  co_return DnsSuggestion::fromJson(co_await c->post(QStringLiteral("/dns/share"), body));
}

QCoro::Task<QList<DnsSuggestion>> ApiRepository::dnsSuggestions() {
  const auto c = caller_;
  auto read = c->getAs<QList<DnsSuggestion>>(
      QStringLiteral("/dns/suggestions"), {}, [](const json& answer) {
        return asList(member(answer, "suggestions"), DnsSuggestion::fromJson);
      });
  co_return co_await read;
}

// Returns the DNS state from the answer, so the caller can show the result without calling dns()
// again. Dismissing a suggestion returns nothing.
QCoro::Task<DnsState> ApiRepository::applyDnsSuggestion(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/dns/suggestions/") + pathSegment(id) + "/apply";
  co_return DnsState::fromJson(co_await c->post(path));
}

QCoro::Task<> ApiRepository::dismissDnsSuggestion(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/dns/suggestions/") + pathSegment(id) + "/dismiss";
  co_await c->post(path);
}

QCoro::Task<DnsState> ApiRepository::restoreDns() {
  const auto c = caller_;
  co_return DnsState::fromJson(co_await c->post(QStringLiteral("/dns/restore")));
}

QCoro::Task<NotificationsResult> ApiRepository::notifications() {
  const auto c = caller_;
  auto read = c->getAs<NotificationsResult>(QStringLiteral("/notifications"), {},
                                            &NotificationsResult::fromJson);
  co_return co_await read;
}

// Returns no updated data: read notifications() again to see the effect. The same goes for
// markAllNotificationsRead.
QCoro::Task<> ApiRepository::markNotificationRead(QString id) {
  const auto c = caller_;
  const QString path = QStringLiteral("/notifications/") + pathSegment(id) + "/read";
  co_await c->post(path);
}

QCoro::Task<> ApiRepository::markAllNotificationsRead() {
  const auto c = caller_;
  co_await c->post(QStringLiteral("/notifications/read-all"));
}
