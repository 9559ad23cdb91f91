/*
 * Plays the control server's JSON API under /api/v1 for tests, with all state in memory. The
 * constructor seeds one JSON document per path and registers the routes; sign-in routes put tokens
 * into tokens_, and the routes registered through the on helper refuse requests without one. Some
 * routes edit the stored documents, so a later GET shows the change, while others only return a
 * fixed or echoed answer. mutex_ guards the accounts, tokens and documents. resource, setResource
 * and signIn lock it themselves, so handlers call them without holding it.
 */
#include "fake_control_server/fake_control_server.h"

#include <functional>
#include <optional>

namespace mwtest {
namespace {

using nlohmann::json;

const std::string kPrefix = "/api/v1";

Answer jsonAnswer(int status, const json& body) {
  return Answer::json(status, body.dump());
}

// Parses without exceptions: bad text gives a discarded value, which is no object and so becomes
// {}. Handlers can then call value() with defaults, which would throw on anything but an object.
json parseBody(const RecordedRequest& request) {
  json body = json::parse(request.body, nullptr, false);
  return body.is_object() ? body : json::object();
}

// Derives the whole user from the name, so "alice" gets the id "u-alice" wherever she appears.
json userJson(const std::string& username) {
  return {{"id", "u-" + username},
          {"username", username},
          {"display_name", username},
          {"avatar", 0},
          {"email", username + "@example.test"},
          {"role", "member"},
          {"has_password", true},
          {"google_email", nullptr}};
}

}  // namespace

// Stops here, while the maps and the mutex still exist, because the route handlers reach them
// through this.
FakeControlServer::~FakeControlServer() {
  stop();
}

FakeControlServer::FakeControlServer() {
  // Keys are paths without kPrefix, the same strings that addRoutes passes to resource(). Empty
  // lists are spelled json::array() because empty braces would not produce [].
  resources_ = {
      {"/info",
       {{"name", "Fake"},
        {"version", "test"},
        {"registration", "open"},
        {"mesh_cidr", "100.64.0.0/10"},
        {"magic_suffix", "pruvel"},
        {"auth_providers", json::array({"password", "google"})},
        {"setup_required", false}}},
      {"/me",
       {{"user", userJson("alice")},
        {"stats",
         {{"devices", 0},
          {"devices_online", 0},
          {"friends_online", 0},
          {"open_rooms", 0},
          {"unread_notifications", 0}}}}},
      {"/me/games", {{"game_ids", json::array()}}},
      {"/devices", {{"devices", json::array()}}},
      {"/friends", {{"friends", json::array()}}},
      {"/friends/requests", {{"incoming", json::array()}, {"outgoing", json::array()}}},
      {"/shares", {{"shares", json::array()}}},
      {"/shares/bundles", {{"bundles", json::array()}}},
      {"/exit-nodes", {{"exit_nodes", json::array()}}},
      {"/games", {{"games", json::array()}}},
      {"/rooms", {{"rooms", json::array()}}},
      {"/dns",
       {{"config",
         {{"magic_dns", true},
          {"nameservers", json::array()},
          {"search_domains", json::array()},
          {"split", json::array()}}}}},
      {"/dns/suggestions", {{"suggestions", json::array()}}},
      {"/notifications", {{"notifications", json::array()}, {"unread", 0}}},
  };
  passwords_["alice"] = "secret";
  addRoutes();
}

// The returned string is the token that signIn will register for this user; authorised accepts it
// only after a sign-in. Use issueToken for a token that works at once.
std::string FakeControlServer::addAccount(const std::string& username,
                                          const std::string& password) {
  std::lock_guard lock(mutex_);
  passwords_[username] = password;
  return "token-" + username;
}

std::string FakeControlServer::issueToken(const std::string& username) {
  std::lock_guard lock(mutex_);
  // The serial makes each token distinct, such as "token-alice-1" and then "token-alice-2", and
  // earlier ones stay valid. POST /auth-keys draws from the same counter, so numbers may skip.
  const std::string token = "token-" + username + "-" + std::to_string(++serial_);
  tokens_[token] = username;
  return token;
}

// Returns a copy taken under the lock, so changing it has no effect until setResource stores it.
// An unknown path gives {}.
json FakeControlServer::resource(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = resources_.find(path);
  return it == resources_.end() ? json::object() : it->second;
}

void FakeControlServer::setResource(const std::string& path, json value) {
  std::lock_guard lock(mutex_);
  resources_[path] = std::move(value);
}

void FakeControlServer::addDevice(json device) {
  std::lock_guard lock(mutex_);
  // If a test stored a /devices object without a list, indexing creates a null and push_back turns
  // that into an array.
  resources_["/devices"]["devices"].push_back(std::move(device));
}

bool FakeControlServer::authorised(const RecordedRequest& request) const {
  const auto header = request.header("Authorization");
  // rfind with position 0 is a prefix test. The prefix is case-sensitive and 7 characters long,
  // hence substr(7) below.
  if (!header || header->rfind("Bearer ", 0) != 0) return false;
  std::lock_guard lock(mutex_);
  return tokens_.count(header->substr(7)) > 0;
}

void FakeControlServer::addRoutes() {
  // Authenticated route: 401 without a known token.
  auto on = [this](const std::string& method, const std::string& path,
                   std::function<Answer(const Call&)> handler) {
    // authorised has released mutex_ by the time the handler runs, so handlers are free to lock
    // it.
    route(method, kPrefix + path, [this, handler](const Call& call) {
      if (!authorised(call.request)) return Answer::error(401, "unauthorized", "Sign in again.");
      return handler(call);
    });
  };
  // ok fixes its body when the route is registered; current, below, reads the stored document at
  // each request and so shows later edits.
  auto ok = [](const json& body) { return [body](const Call&) { return jsonAnswer(200, body); }; };
  auto noContent = [](const Call&) { return Answer::empty(204); };
  auto current = [this](const std::string& path) {
    return [this, path](const Call&) { return jsonAnswer(200, resource(path)); };
  };

  // Registered with route instead of on, since a client asks for this before it has a token.
  route("GET", kPrefix + "/info",
        [this](const Call&) { return jsonAnswer(200, resource("/info")); });

  // The token depends only on the name, so signing in twice gives the same one and a single logout
  // ends both sessions.
  auto signIn = [this](const std::string& username) {
    std::lock_guard lock(mutex_);
    const std::string token = "token-" + username;
    tokens_[token] = username;
    return jsonAnswer(200, {{"token", token}, {"user", userJson(username)}});
  };
  route("POST", kPrefix + "/auth/login", [this, signIn](const Call& call) {
    const json body = parseBody(call.request);
    const std::string login = body.value("login", "");
    {
      // The inner block ends the lock before signIn takes it again. An unknown name and a wrong
      // password get the same 401, and absent fields count as empty strings.
      std::lock_guard lock(mutex_);
      const auto it = passwords_.find(login);
      if (it == passwords_.end() || it->second != body.value("password", ""))
        return Answer::error(401, "invalid_credentials", "Wrong user name or password.");
    }
    return signIn(login);
  });
  route("POST", kPrefix + "/auth/register", [this, signIn](const Call& call) {
    const json body = parseBody(call.request);
    const std::string username = body.value("username", "");
    if (username.empty()) return Answer::error(400, "invalid_username", "A user name is needed.");
    {
      std::lock_guard lock(mutex_);
      // Test and insert happen under one lock, so of two simultaneous requests for a name one gets
      // 409.
      if (passwords_.count(username)) return Answer::error(409, "username_taken", "Taken.");
      passwords_[username] = body.value("password", "");
    }
    return signIn(username);
  });
  route("POST", kPrefix + "/auth/google", [signIn](const Call& call) {
    const json body = parseBody(call.request);
    // Only the presence of both fields is checked; any non-empty pair signs in as "google-user".
    if (body.value("code", "").empty() || body.value("code_verifier", "").empty())
      return Answer::error(400, "google_failed", "Missing code.");
    return signIn("google-user");
  });
  on("POST", "/auth/logout", [this](const Call& call) {
    std::lock_guard lock(mutex_);
    // The header can be dereferenced and cut without a test because authorised has already found
    // it with its prefix.
    tokens_.erase(call.request.header("Authorization")->substr(7));
    return Answer::empty(204);
  });

  // These GET routes return whatever is stored at the time, including what tests put there with
  // setResource or addDevice.
  for (const char* path : {"/me", "/me/games", "/devices", "/friends", "/friends/requests",
                           "/shares", "/shares/bundles", "/exit-nodes", "/games", "/rooms", "/dns",
                           "/dns/suggestions", "/notifications"})
    on("GET", path, current(path));

  // Shared by three routes. Only display_name and locale are copied from the body; a request with
  // neither just returns the stored user.
  auto meUser = [this](const Call& call) {
    json me = resource("/me");
    const json body = parseBody(call.request);
    for (const char* key : {"display_name", "locale"})
      if (body.contains(key)) me["user"][key] = body[key];
    setResource("/me", me);
    return jsonAnswer(200, {{"user", me["user"]}});
  };
  on("PATCH", "/me", meUser);
  on("POST", "/me/google", meUser);
  on("DELETE", "/me/google", meUser);

  auto findDevice = [this](const std::string& id) -> std::optional<json> {
    // A const json must already hold the key it is indexed with, so a document set for /devices
    // has to keep its "devices" list. The match is returned as a copy.
    const json devices = resource("/devices");
    for (const auto& d : devices["devices"])
      if (d.value("id", "") == id) return d;
    return std::nullopt;
  };
  on("GET", "/devices/{id}", [findDevice](const Call& call) {
    const auto d = findDevice(call.param(0));
    return d ? jsonAnswer(200, *d) : Answer::error(404, "not_found", "No such device.");
  });
  on("PATCH", "/devices/{id}", [this](const Call& call) {
    std::lock_guard lock(mutex_);
    // Edits the stored list in place under the lock, as resource() would only give a copy. The
    // merge is shallow: keys in the patch overwrite, others stay, and a null is stored as null.
    for (auto& d : resources_["/devices"]["devices"]) {
      if (d.value("id", "") != call.param(0)) continue;
      const json patch = parseBody(call.request);
      for (const auto& [k, v] : patch.items()) d[k] = v;
      return jsonAnswer(200, d);
    }
    return Answer::error(404, "not_found", "No such device.");
  });
  on("DELETE", "/devices/{id}", [this](const Call& call) {
    std::lock_guard lock(mutex_);
    auto& list = resources_["/devices"]["devices"];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->value("id", "") != call.param(0)) continue;
      // Erasing invalidates the iterator, so the handler returns at once; only the first match
      // goes.
      list.erase(it);
      return Answer::empty(204);
    }
    return Answer::error(404, "not_found", "No such device.");
  });
  on("POST", "/auth-keys", [this](const Call& call) {
    const json body = parseBody(call.request);
    std::lock_guard lock(mutex_);
    // Braced lists evaluate left to right, so the increment comes first and both fields share a
    // number: with serial_ at 2 the answer holds "k3" and "mkey-3".
    return jsonAnswer(200, {{"id", "k" + std::to_string(++serial_)},
                            {"key", "mkey-" + std::to_string(serial_)},
                            {"reusable", body.value("reusable", false)},
                            {"expires_at", "2030-01-01T00:00:00Z"}});
  });

  // Echoes the requested name as a user but stores nothing, so GET /friends/requests is unchanged.
  // Accepting, below, likewise returns bob without adding him to /friends.
  on("POST", "/friends/requests", [](const Call& call) {
    return jsonAnswer(200,
                      {{"id", "fr1"},
                       {"user", userJson(parseBody(call.request).value("username_or_email", ""))}});
  });
  on("POST", "/friends/requests/{id}/accept", [](const Call&) {
    return jsonAnswer(200, {{"user", userJson("bob")}});
  });
  on("POST", "/friends/requests/{id}/decline", noContent);
  on("DELETE", "/friends/{id}", noContent);
  on("GET", "/friends/{id}/common-games", ok({{"games", json::array()}}));

  // Serves paths with and without an {id}: POST /shares has no parameters and gets "b1", the
  // others get their own id back.
  auto bundle = [](const Call& call) {
    return jsonAnswer(
        200, {{"id", call.params.empty() ? "b1" : call.param(0)}, {"shares", json::array()}});
  };
  on("POST", "/shares", bundle);
  on("POST", "/shares/bundles/{id}/accept", bundle);
  on("POST", "/shares/bundles/{id}/decline", bundle);
  on("POST", "/shares/{id}/revoke", [](const Call& call) {
    return jsonAnswer(200, {{"id", call.param(0)}, {"status", "revoked"}});
  });

  // Same pattern as bundle: creating gives "room1", an action echoes its id. Nothing is stored, so
  // an action without a name in its body answers "Room" whatever name the room was created with.
  auto room = [](const Call& call) {
    const json body = parseBody(call.request);
    return jsonAnswer(200, {{"id", call.params.empty() ? "room1" : call.param(0)},
                            {"name", body.value("name", "Room")}});
  };
  on("POST", "/rooms", room);
  for (const char* action : {"invite", "join", "ready", "close", "host"})
    on("POST", std::string("/rooms/{id}/") + action, room);
  on("POST", "/rooms/{id}/leave", noContent);

  on("PUT", "/dns", [this](const Call& call) {
    json state = resource("/dns");
    // Replaces the whole config instead of merging it; a body without one leaves {}. Other members
    // of the document are kept.
    state["config"] = parseBody(call.request).value("config", json::object());
    setResource("/dns", state);
    return jsonAnswer(200, state);
  });
  on("POST", "/dns/share", [](const Call& call) {
    return jsonAnswer(
        200, {{"id", "sg1"}, {"recipient_id", parseBody(call.request).value("recipient_id", "")}});
  });
  // Applying and restoring return the current DNS document without changing it; a test that
  // expects a new state has to store it first.
  on("POST", "/dns/suggestions/{id}/apply", current("/dns"));
  on("POST", "/dns/suggestions/{id}/dismiss", noContent);
  on("POST", "/dns/restore", current("/dns"));
  // Marking as read leaves the stored list and its unread count as they are.
  on("POST", "/notifications/{id}/read", noContent);
  on("POST", "/notifications/read-all", noContent);
}

}  // namespace mwtest
