/*
 * Drives ApiRepository against local HTTP servers and checks both directions: the request an
 * operation sends and how its answer is read into models. The fixture's tests script or route
 * answers on a FakeHttpServer, run the returned coroutine to its end with mwtest::await, then look
 * at the server's journal or the repository's token. One session test uses FakeControlServer
 * instead, where a change made by one call shows up in later ones. The last tests send no request:
 * they check how a server address is normalised, refused or judged insecure.
 */
#include "core/data/api_repository.h"

#include <gtest/gtest.h>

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
#include "core/models/me_result.h"
#include "core/models/port_rule.h"
#include "core/models/room.h"
#include "core/models/server_info.h"
#include "core/models/share.h"
#include "core/models/share_bundle.h"
#include "core/models/user.h"
#include "fake_control_server/fake_control_server.h"
#include "qt_test_support.h"

using namespace mwtest;
using namespace std::chrono_literals;

namespace {

QString q(const char* s) {
  return QString::fromUtf8(s);
}

// Runs the task to its end and hands back the ApiException it throws; exceptions of other types
// pass through. If nothing is thrown, the test is marked as failed and an exception with an empty
// code is returned, so the caller's own check of the code fails too and the test can go on.
template <typename T>
ApiException failureOf(QCoro::Task<T> task) {
  try {
    mwtest::await(std::move(task));
  } catch (const ApiException& e) {
    return e;
  }
  ADD_FAILURE() << "no ApiException";
  return ApiException(QString(), QString());
}

class ApiRepositoryTest : public ::testing::Test {
 protected:
  // The address has a path and a trailing slash on purpose: requests must still come out under
  // /sub/api/v1, with no doubled slash.
  std::unique_ptr<ApiRepository> make(std::optional<QString> token = q("tok"),
                                      const std::string& path = "/sub") {
    return std::make_unique<ApiRepository>(QString::fromStdString(server.baseUrl() + path + "/"),
                                           std::move(token), HttpTimeouts{2s, 2s});
  }
  // gtest builds a new fixture for each test, so scripts, routes and the journal start out fresh.
  FakeHttpServer server;
};

// One row of the table below: an operation and the exact request it has to send.
struct Endpoint {
  const char* name;
  // Operations return different result types; erasing them to Task<> lets them share one table.
  std::function<QCoro::Task<>(ApiRepository&)> run;
  const char* method;
  const char* target;  // after the base path
  const char* body;    // nullptr: no body
  // Rows that end at the body expect a token to be sent; info and the sign-in calls say false.
  bool auth = true;
};

// Awaits a task and throws its result away, while an exception still comes through. The task is
// taken by value, so it lives in this coroutine's frame until it has finished.
template <typename T>
QCoro::Task<> drop(QCoro::Task<T> t) {
  co_await t;
}

// Lays a route for each row first, then runs the rows one by one and compares the recorded request
// with the row: method, target, headers and body. An operation may send exactly one request.
TEST_F(ApiRepositoryTest, EveryOperationSendsItsRequest) {
  CreateShares shares;
  shares.recipientId = q("u2");
  DevicePatch patch;
  patch.name = q("Desk");
  const GoogleCode google{q("c0de"), q("verif"), q("http://127.0.0.1:9/callback")};
  const QList<PortRule> ports{PortRule(PortProto::udp, 27015, 27016, q("game"))};

  const std::vector<Endpoint> table = {
      {"info", [](auto& r) { return drop(r.info()); }, "GET", "/info", nullptr, false},
      {"login", [](auto& r) { return drop(r.login(q("al"), q("pw"))); }, "POST", "/auth/login",
       R"({"login":"al","password":"pw"})", false},
      {"register",
       [](auto& r) { return drop(r.registerAccount(q("al"), q("a@x"), q("pw"), q(""), q("inv"))); },
       "POST", "/auth/register",
       R"({"username":"al","email":"a@x","password":"pw","invite_code":"inv"})", false},
      {"register full",
       [](auto& r) { return drop(r.registerAccount(q("al"), q("a@x"), q("pw"), q("Al"), q(""))); },
       "POST", "/auth/register",
       R"({"username":"al","email":"a@x","password":"pw","display_name":"Al"})", false},
      {"googleSignIn", [&](auto& r) { return drop(r.googleSignIn(google, q("inv"))); }, "POST",
       "/auth/google",
       R"({"code":"c0de","code_verifier":"verif","redirect_uri":"http://127.0.0.1:9/callback","invite_code":"inv"})",
       false},
      {"googleSignIn no invite", [&](auto& r) { return drop(r.googleSignIn(google, q(""))); },
       "POST", "/auth/google",
       R"({"code":"c0de","code_verifier":"verif","redirect_uri":"http://127.0.0.1:9/callback"})",
       false},
      {"me", [](auto& r) { return drop(r.me()); }, "GET", "/me", nullptr},
      {"updateMe", [](auto& r) { return drop(r.updateMe(q("N"), q("ar"))); }, "PATCH", "/me",
       R"({"display_name":"N","locale":"ar"})"},
      {"updateMe none", [](auto& r) { return drop(r.updateMe(std::nullopt, std::nullopt)); },
       "PATCH", "/me", "{}"},
      {"connectGoogle", [&](auto& r) { return drop(r.connectGoogle(google)); }, "POST",
       "/me/google",
       R"({"code":"c0de","code_verifier":"verif","redirect_uri":"http://127.0.0.1:9/callback"})"},
      {"disconnectGoogle", [](auto& r) { return drop(r.disconnectGoogle()); }, "DELETE",
       "/me/google", nullptr},
      {"myGames", [](auto& r) { return drop(r.myGames()); }, "GET", "/me/games", nullptr},
      {"devices", [](auto& r) { return drop(r.devices(std::nullopt)); }, "GET", "/devices",
       nullptr},
      {"devices empty view", [](auto& r) { return drop(r.devices(q(""))); }, "GET", "/devices",
       nullptr},
      {"devices view", [](auto& r) { return drop(r.devices(q("d 1"))); }, "GET",
       "/devices?view_from=d+1", nullptr},
      {"device", [](auto& r) { return drop(r.device(q("a/b c"), q("me"))); }, "GET",
       "/devices/a%2Fb%20c?view_from=me", nullptr},
      {"updateDevice", [&](auto& r) { return drop(r.updateDevice(q("d1"), patch, std::nullopt)); },
       "PATCH", "/devices/d1", R"({"name":"Desk"})"},
      {"deleteDevice", [](auto& r) { return drop(r.deleteDevice(q("d1"))); }, "DELETE",
       "/devices/d1", nullptr},
      {"createAuthKey", [](auto& r) { return drop(r.createAuthKey(600)); }, "POST", "/auth-keys",
       R"({"reusable":false,"expires_in_seconds":600})"},
      {"friends", [](auto& r) { return drop(r.friends()); }, "GET", "/friends", nullptr},
      {"friendRequests", [](auto& r) { return drop(r.friendRequests()); }, "GET",
       "/friends/requests", nullptr},
      {"sendFriendRequest", [](auto& r) { return drop(r.sendFriendRequest(q("bo@x"))); }, "POST",
       "/friends/requests", R"({"username_or_email":"bo@x"})"},
      {"acceptFriendRequest", [](auto& r) { return drop(r.acceptFriendRequest(q("r1"))); }, "POST",
       "/friends/requests/r1/accept", "{}"},
      {"declineFriendRequest", [](auto& r) { return drop(r.declineFriendRequest(q("r1"))); },
       "POST", "/friends/requests/r1/decline", "{}"},
      {"removeFriend", [](auto& r) { return drop(r.removeFriend(q("u2"))); }, "DELETE",
       "/friends/u2", nullptr},
      {"commonGames", [](auto& r) { return drop(r.commonGames(q("u2"))); }, "GET",
       "/friends/u2/common-games", nullptr},
      {"createShares", [&](auto& r) { return drop(r.createShares(shares)); }, "POST", "/shares",
       nullptr /* checked below against CreateShares::toJson */},
      {"shares", [](auto& r) { return drop(r.shares(q("outgoing"))); }, "GET",
       "/shares?direction=outgoing&status=pending%2Cactive", nullptr},
      {"bundles", [](auto& r) { return drop(r.bundles()); }, "GET",
       "/shares/bundles?direction=incoming&status=pending", nullptr},
      {"acceptBundle", [](auto& r) { return drop(r.acceptBundle(q("b1"))); }, "POST",
       "/shares/bundles/b1/accept", "{}"},
      {"declineBundle", [](auto& r) { return drop(r.declineBundle(q("b1"))); }, "POST",
       "/shares/bundles/b1/decline", "{}"},
      {"revokeShare", [](auto& r) { return drop(r.revokeShare(q("s1"))); }, "POST",
       "/shares/s1/revoke", "{}"},
      {"exitNodes", [](auto& r) { return drop(r.exitNodes(q("me"))); }, "GET",
       "/exit-nodes?view_from=me", nullptr},
      {"games", [](auto& r) { return drop(r.games()); }, "GET", "/games", nullptr},
      {"rooms", [](auto& r) { return drop(r.rooms(std::nullopt)); }, "GET", "/rooms", nullptr},
      {"createRoom",
       [&](auto& r) {
         // Each optional part is given here: the one PortRule becomes an object with proto, from,
         // to and label inside custom_ports.
         return drop(
             r.createRoom(q("LAN"), q("cs2"), q("d1"), q("Custom"), ports, true, {q("u2")}));
       },
       "POST", "/rooms",
       R"({"name":"LAN","game_id":"cs2","host_device_id":"d1","custom_game":"Custom","custom_ports":[{"proto":"udp","from":27015,"to":27016,"label":"game"}],"lan_emulation":true,"invite_user_ids":["u2"]})"},
      {"createRoom plain",
       [](auto& r) {
         // The two nullopt values leave custom_game and custom_ports out of the body altogether,
         // with no null sent. The empty invite list is still sent, as [].
         return drop(
             r.createRoom(q("LAN"), q("cs2"), q("d1"), std::nullopt, std::nullopt, false, {}));
       },
       "POST", "/rooms",
       R"({"name":"LAN","game_id":"cs2","host_device_id":"d1","lan_emulation":false,"invite_user_ids":[]})"},
      {"inviteToRoom",
       [](auto& r) {
         return drop(r.inviteToRoom(q("r1"), {q("u2"), q("u3")}));
       },
       "POST", "/rooms/r1/invite", R"({"user_ids":["u2","u3"]})"},
      {"joinRoom", [](auto& r) { return drop(r.joinRoom(q("r1"), q("d1"))); }, "POST",
       "/rooms/r1/join", R"({"device_id":"d1"})"},
      {"setReady", [](auto& r) { return drop(r.setReady(q("r1"), false)); }, "POST",
       "/rooms/r1/ready", R"({"ready":false})"},
      {"leaveRoom", [](auto& r) { return drop(r.leaveRoom(q("r1"))); }, "POST", "/rooms/r1/leave",
       "{}"},
      {"closeRoom", [](auto& r) { return drop(r.closeRoom(q("r1"))); }, "POST", "/rooms/r1/close",
       "{}"},
      {"setRoomHost", [](auto& r) { return drop(r.setRoomHost(q("r1"), q("d2"))); }, "POST",
       "/rooms/r1/host", R"({"device_id":"d2"})"},
      {"dns", [](auto& r) { return drop(r.dns()); }, "GET", "/dns", nullptr},
      {"setDns", [](auto& r) { return drop(r.setDns(DnsConfig())); }, "PUT", "/dns", nullptr},
      {"shareDns", [](auto& r) { return drop(r.shareDns(q("u2"))); }, "POST", "/dns/share",
       R"({"recipient_id":"u2"})"},
      {"dnsSuggestions", [](auto& r) { return drop(r.dnsSuggestions()); }, "GET",
       "/dns/suggestions", nullptr},
      {"applyDnsSuggestion", [](auto& r) { return drop(r.applyDnsSuggestion(q("g1"))); }, "POST",
       "/dns/suggestions/g1/apply", "{}"},
      {"dismissDnsSuggestion", [](auto& r) { return drop(r.dismissDnsSuggestion(q("g1"))); },
       "POST", "/dns/suggestions/g1/dismiss", "{}"},
      {"restoreDns", [](auto& r) { return drop(r.restoreDns()); }, "POST", "/dns/restore", "{}"},
      {"notifications", [](auto& r) { return drop(r.notifications()); }, "GET", "/notifications",
       nullptr},
      {"markNotificationRead", [](auto& r) { return drop(r.markNotificationRead(q("n1"))); },
       "POST", "/notifications/n1/read", "{}"},
      {"markAllNotificationsRead", [](auto& r) { return drop(r.markAllNotificationsRead()); },
       "POST", "/notifications/read-all", "{}"},
      {"logout", [](auto& r) { return drop(r.logout()); }, "POST", "/auth/logout", nullptr},
  };

  // The query is cut off before the route is laid: "/devices?view_from=d+1" becomes
  // "/sub/api/v1/devices". A target without "?" stays whole, since find then gives npos. Rows with
  // the same method and path lay the same route again, which does no harm as the answers are
  // equal.
  for (const auto& e : table)
    server.route(e.method,
                 std::string("/sub/api/v1") +
                     std::string(e.target).substr(0, std::string(e.target).find('?')),
                 [](const Call&) { return Answer::json(200, "{}"); });
  // A sign-in needs a token in its answer: with the plain {} laid above, login would fail with
  // bad_response.
  server.route("*", "/sub/api/v1/auth/{op}",
               [](const Call&) { return Answer::json(200, R"({"token":"fresh"})"); });
  for (const auto& e : table) {
    SCOPED_TRACE(e.name);
    // Each row gets its own repository, because a login stores the token it receives and a logout
    // clears it. With a shared one, later rows would send "Bearer fresh" or no token at all.
    auto repo = make();
    server.clearJournal();
    mwtest::await(e.run(*repo));
    // Stops the test here if nothing arrived, since the next line dereferences the last recorded
    // request.
    ASSERT_EQ(server.requestCount(), 1u);
    const auto req = *server.last();
    EXPECT_EQ(req.method, e.method);
    // The target includes the query, so escaping and order are pinned too: the id "a/b c" arrives
    // as a%2Fb%20c in the path, while "d 1" arrives as d+1 in the query.
    EXPECT_EQ(req.target, std::string("/sub/api/v1") + e.target);
    EXPECT_EQ(req.header("Accept"), "application/json");
    // The repository holds a token in every row, so a false row proves that the header is held
    // back, not that there was nothing to send.
    EXPECT_EQ(req.hasHeader("Authorization"), e.auth);
    if (e.auth) {
      EXPECT_EQ(req.header("Authorization"), "Bearer tok");
    }
    // These two rows hold nullptr although they do send a body, so they must be picked out by name
    // before the checks on e.body. Their bodies are compared with the models' own toJson; for DNS
    // the result is wrapped in "config".
    const std::string name = e.name;
    if (name == "createShares") {
      EXPECT_EQ(req.body, shares.toJson().dump());
    } else if (name == "setDns") {
      EXPECT_EQ(req.body, nlohmann::ordered_json({{"config", DnsConfig().toJson()}}).dump());
    } else if (e.body) {
      // Compared as text, so the order of the keys counts as well as their values.
      EXPECT_EQ(req.body, e.body);
      EXPECT_EQ(req.header("Content-Type"), "application/json; charset=utf-8");
    } else {
      // Besides the GET and DELETE rows, logout comes here: its POST has no body, unlike
      // acceptFriendRequest and its like, which send {}.
      EXPECT_TRUE(req.body.empty());
      EXPECT_FALSE(req.hasHeader("Content-Type"));
    }
  }
}

// Parts of an answer that have the wrong type are skipped or read as empty; a body that is not
// JSON and an error status still fail the call.
TEST_F(ApiRepositoryTest, AnswersAreReadLeniently) {
  auto repo = make();
  server.script("GET", "/sub/api/v1/devices",
                Answer::json(200, R"({"devices":[{"id":"d1","name":"Desk"},7,{"id":"d2"}]})"));
  const auto devices = mwtest::await(repo->devices(std::nullopt));
  // The bare 7 is left out and its neighbours are kept, so three entries give two devices.
  ASSERT_EQ(devices.size(), 2);
  EXPECT_EQ(devices[0].name(), q("Desk"));
  server.script("GET", "/sub/api/v1/me/games", Answer::json(200, R"({"game_ids":["a",1,"b"]})"));
  // The number 1 is dropped, not turned into the text "1".
  EXPECT_EQ(mwtest::await(repo->myGames()), QStringList({q("a"), q("b")}));
  // No body at all and, next, an array where an object is expected both read as an empty friend
  // list.
  server.script("GET", "/sub/api/v1/friends", Answer::empty(204));
  EXPECT_TRUE(mwtest::await(repo->friends()).isEmpty());
  server.script("GET", "/sub/api/v1/friends", Answer::json(200, "[]"));
  EXPECT_TRUE(mwtest::await(repo->friends()).isEmpty());
  // The status 200 does not help here: text that cannot be parsed as JSON is an error, not an
  // empty list.
  server.script("GET", "/sub/api/v1/friends", Answer::text(200, "ok"));
  EXPECT_EQ(failureOf(repo->friends()).code(), q("bad_response"));
  server.script("GET", "/sub/api/v1/friends", Answer::error(500, "db_down"));
  const auto e = failureOf(repo->friends());
  // The answer carries only a code, so the message falls back to "HTTP 500".
  EXPECT_EQ(e.toString(), q("ApiException(db_down, 500): HTTP 500"));
}

// A double ends near 1.8e308, so 1e400 cannot be held, and a plain nlohmann::json parse refuses
// the whole text because of it. Here the rest of the answer must survive. The raw string is split
// to insert 400 nines after a 1: an integer of 401 digits overflows just as well, without any
// exponent.
TEST_F(ApiRepositoryTest, ANumberOutOfRangeFailsOnlyTheFieldThatReadsIt) {
  auto repo = make();
  // Huge numbers in ignored keys, in arrays and next to strings that only
  // look like them; the device's traffic reads one and one in range.
  server.script("GET", "/sub/api/v1/devices", Answer::json(200, R"({"x":1e400,"devices":[
      {"id":"d1","name":"1e400 \"-2E+999","y":[-1E+400,1.5e999,1e-400],
       "z":1)" + std::string(400, '9') + R"(,
       "traffic_today":{"rx_bytes":1e400,"tx_bytes":5},
       "share_summary":{"friends":2,"ports":-1e400}}]})"));
  const auto devices = mwtest::await(repo->devices(std::nullopt));
  ASSERT_EQ(devices.size(), 1);
  // Number-like text inside a string must come through unchanged. The escaped quotes matter: they
  // do not end the string, so the -2E+999 after the first one is still text.
  EXPECT_EQ(devices[0].name(), q("1e400 \"-2E+999"));
  // rx_bytes falls back to 0 while tx_bytes next to it keeps its 5.
  EXPECT_EQ(devices[0].trafficToday().rxBytes(), 0);
  EXPECT_EQ(devices[0].trafficToday().txBytes(), 5);
  EXPECT_EQ(devices[0].shareSummary().friends(), 2);
  // This field is optional, so a number out of range reads as no value, not as 0.
  EXPECT_EQ(devices[0].shareSummary().ports(), std::nullopt);

  // A malformed number is still malformed.
  for (const char* body :
       {R"({"devices":[],"x":1e})", R"({"devices":[],"x":1e400e})", R"({"devices":[],"x":-})"}) {
    SCOPED_TRACE(body);
    // "1e" lacks its exponent digits, "1e400e" goes on after an overflowing number and "-" has no
    // digits at all. Putting up with size must not let broken JSON through.
    server.script("GET", "/sub/api/v1/devices", Answer::json(200, body));
    EXPECT_EQ(failureOf(repo->devices(std::nullopt)).code(), q("bad_response"));
  }
}

// Ids become path segments. An empty one would leave "/devices/" and a ".." can be resolved away
// as a step up, so a delete could address something else than one device.
TEST_F(ApiRepositoryTest, EmptyAndDotIdsAreRefusedBeforeAnyRequest) {
  auto repo = make();
  // The argument is evaluated before failureOf enters its try block, so the refusal has to travel
  // inside the task. Thrown straight from the call, it would escape the helper.
  EXPECT_EQ(failureOf(repo->device(q(""), std::nullopt)).code(), q("bad_request"));
  EXPECT_EQ(failureOf(repo->deleteDevice(q(".."))).code(), q("bad_request"));
  EXPECT_EQ(failureOf(repo->leaveRoom(q("."))).code(), q("bad_request"));
  EXPECT_EQ(failureOf(repo->removeFriend(q(""))).code(), q("bad_request"));
  EXPECT_EQ(server.requestCount(), 0u);
}

// Follows the token from none, through failed sign-ins and a good one, to logout. The counter runs
// along to show which failures invoke the callback; the steps build on each other, so their order
// matters.
TEST_F(ApiRepositoryTest, TokenLifeCycle) {
  auto repo = make(std::nullopt);
  int unauthorized = 0;
  repo->setOnUnauthorized([&] { ++unauthorized; });

  // A failed sign-in, or one whose answer carries no token, stores nothing.
  server.script("POST", "/sub/api/v1/auth/login", Answer::error(401, "bad_credentials"), 1);
  EXPECT_EQ(failureOf(repo->login(q("al"), q("pw"))).code(), q("bad_credentials"));
  // A missing token, an empty one, a number in its place and an empty body all count as no token.
  // Each is tried under three success statuses, which makes twelve sign-ins.
  for (const char* body : {R"({"user":{}})", R"({"token":""})", R"({"token":5})", ""}) {
    for (int status : {200, 201, 203}) {
      server.script("POST", "/sub/api/v1/auth/login", Answer::json(status, body), 1);
      const ApiException failure = failureOf(repo->login(q("al"), q("pw")));
      EXPECT_EQ(failure.code(), q("bad_response")) << body;
      // The status the server really sent.
      EXPECT_EQ(failure.status(), status) << body;
      EXPECT_EQ(repo->token(), std::nullopt);
    }
  }
  // Login is not an authenticated call, so its 401 is about the credentials given and must not be
  // reported as a lost session.
  EXPECT_EQ(unauthorized, 0);

  server.script("POST", "/sub/api/v1/auth/login", Answer::json(200, R"({"token":"t-1","user":{}})"),
                1);
  // The token is both handed to the caller and kept by the repository; the me() call below shows
  // that it is then sent.
  EXPECT_EQ(mwtest::await(repo->login(q("al"), q("pw"))).token(), q("t-1"));
  EXPECT_EQ(repo->token(), q("t-1"));
  server.script("GET", "/sub/api/v1/me", Answer::json(200, R"({"user":{"username":"al"}})"), 1);
  EXPECT_EQ(mwtest::await(repo->me()).user().username(), q("al"));
  EXPECT_EQ(server.last()->header("Authorization"), "Bearer t-1");

  // 401 on an authenticated call runs the callback once; logout clears the
  // token even when it fails.
  server.script("POST", "/sub/api/v1/auth/logout", Answer::empty(401), 1);
  // Awaited without failureOf: the 401 must not come out of logout as an exception, or the test
  // would fail here.
  mwtest::await(repo->logout());
  EXPECT_EQ(unauthorized, 1);
  // The old token was still on the request, so logout may clear it only after the request has been
  // given its header.
  EXPECT_EQ(server.last()->header("Authorization"), "Bearer t-1");
  EXPECT_EQ(repo->token(), std::nullopt);

  // Port 1 stands for a server that cannot be reached. Logout must still end without an exception
  // and forget the token.
  auto offline = std::make_unique<ApiRepository>(q("http://127.0.0.1:1"), q("t-2"));
  mwtest::await(offline->logout());
  EXPECT_EQ(offline->token(), std::nullopt);
}

// Shows that a full set of reads runs side by side. Each answer is held back until all the
// requests have arrived, so calls sent one after another could not succeed.
TEST_F(ApiRepositoryTest, ARefreshWorthOfRequestsIsInFlightTogether) {
  // Has to equal both the number of routes and the number of tasks below; with fewer tasks the
  // handlers would wait in vain.
  constexpr int kParallel = 14;
  for (const char* path : {"/me", "/me/games", "/devices", "/friends", "/friends/requests",
                           "/shares", "/shares/bundles", "/exit-nodes", "/games", "/rooms", "/dns",
                           "/dns/suggestions", "/notifications", "/info"}) {
    server.route("GET", std::string("/sub/api/v1") + path, [&](const Call&) {
      // Blocks this answer until 14 requests are in, or for 5 seconds at most. The 2 second limits
      // from make are shorter, so if some calls were queued behind others, the waiting ones would
      // fail with a timeout first.
      server.waitForRequests(kParallel, 5s);
      return Answer::json(200, "{}");
    });
  }
  auto repo = make();
  std::vector<QCoro::Task<>> tasks;
  // QCoro tasks start running when they are created, so each of these lines starts its call
  // without waiting for the one before.
  tasks.push_back(drop(repo->me()));
  tasks.push_back(drop(repo->myGames()));
  tasks.push_back(drop(repo->devices(std::nullopt)));
  tasks.push_back(drop(repo->friends()));
  tasks.push_back(drop(repo->friendRequests()));
  tasks.push_back(drop(repo->shares(q("incoming"))));
  tasks.push_back(drop(repo->bundles()));
  tasks.push_back(drop(repo->exitNodes(std::nullopt)));
  tasks.push_back(drop(repo->games()));
  tasks.push_back(drop(repo->rooms(std::nullopt)));
  tasks.push_back(drop(repo->dns()));
  tasks.push_back(drop(repo->dnsSuggestions()));
  tasks.push_back(drop(repo->notifications()));
  tasks.push_back(drop(repo->info()));
  repo.reset();  // calls in flight survive their repository
  // Awaiting also brings out any exception, so a call cut off by the reset above would fail the
  // test.
  for (auto& t : tasks) mwtest::await(std::move(t));
  EXPECT_EQ(server.maxInFlight(), kParallel);
}

// Plays one session in order: refused without a token, signed in, a device renamed and another
// deleted, then signed out. Later checks rely on the state that earlier calls left on the server.
TEST(FakeControlServerSession, SignsInAndWorksOnDevices) {
  FakeControlServer server;
  server.addDevice({{"id", "d1"}, {"name", "Desk"}});
  server.addDevice({{"id", "d2"}, {"name", "Phone"}});
  ApiRepository repo(QString::fromStdString(server.baseUrl()));
  int unauthorized = 0;
  repo.setOnUnauthorized([&] { ++unauthorized; });

  EXPECT_EQ(failureOf(repo.devices(std::nullopt)).code(), q("unauthorized"));
  EXPECT_EQ(unauthorized, 1);
  EXPECT_EQ(failureOf(repo.login(q("alice"), q("wrong"))).code(), q("invalid_credentials"));
  mwtest::await(repo.login(q("alice"), q("secret")));
  EXPECT_EQ(mwtest::await(repo.info()).name(), q("Fake"));

  DevicePatch rename;
  rename.name = q("Office");
  EXPECT_EQ(mwtest::await(repo.updateDevice(q("d1"), rename, std::nullopt)).device().name(),
            q("Office"));
  mwtest::await(repo.deleteDevice(q("d2")));
  // Lists the devices anew: only d1 is left, under its new name, so both changes reached the
  // server's state and not just the answers to those calls.
  const auto devices = mwtest::await(repo.devices(q("d1")));
  ASSERT_EQ(devices.size(), 1);
  EXPECT_EQ(devices[0].name(), q("Office"));
  EXPECT_EQ(failureOf(repo.device(q("d2"), std::nullopt)).code(), q("not_found"));
  EXPECT_FALSE(mwtest::await(repo.createAuthKey(3600)).key().isEmpty());

  mwtest::await(repo.logout());
  EXPECT_EQ(failureOf(repo.me()).code(), q("unauthorized"));
  // One run came from the call before sign-in and one from me() after logout. The wrong password,
  // the not_found and the logout itself added none.
  EXPECT_EQ(unauthorized, 2);
}

TEST(ServerUrl, Normalises) {
  const std::vector<std::pair<const char*, const char*>> good = {
      {"  localhost:8080/  ", "http://localhost:8080"},
      {"HTTPS://LocalHost:443/base//", "https://localhost/base"},
      {"http://10.1.2.3:80/x/?q=1#f", "http://10.1.2.3/x"},
      {"https://10.1.2.3", "https://10.1.2.3"},
      {"http://[::1]:8080/sub", "http://[::1]:8080/sub"},
  };
  for (const auto& [in, out] : good) {
    EXPECT_EQ(normalizeServerUrl(q(in)).toEncoded().toStdString(), out) << in;
    // The constructor takes the raw text as well, and its label must show the same normal form.
    EXPECT_EQ(ApiRepository(q(in)).serverLabel().toStdString(), out) << in;
  }
  // Here nullptr leaves the wording open; the message just must not be empty.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"   ", "empty server URL"},
      {"ftp://files.example", "server URL must start with http:// or https://"},
      {"http://user:pw@host.example", "credentials in URL are not allowed"},
      {"http://", "server URL has no host"},
      {"http://exa mple.com", nullptr},
  };
  for (const auto& [in, message] : bad) {
    try {
      // The refusal must come from the constructor itself, so no repository ever exists with such
      // an address.
      ApiRepository repo{q(in)};
      ADD_FAILURE() << "accepted " << in;
    } catch (const ServerUrlError& e) {
      if (message) {
        EXPECT_EQ(e.message().toStdString(), message) << in;
      } else {
        EXPECT_FALSE(e.message().isEmpty());
      }
    }
  }
}

// Insecure means plain http to another machine. Loopback hosts do not count, https does not
// either, and input that is no usable address gives false instead of an exception.
TEST(ServerUrl, InsecureRemote) {
  for (const char* no :
       {"https://x", "http://localhost:8080", "http://127.0.0.1", "http://[::1]:80", "ftp://x", ""})
    EXPECT_FALSE(ApiRepository::isInsecureRemote(q(no))) << no;
  // Private network addresses count as remote. "example.com" has no scheme and is taken as http,
  // just as in normalising.
  for (const char* yes : {"http://10.0.0.5", "http://192.168.1.20:8080", "example.com"})
    EXPECT_TRUE(ApiRepository::isInsecureRemote(q(yes))) << yes;
}

}  // namespace
