/*
 * Runs a control server whose whole world, from users and devices to shares, rooms and
 * notifications, is held in memory and served as JSON under one path prefix. The constructor seeds
 * that world and then registers the routes. A signed-in route resolves the bearer token to a user
 * id, takes the shared mutex, takes in newly registered machine devices and only then runs its
 * handler. Handlers check the body, change the records and build their answer with the JSON
 * helpers, which take no lock themselves and rely on the caller holding it. Sign-in and
 * registration run before there is a token, so they lock on their own.
 */
#include "demo_control_server.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

#include "demo_seed.h"
#include "records/connection_json.h"
#include "records/device_ref_json.h"
#include "records/exit_usage_json.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"

namespace mwdemo {
namespace {

using mwtest::Answer;
using mwtest::Call;
using mwtest::RecordedRequest;

const std::string kPrefix = "/api/v1";

Answer answer(int status, const ojson& body) {
  return Answer::json(status, body.dump());
}

// Parses without exceptions: malformed or empty text gives a discarded value, and a JSON array or
// number is not an object either. All of these become {}, so handlers only have to deal with
// missing fields.
ojson bodyOf(const RecordedRequest& request) {
  ojson body = ojson::parse(request.body, nullptr, false);
  return body.is_object() ? body : ojson::object();
}

// A missing key, a null, a number and an empty string all come back as "", so callers test empty()
// once for every form of a field that was not given.
std::string text(const ojson& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first parameter of that name wins when it is repeated. An absent one gives "", the same as
// one sent without a value.
std::string queryValue(const RecordedRequest& request, const std::string& name) {
  for (const auto& [k, v] : mwtest::parseQuery(request.query))
    if (k == name) return v;
  return {};
}

// The first three dot-separated parts of an address; fewer when it has fewer.
std::string firstThreeParts(const std::string& ip) {
  // Each round finds the next dot and moves past it, so after three rounds end is the position of
  // the third dot: a.b.c.d gives a.b.c. Text with only two dots fails the third search and comes
  // back whole.
  std::size_t end = 0, from = 0;
  for (int i = 0; i < 3; ++i) {
    end = ip.find('.', from);
    if (end == std::string::npos) return ip;
    from = end + 1;
  }
  return ip.substr(0, end);
}

// Gives two digits for each byte, so 24 bytes make 48 characters. The device is shared by all
// callers and simultaneous calls on one random_device are not guaranteed to work, hence the lock.
// No other lock is taken while it is held, so it can be called with the server's mutex held.
std::string randomHex(std::size_t bytes) {
  static std::mutex m;
  static std::random_device device;
  std::lock_guard lock(m);
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes; ++i) {
    // One call may return more than 8 bits. The low byte is kept and split into halves, each an
    // index from 0 to 15: 0xa7 gives "a" and then "7".
    const unsigned v = device() & 0xff;
    out.push_back(digits[v >> 4]);
    out.push_back(digits[v & 15]);
  }
  return out;
}

// Makes a name fit for a DNS label: letters and digits are lowered, and each run of other
// characters becomes one dash. "My  PC!" becomes "my-pc", because the second space finds a dash
// already there and the last dash is cut off. A name with nothing usable gives "device", so the
// label is never empty.
std::string slug(const std::string& name) {
  std::string out;
  // The loop variable is unsigned because isalnum and tolower are undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (unsigned char c : name) {
    if (std::isalnum(c)) {
      out.push_back(static_cast<char>(std::tolower(c)));
    } else if (!out.empty() && out.back() != '-') {
      out.push_back('-');
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "device" : out;
}

ojson timeOrNull(const std::optional<Clock::time_point>& t) {
  return t ? ojson(isoTime(*t)) : ojson(nullptr);
}

// An empty array passes, so a list with no entries is a valid setting.
bool isStringArray(const ojson& v) {
  return v.is_array() &&
         std::all_of(v.begin(), v.end(), [](const ojson& e) { return e.is_string(); });
}

// A DNS configuration as the server keeps it, or none when a member has
// the wrong type.
std::optional<ojson> readDnsConfig(const ojson& config) {
  if (!config.is_object()) return std::nullopt;
  // Members left out take defaults, so {} is a valid configuration with magic_dns on and empty
  // lists. Building a new object also drops members that are not named here.
  ojson out = {{"magic_dns", config.value("magic_dns", true)},
               {"nameservers", config.value("nameservers", ojson::array())},
               {"search_domains", config.value("search_domains", ojson::array())},
               {"split", ojson::array()}};
  if (!out["magic_dns"].is_boolean() || !isStringArray(out["nameservers"]) ||
      !isStringArray(out["search_domains"]))
    return std::nullopt;
  // An explicit null is not the same as a missing member: value() falls back to the empty array
  // only when the key is absent, so null fails the array check.
  const ojson split = config.value("split", ojson::array());
  if (!split.is_array()) return std::nullopt;
  // One bad entry rejects the whole configuration. The checks use value() because s is const, and
  // operator[] on a const object is undefined for a missing key; once they pass, both keys are
  // known to exist and can be read directly.
  for (const auto& s : split) {
    if (!s.is_object() || !s.value("domain", ojson()).is_string() ||
        !isStringArray(s.value("nameservers", ojson())))
      return std::nullopt;
    out["split"].push_back({{"domain", s["domain"]}, {"nameservers", s["nameservers"]}});
  }
  return out;
}

// Lists the fields that differ, in a fixed order, with both sides as arrays of text lines so a
// client can show them alike. Turning magic_dns off gives before ["on"] and after ["off"]; equal
// configurations give []. Both arguments need all four members with the right types, the shape
// readDnsConfig produces.
ojson dnsDiff(const ojson& before, const ojson& after) {
  ojson diff = ojson::array();
  // Arrays are compared in order, so the same name servers in another sequence count as a change.
  auto field = [&](const char* name, ojson b, ojson a) {
    if (b != a) diff.push_back({{"field", name}, {"before", b}, {"after", a}});
  };
  auto onOff = [](const ojson& v) { return ojson::array({v.get<bool>() ? "on" : "off"}); };
  // Flattens each split rule to one line, the domain, a colon and then its servers separated by
  // spaces, so that rules can be shown and compared as plain text like the other fields.
  auto splitLines = [](const ojson& split) {
    ojson out = ojson::array();
    for (const auto& s : split) {
      std::string line = s["domain"].get<std::string>() + ":";
      for (const auto& n : s["nameservers"]) line += " " + n.get<std::string>();
      out.push_back(line);
    }
    return out;
  };
  field("magic_dns", onOff(before["magic_dns"]), onOff(after["magic_dns"]));
  field("nameservers", before["nameservers"], after["nameservers"]);
  field("search_domains", before["search_domains"], after["search_domains"]);
  field("split", splitLines(before["split"]), splitLines(after["split"]));
  return diff;
}

}  // namespace

// Formats in UTC with whole seconds, which is what the trailing Z promises. The result is 20
// characters for a four-digit year and fits the buffer with its terminator. gmtime_r fills the
// caller's tm, where gmtime would share one static result between threads.
std::string isoTime(Clock::time_point t) {
  const std::time_t secs = Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

DemoControlServer::DemoControlServer(DemoOptions options)
    : options_(std::move(options)), machine_(*this) {
  setJournalling(false);
  // These values describe what the routes do and have to change with them: registration is open to
  // anyone, password is the only provider because the Google routes refuse, and magic_suffix is
  // the ending that a renamed device gets in its fqdn.
  setResource("/info", {{"name", "Marrowin demo"},
                        {"version", "1.0"},
                        {"registration", "open"},
                        {"mesh_cidr", "100.64.0.0/10"},
                        {"magic_suffix", "pruvel"},
                        {"auth_providers", nlohmann::json::array({"password"})},
                        {"setup_required", false}});
  // The world is filled before the routes that read it are registered, so none of the handlers
  // added by addRoutes can see it half built.
  DemoSeeder::seed(*this);
  addRoutes();
}

DemoControlServer::~DemoControlServer() {
  // Handlers read the world: no request may run past it.
  stop();
}

// Signs a user in without a password, by user name or e-mail address, for code that holds the
// server object. An unknown name gives no token. It takes the mutex itself because newToken
// changes the token table and expects the lock to be held.
std::optional<std::string> DemoControlServer::tokenFor(const std::string& username) {
  std::lock_guard lock(mutex_);
  User* u = userByLogin(username);
  if (!u) return std::nullopt;
  return newToken(u->id);
}

// Each call adds a further token and leaves the user's earlier ones valid, so several sign-ins
// exist side by side. A token stays in the table until it is used to sign out. The caller holds
// the mutex.
std::string DemoControlServer::newToken(const std::string& userId) {
  const std::string token = "demo-" + randomHex(24);
  tokens_[token] = userId;
  return token;
}

// One counter serves every prefix, so a number is not repeated between kinds: with serial_ at 6, a
// notification becomes n7 and the next room r8. Requests that are refused after taking an id leave
// gaps, which is harmless because nothing counts on consecutive numbers.
std::string DemoControlServer::nextId(const char* prefix) {
  return std::string(prefix) + std::to_string(++serial_);
}

// Takes and releases the mutex for the lookup alone, which is why on() calls it before locking for
// the handler. A missing header, another scheme and an unknown token all give the same empty
// result.
std::optional<std::string> DemoControlServer::userOf(const RecordedRequest& request) const {
  const auto header = request.header("Authorization");
  // rfind with position 0 tests only the start of the header. The scheme must match exactly,
  // capital B and single space included; its 7 characters are what substr(7) skips below.
  if (!header || header->rfind("Bearer ", 0) != 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  const auto it = tokens_.find(header->substr(7));
  if (it == tokens_.end()) return std::nullopt;
  return it->second;
}

// Wraps a handler so that it runs only for a known user and with the mutex held from start to end.
// Handlers therefore see and change the world one at a time, and may keep pointers into its
// vectors as long as they do not grow or shrink that vector. Tokens are issued here only for users
// that exist and no route removes a user, which is why handlers use user(me) without a null check.
void DemoControlServer::on(const std::string& method, const std::string& path, Handler handler) {
  route(method, kPrefix + path, [this, handler](const Call& call) {
    const auto me = userOf(call.request);
    if (!me) return Answer::error(401, "unauthorized", "Sign in again.");
    std::lock_guard lock(mutex_);
    // Done on each signed-in request, under the lock because it changes devices_, and before the
    // handler, so a device that has just registered already shows in this answer and no handler
    // pointer is invalidated by it.
    absorbRegistrations();
    return handler(*me, call);
  });
}

// Devices that registered through the machine API with a key a user made
// join that user's devices.
void DemoControlServer::absorbRegistrations() {
  const auto registrations = machine_.registrations();
  for (const auto& d : machine_.devices()) {
    // An id is taken in once. Its entry stays in this set when the user deletes the device, so the
    // device does not come back with the next request, and a later rename is not overwritten with
    // the registered name.
    if (absorbedMachineDevices_.count(d.id)) continue;
    std::string owner;
    // The device record does not say which key was used, so the owner is found through the request
    // log: a registration answered with 200 whose node_key matches leads to its auth_key, and that
    // key to the user who made it. The loop does not stop at a match, so the latest registration
    // with a known key decides.
    for (const auto& r : registrations) {
      const ojson body = ojson::parse(r.body, nullptr, false);
      if (r.status != 200 || !body.is_object() || text(body, "node_key") != d.node_key) continue;
      const auto it = keyOwners_.find(text(body, "auth_key"));
      if (it != keyOwners_.end()) owner = it->second;
    }
    // A key that no user made gives no owner. The device is skipped without being marked, so it is
    // looked at again on the next request.
    if (owner.empty()) continue;
    absorbedMachineDevices_.insert(d.id);
    Device made;
    made.ownerId = owner;
    // Remembered so that renaming or deleting the device is passed on to machine_, which has its
    // own record of it.
    made.fromMachineApi = true;
    made.data = DemoSeeder::deviceObject(d.id, d.name, d.os, d.kind, d.mesh_ip.value_or(""))
                    .osVersion(d.os_version)
                    .fqdn(d.fqdn.value_or(""))
                    .approved(d.approved.value_or(true))
                    .online()
                    .lastSeenAt(isoTime(Clock::now()))
                    .connection(ConnectionJson("direct").rttMs(1));
    // The seeded stand-in for this machine gives way to the device its
    // daemon registers under the same name: one device, not two namesakes.
    if (d.name == options_.hostName) {
      // Only a seeded device of the same owner and name is removed; a namesake that came through
      // the machine API or belongs to another user stays. The new device is added after this, so
      // the filter cannot touch it.
      std::erase_if(devices_, [&](const Device& seeded) {
        return !seeded.fromMachineApi && seeded.ownerId == owner && seeded.data.name() == d.name;
      });
    }
    devices_.push_back(std::move(made));
  }
}

// Returns a pointer into users_, valid until a registration appends to that vector, or null for an
// unknown id.
DemoControlServer::User* DemoControlServer::user(const std::string& id) {
  for (auto& u : users_)
    if (u.id == id) return &u;
  return nullptr;
}

// Compares exactly, including case. Registration allows no @ in a user name and demands one in an
// e-mail address, so a registered name cannot be mistaken for another user's address.
DemoControlServer::User* DemoControlServer::userByLogin(const std::string& login) {
  for (auto& u : users_)
    if (u.username == login || u.email == login) return &u;
  return nullptr;
}

// Returns a pointer into devices_ that is invalid as soon as a device is added or erased. Looks
// across all owners, so handlers compare ownerId themselves.
DemoControlServer::Device* DemoControlServer::device(const std::string& id) {
  for (auto& d : devices_)
    if (d.data.id() == id) return &d;
  return nullptr;
}

// A friendship is stored once, as a pair with the smaller id first. Ordering the arguments the
// same way makes the answer independent of who asks: (u-2, u-1) and (u-1, u-2) look up the same
// entry. Code that inserts or erases has to use minmax as well.
bool DemoControlServer::friends(const std::string& a, const std::string& b) const {
  return friendships_.count(std::minmax(a, b)) > 0;
}

// Appends an unread entry, so the newest is at the back and the list route walks backwards. The
// title and body are ready to show, while data carries the ids a client needs to open the matching
// item.
void DemoControlServer::notify(const std::string& userId, const std::string& kind,
                               const std::string& title, const std::string& body, ojson data) {
  notifications_.push_back(
      {nextId("n"), userId, kind, title, body, std::move(data), false, Clock::now()});
}

// The short form of a user that other people get to see, without the e-mail address. An unknown id
// gives a blank user with that id instead of failing, so lists can still be built.
UserJson DemoControlServer::summary(const std::string& userId) {
  const User* u = user(userId);
  if (!u) return UserJson{}.id(userId).username("").displayName("").avatar(0);
  return UserJson{}.id(u->id).username(u->username).displayName(u->displayName).avatar(u->avatar);
}

// The full form, with e-mail address and settings, given only for the caller's own account. The id
// must exist because the record is used without a check. Only the account named by kDemoUser is
// the owner; all others are members.
ojson DemoControlServer::userJson(const std::string& userId) {
  const User* u = user(userId);
  ojson out = summary(userId);
  out["email"] = u->email;
  out["role"] = u->username == kDemoUser ? "owner" : "member";
  out["has_password"] = true;
  out["google_email"] = u->googleEmail ? ojson(*u->googleEmail) : ojson(nullptr);
  out["locale"] = u->locale;
  return out;
}

// The id is passed separately from the device so that a record can still name a device that has
// been deleted: it keeps its id, and the other fields become empty.
DeviceRefJson DemoControlServer::deviceRef(const std::string& id, const Device* d) {
  return DeviceRefJson{}
      .id(id)
      .name(d ? d->data.name() : "")
      .meshIp(d ? d->data.meshIp() : "")
      .fqdn(d ? d->data.fqdn() : "");
}

// Shows a device as seen from one of the user's own devices. It works on a copy, so what depends
// on the viewer or on the shares is computed for each answer and never stored in the device.
DeviceJson DemoControlServer::deviceJson(const Device& d, const std::string& viewFrom) {
  DeviceJson out = d.data;
  const std::string id = out.id();
  // The viewing device is "self" even when it is offline, because this case is tested first. An
  // empty viewFrom means no viewpoint was given and must not match. Other devices that are online
  // keep their stored connection.
  if (!viewFrom.empty() && id == viewFrom) {
    out.connection(ConnectionJson("self").rttMs(nullptr));
  } else if (!out.isOnline()) {
    out.connection(ConnectionJson("offline"));
  }
  // With the live option, an online device is always last seen at the moment of the request;
  // without it the stored time is shown and answers stay repeatable.
  if (options_.live && out.isOnline()) out.lastSeenAt(isoTime(Clock::now()));
  std::set<std::string> with;
  long long ports = 0;
  bool allPorts = false;
  ojson kinds = ojson::array();
  ojson sharedWith = ojson::array();
  // Pending shares count: the device's share list shows them too, marked
  // pending, and both must name the same friends.
  for (const auto& s : shares_) {
    // A share counts only if the device's present owner gave it, and only while it is waiting or
    // active.
    if (s.deviceId != id || s.ownerId != d.ownerId || !live(s)) continue;
    // insert reports whether the friend is new, so someone who holds three shares of this device
    // appears once in the list and counts once in the summary.
    if (with.insert(s.recipientId).second) sharedWith.push_back(summary(s.recipientId));
    // Ports that are not a list mean the whole device is shared. Otherwise the entries are added
    // up per share: one share with 2 entries and another with 3 give 5, even if they overlap.
    if (s.kind == "device") s.ports.is_array() ? ports += s.ports.size() : allPorts = true;
    if (std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end()) kinds.push_back(s.kind);
  }
  // The port count is null when any share opens all ports, and also when there is nothing to
  // count, for example when only the LAN is shared. A number therefore always means a limited,
  // non-empty set.
  out.sharedWith(std::move(sharedWith))
      .shareSummary(with.size(), allPorts || ports == 0 ? ojson(nullptr) : ojson(ports))
      .shareKinds(std::move(kinds))
      .lanDeviceCount(d.lanDevices.size());
  return out;
}

// Extends the list form with the LAN devices and the live shares themselves. Usage is reported
// only for active exit node shares, since a pending one cannot have been used; one fixed recipient
// id is presented as using the node right now.
DeviceJson DemoControlServer::deviceDetail(const Device& d, const std::string& viewFrom) {
  DeviceJson out = deviceJson(d, viewFrom);
  ojson shares = ojson::array();
  ojson usage = ojson::array();
  for (const auto& s : shares_) {
    if (s.deviceId != d.data.id() || !live(s)) continue;
    shares.push_back(shareJson(s));
    if (s.kind == "exit_node" && s.status == "active")
      usage.push_back(exitUsage(s, d, s.recipientId == "u-mira"));
  }
  out.lanDevices(d.lanDevices).shares(std::move(shares)).exitUsage(std::move(usage));
  return out;
}

// Today's figure is not tracked but taken as a tenth of the total in whole bytes: 1050 used gives
// 105 today, and fewer than 10 gives 0. Whether the node is in use is the caller's statement and
// is not checked here.
ExitUsageJson DemoControlServer::exitUsage(const Share& s, const Device& d, bool activeNow) {
  return ExitUsageJson{}
      .shareId(s.id)
      .user(summary(s.recipientId))
      .device(DeviceRefJson{}.id(d.data.id()).name(d.data.name()))
      .usedBytes(s.usedBytes)
      .usedTodayBytes(s.usedBytes / 10)
      .dataCapBytes(s.dataCap ? ojson(*s.dataCap) : ojson())
      .expiresAt(timeOrNull(s.expires))
      .activeNow(activeNow);
}

// The status alone decides; the expiry time is not looked at. Declined and revoked are final: no
// route sets such a share back to pending or active.
bool DemoControlServer::live(const Share& s) {
  return s.status == "pending" || s.status == "active";
}

// The friend sees each device's LAN under a range of its own, numbered in
// the order the devices were shared: the one this device already has, else
// the next. Worked out from what the sharer's app reads (its pending and
// active shares), so the share page's preview is the address given.
std::string DemoControlServer::virtualPrefix(const std::string& owner, const std::string& recipient,
                                             const std::string& deviceId,
                                             const std::vector<Share>& sending) const {
  // Shares being made in the current request are not in shares_ yet, so they are passed in and
  // searched too. Without them, two devices first shared in the same request would both be given
  // the same next number.
  std::vector<const Share*> lanShares;
  for (const auto* list : {&shares_, &sending})
    for (const auto& s : *list)
      if (s.kind == "subnet" && s.ownerId == owner && s.recipientId == recipient && live(s) &&
          s.lan.is_object())
        lanShares.push_back(&s);
  // A set, because several LAN devices behind one router have the same prefix and must count as
  // one.
  std::set<std::string> prefixes;
  for (const Share* s : lanShares) {
    const std::string ip = s->lan.value("virtual_ip", "");
    const std::string prefix = firstThreeParts(ip);
    // A device that already has a full four-part address for this friend keeps its prefix, so
    // further LAN devices behind it land in the same range.
    if (s->deviceId == deviceId && std::count(ip.begin(), ip.end(), '.') == 3) return prefix;
    prefixes.insert(prefix);
  }
  // With 10.77.1 held by one device and 10.77.2 by another, a third gets 10.77.3, while the first
  // friend-to-device share of all starts at 10.77.1. Prefixes are counted per sharer and friend,
  // so another friend starts at 1 again.
  return "10.77." + std::to_string(prefixes.size() + 1);
}

// The device may be gone while its share remains as a revoked record, so the reference is built
// from the share's own device id and a pointer that may be null.
ojson DemoControlServer::shareJson(const Share& s) {
  const Device* d = device(s.deviceId);
  ojson out = {{"id", s.id},
               {"bundle_id", s.bundleId},
               {"kind", s.kind},
               {"owner", summary(s.ownerId)},
               {"recipient", summary(s.recipientId)},
               {"device", deviceRef(s.deviceId, d)},
               {"ports", s.ports},
               {"lan", s.lan},
               {"exit", nullptr},
               {"status", s.status},
               {"expires_at", timeOrNull(s.expires)},
               {"created_at", isoTime(s.created)}};
  // exit is null for the other kinds, so a client can test it directly. Within it, a null cap
  // means unlimited data.
  if (s.kind == "exit_node")
    out["exit"] = {{"data_cap_bytes", s.dataCap ? ojson(*s.dataCap) : ojson()},
                   {"used_bytes", s.usedBytes},
                   {"internet_only", true}};
  return out;
}

// A bundle keeps no list of its shares; they are found by bundle_id, so they must be in shares_
// before this is called. Shares of every status are included, and an accepted bundle can contain
// revoked ones.
ojson DemoControlServer::bundleJson(const Bundle& b) {
  ojson out = {{"id", b.id},
               {"owner", summary(b.ownerId)},
               {"recipient", summary(b.recipientId)},
               {"status", b.status},
               {"shares", ojson::array()},
               {"created_at", isoTime(b.created)},
               {"expires_at", timeOrNull(b.expires)}};
  for (const auto& s : shares_)
    if (s.bundleId == b.id) out["shares"].push_back(shareJson(s));
  return out;
}

// Shows a friend with the room they are playing in, if any. The other user must exist, as the
// record is used without a check; callers pass a friend from the list or the sender of an accepted
// request.
ojson DemoControlServer::friendJson(const std::string& me, const std::string& other) {
  const User* u = user(other);
  std::size_t count = 0;
  for (const auto& d : devices_) count += d.ownerId == other;
  FriendJson out = FriendJson{}
                       .user(summary(other))
                       .online(u->online)
                       .lastSeenAt(isoTime(u->lastSeen))
                       .deviceCount(count)
                       .playing(nullptr);
  // Someone invited has not joined: neither the friend nor I count as in a
  // room we were only asked to. A friend plays in one room, the newest.
  const auto joined = [](const Member& m) { return m.state != "left" && m.state != "invited"; };
  // New rooms are appended, so walking backwards meets the newest first, and the loop stops at the
  // first open room the friend has joined. Without such a room, playing stays null.
  for (auto it = rooms_.rbegin(); it != rooms_.rend(); ++it) {
    const Room& r = *it;
    if (r.status != "open") continue;
    const bool plays = std::any_of(r.members.begin(), r.members.end(),
                                   [&](const Member& m) { return m.userId == other && joined(m); });
    if (!plays) continue;
    bool mine = false;
    std::size_t members = 0;
    for (const auto& n : r.members) {
      mine = mine || (n.userId == me && joined(n));
      members += joined(n);
    }
    // A custom game's own title comes before the catalogue name. Joinable depends on my relation
    // to the room's owner, not to this friend: a friend playing in a stranger's room is shown
    // there but cannot be joined.
    out.playing(FriendPlayingJson{}
                    .gameId(r.gameId)
                    .gameName(r.customGame.value_or(gameJson(r.gameId).value("name", "")))
                    .roomId(r.id)
                    .roomName(r.name)
                    .members(members)
                    .joinable(friends(me, r.ownerId) || r.ownerId == me)
                    .inMyRoom(mine));
    break;
  }
  return out;
}

ojson DemoControlServer::requestJson(const FriendRequest& r) {
  return {{"id", r.id},
          {"from", summary(r.fromId)},
          {"to", summary(r.toId)},
          {"status", r.status},
          {"created_at", isoTime(r.created)}};
}

// An unknown id gives an empty object, not null, because callers read the result with value(),
// which throws on anything that is not an object. A room with a custom game relies on this.
ojson DemoControlServer::gameJson(const std::string& gameId) {
  const auto it = games_.find(gameId);
  return it == games_.end() ? ojson::object() : it->second;
}

// Builds the full view of a room, including figures that are derived from the member list and not
// stored. It copes with a host device that no longer exists.
ojson DemoControlServer::roomJson(const Room& r) {
  ojson game = gameJson(r.gameId);
  // A custom game has no catalogue entry, so one with the same fields is made up from its title
  // and ports, and clients need no special case. The abbreviation is the first two bytes: "Chess"
  // gives "Ch".
  if (r.customGame) {
    game = {{"id", "custom"},
            {"name", *r.customGame},
            {"short_name", *r.customGame},
            {"abbr", r.customGame->substr(0, 2)},
            {"ports", r.customPorts.is_array() ? r.customPorts : ojson::array()},
            {"lan_broadcast", false},
            {"topology", "host"}};
  }
  const Device* host = device(r.hostDeviceId);
  // Without a host device, its name and the server address are empty and the room's owner stands
  // in as the host user. Otherwise the address is the host's mesh IP with the start of the game's
  // first port entry, so one starting at 7777 ends in ":7777"; a game without ports ends in ":0".
  ojson out = {
      {"id", r.id},
      {"name", r.name},
      {"game", game},
      {"owner", summary(r.ownerId)},
      {"host",
       {{"device_id", r.hostDeviceId},
        {"device_name", host ? host->data.name() : ""},
        {"user", summary(host ? host->ownerId : r.ownerId)}}},
      {"server_address", host ? host->data.meshIp() + ":" +
                                    std::to_string(game.contains("ports") && !game["ports"].empty()
                                                       ? game["ports"][0].value("from", 0)
                                                       : 0)
                              : ""},
      {"lan_emulation", r.lanEmulation},
      {"status", r.status},
      {"created_at", isoTime(r.created)},
      {"members", ojson::array()},
      {"ping_matrix", {{"user_ids", ojson::array()}, {"rows", ojson::array()}}},
      {"stats", {{"jitter_ms", 2.4}, {"loss_pct", 0.1}}},
      {"best_host", nullptr}};
  // Members who are really in the room, in member order. Both user_ids and the matrix rows and
  // columns follow this order, which is how a client finds the cell of a pair.
  std::vector<std::string> present;
  for (const auto& m : r.members) {
    ojson member = {{"user", summary(m.userId)},
                    {"device", nullptr},
                    {"state", m.state},
                    {"is_host", host && host->ownerId == m.userId}};
    // The device stays null for someone invited who has not picked one, and also when the picked
    // device has since been deleted.
    if (m.deviceId)
      if (const Device* d = device(*m.deviceId))
        member["device"] = DeviceRefJson{}.id(*m.deviceId).name(d->data.name());
    out["members"].push_back(member);
    if (m.state != "left" && m.state != "invited") present.push_back(m.userId);
  }
  // Pings that look measured: stable per pair, relayed for one pair in three.
  for (std::size_t i = 0; i < present.size(); ++i) {
    out["ping_matrix"]["user_ids"].push_back(present[i]);
    ojson row = ojson::array();
    for (std::size_t j = 0; j < present.size(); ++j) {
      // The diagonal is null because nobody has a ping to themselves; the cell is still needed to
      // keep the columns aligned with user_ids.
      if (i == j) {
        row.push_back(nullptr);
        continue;
      }
      // The two ids are sorted before hashing, so row i column j and row j column i show the same
      // ping, and repeated requests in the same run show the same value.
      const std::size_t h = std::hash<std::string>{}(std::min(present[i], present[j]) +
                                                     std::max(present[i], present[j]));
      const bool relay = h % 3 == 0;
      // Direct pairs get 8 to 47 ms and relayed ones 33 to 72. A hash of 81 is divisible by 3, so
      // it is relayed with 8 + 1 + 25 = 34 ms; 82 is not, and gives 8 + 2 = 10 ms direct.
      row.push_back({{"rtt_ms", 8 + static_cast<int>(h % 40) + (relay ? 25 : 0)},
                     {"path", relay ? "relay" : "direct"},
                     {"relay_region", relay ? ojson("fra") : ojson()}});
    }
    out["ping_matrix"]["rows"].push_back(row);
  }
  // Needs a second person, because there is nothing to compare for one alone. The host named is
  // simply the current one, and its ping is a fixed figure that is not taken from the matrix.
  if (present.size() > 1 && host)
    out["best_host"] = {{"user", summary(host->ownerId)},
                        {"device_id", r.hostDeviceId},
                        {"device_name", host->data.name()},
                        {"max_rtt_ms", 48}};
  return out;
}

// backup_available tells the client whether a restore would succeed: the restore route answers 409
// exactly when there is no backup.
ojson DemoControlServer::dnsState(const User& u) {
  return {{"config", u.dns}, {"backup_available", u.dnsBackup.has_value()}};
}

// The differences are computed at each request against what the recipient has now, so they shrink
// as the recipient changes their own settings. The suggested configuration itself is the copy made
// when it was sent. The recipient always exists, since sending checks it.
ojson DemoControlServer::suggestionJson(const Suggestion& s) {
  const User* to = user(s.toId);
  return {{"id", s.id},         {"from", summary(s.fromId)}, {"created_at", isoTime(s.created)},
          {"config", s.config}, {"status", s.status},        {"diff", dnsDiff(to->dns, s.config)}};
}

ojson DemoControlServer::notificationJson(const Notification& n) {
  return {{"id", n.id},
          {"kind", n.kind},
          {"title", n.title},
          {"body", n.body},
          {"data", n.data},
          {"read", n.read},
          {"created_at", isoTime(n.created)}};
}

// Sorts exit nodes into my own, those friends share with me, and my own that friends are using.
// The same device can be in the first list once and in the last once per active share.
ojson DemoControlServer::exitNodes(const std::string& me, const std::string& viewFrom) {
  ojson out = {
      {"mine", ojson::array()}, {"shared", ojson::array()}, {"using_mine", ojson::array()}};
  // The connection depends on the viewing device, so it comes from deviceJson, while the other
  // fields come from the stored record. The null expiry, null cap and zero use are right for one's
  // own node and are replaced below for a shared one.
  auto node = [&](const Device& d, bool mine) {
    const DeviceJson seen = deviceJson(d, viewFrom);
    return ojson{{"device", deviceRef(d.data.id(), &d)},
                 {"owner", summary(d.ownerId)},
                 {"mine", mine},
                 {"online", d.data.isOnline()},
                 {"location", d.data.location()},
                 {"connection", seen.connection()},
                 {"expires_at", nullptr},
                 {"data_cap_bytes", nullptr},
                 {"used_bytes", 0}};
  };
  for (const auto& d : devices_)
    if (d.ownerId == me && d.data.isExitNode()) out["mine"].push_back(node(d, true));
  for (const auto& s : shares_) {
    if (s.kind != "exit_node" || s.status != "active") continue;
    const Device* d = device(s.deviceId);
    // A share can outlast its device record, and there is no node to show without one.
    if (!d) continue;
    if (s.recipientId == me) {
      ojson n = node(*d, false);
      n["share_id"] = s.id;
      n["expires_at"] = timeOrNull(s.expires);
      n["data_cap_bytes"] = s.dataCap ? ojson(*s.dataCap) : ojson();
      n["used_bytes"] = s.usedBytes;
      out["shared"].push_back(n);
    } else if (s.ownerId == me) {
      out["using_mine"].push_back(exitUsage(s, *d, true));
    }
  }
  return out;
}

ojson DemoControlServer::meJson(const std::string& me) {
  int devices = 0, online = 0, friendsOnline = 0, rooms = 0, unread = 0;
  for (const auto& d : devices_) {
    if (d.ownerId != me) continue;
    ++devices;
    online += d.data.isOnline();
  }
  for (const auto& u : users_) friendsOnline += friends(me, u.id) && u.online;
  for (const auto& r : rooms_) rooms += r.status == "open" && r.ownerId == me;
  for (const auto& n : notifications_) unread += n.userId == me && !n.read;
  return {{"user", userJson(me)},
          {"stats",
           {{"devices", devices},
            {"devices_online", online},
            {"friends_online", friendsOnline},
            {"open_rooms", rooms},
            {"unread_notifications", unread}}}};
}

// Registers the whole API. In a handler, param(0) is the value of {id} in the path. Things that
// belong to someone else are mostly answered with 404 as if they did not exist, and 403 is kept
// for cases where the caller may know of the item but not act on it.
void DemoControlServer::addRoutes() {
  // These helpers are local to this function, while the handlers run long after it has returned.
  // They must be captured by copy; a reference would dangle.
  const auto notFound = [](const char* what) {
    return Answer::error(404, "not_found", std::string("No such ") + what + ".");
  };
  const auto bad = [](const std::string& message) {
    return Answer::error(400, "bad_request", message);
  };
  const auto forbidden = [](const std::string& message) {
    return Answer::error(403, "forbidden", message);
  };

  // Sign-in, registration and sign-out.
  route("POST", kPrefix + "/auth/login", [this](const Call& call) {
    const ojson body = bodyOf(call.request);
    std::lock_guard lock(mutex_);
    User* u = userByLogin(text(body, "login"));
    // An account stored without a password cannot be signed in to here. Without that test, a body
    // that leaves out the password would read as "" and match. An unknown name and a wrong
    // password get the same answer.
    if (!u || u->password.empty() || u->password != text(body, "password"))
      return Answer::error(401, "invalid_credentials", "Wrong user name or password.");
    return answer(200, {{"token", newToken(u->id)}, {"user", userJson(u->id)}});
  });
  route("POST", kPrefix + "/auth/register", [this](const Call& call) {
    const ojson body = bodyOf(call.request);
    const std::string username = text(body, "username");
    const std::string email = text(body, "email");
    const std::string password = text(body, "password");
    // The limit counts bytes, and the characters are restricted because the name becomes part of
    // the fqdn of the user's devices.
    if (username.empty() || username.size() > 32 ||
        !std::all_of(username.begin(), username.end(), [](unsigned char c) {
          return std::isalnum(c) || c == '_' || c == '-' || c == '.';
        }))
      return Answer::error(400, "invalid_username",
                           "A user name is 1 to 32 letters, digits, dots, dashes or underscores.");
    if (email.find('@') == std::string::npos)
      return Answer::error(400, "invalid_email", "Enter a valid e-mail address.");
    if (password.size() < 8)
      return Answer::error(400, "weak_password", "A password has at least 8 characters.");
    // The checks above read only the request, so the lock starts here. It has to cover both the
    // test for a taken name and the insertion, or two simultaneous registrations could claim the
    // same one.
    std::lock_guard lock(mutex_);
    if (userByLogin(username) || userByLogin(email))
      return Answer::error(409, "conflict", "That user name or e-mail address is taken.");
    User u;
    u.id = nextId("u-");
    u.username = username;
    u.email = email;
    u.password = password;
    u.displayName = text(body, "display_name").empty() ? username : text(body, "display_name");
    // Picks one of 8 avatars in turn from the number of users before this one is added: with 9
    // users the newcomer gets 1.
    u.avatar = static_cast<int>(users_.size() % 8);
    u.online = true;
    u.lastSeen = Clock::now();
    u.dns = DemoSeeder::defaultDns();
    // Must come before the answer is built, because userJson looks the new user up in users_.
    users_.push_back(u);
    return answer(200, {{"token", newToken(u.id)}, {"user", userJson(u.id)}});
  });
  route("POST", kPrefix + "/auth/google", [](const Call&) {
    return Answer::error(400, "google_unavailable", "This server has no Google sign-in.");
  });
  on("POST", "/auth/logout", [this](const std::string&, const Call& call) {
    // The header is certain to be there with its 7-character scheme, because on() has just used it
    // to find the user. Only this token ends; the user's other sign-ins go on.
    tokens_.erase(call.request.header("Authorization")->substr(7));
    return Answer::empty(204);
  });

  // The account.
  on("GET", "/me", [this](const std::string& me, const Call&) { return answer(200, meJson(me)); });
  on("PATCH", "/me", [this, bad](const std::string& me, const Call& call) {
    const ojson body = bodyOf(call.request);
    User* u = user(me);
    // Only members that are present are changed. contains() has to come first, since body is const
    // and operator[] is undefined there for a missing key. An empty display name is not an error
    // but returns to the user name.
    if (body.contains("display_name")) {
      if (!body["display_name"].is_string()) return bad("display_name must be text.");
      const std::string name = body["display_name"];
      u->displayName = name.empty() ? u->username : name;
    }
    if (body.contains("locale")) {
      if (!body["locale"].is_string()) return bad("locale must be text.");
      u->locale = body["locale"];
    }
    return answer(200, {{"user", userJson(me)}});
  });
  on("POST", "/me/google", [](const std::string&, const Call&) {
    return Answer::error(400, "google_unavailable", "This server has no Google sign-in.");
  });
  on("DELETE", "/me/google", [this](const std::string& me, const Call&) {
    user(me)->googleEmail.reset();
    return answer(200, {{"user", userJson(me)}});
  });
  on("GET", "/me/games", [this](const std::string& me, const Call&) {
    return answer(200, {{"game_ids", user(me)->games}});
  });

  // Devices.
  on("GET", "/devices", [this](const std::string& me, const Call& call) {
    const std::string viewFrom = queryValue(call.request, "view_from");
    // Built in place: an account of thousands of devices makes a list of
    // megabytes, which a copy would double.
    ojson body = {{"devices", ojson::array()}};
    ojson& list = body["devices"];
    for (const auto& d : devices_)
      if (d.ownerId == me) list.push_back(deviceJson(d, viewFrom));
    return answer(200, body);
  });
  on("GET", "/devices/{id}", [this, notFound](const std::string& me, const Call& call) {
    const Device* d = device(call.param(0));
    if (!d || d->ownerId != me) return notFound("device");
    return answer(200, deviceDetail(*d, queryValue(call.request, "view_from")));
  });
  on("PATCH", "/devices/{id}", [this, notFound, bad](const std::string& me, const Call& call) {
    Device* d = device(call.param(0));
    if (!d || d->ownerId != me) return notFound("device");
    const ojson body = bodyOf(call.request);
    // All changes are made to a copy that is stored only after each check has passed, so a refused
    // request leaves the device exactly as it was.
    DeviceJson next = d->data;
    if (body.contains("name")) {
      if (!body["name"].is_string()) return bad("name must be text.");
      std::string name = body["name"];
      // Trims spaces at both ends, so "  My PC " becomes "My PC" and the fqdn starts with my-pc.
      // For a name of spaces only, the search finds nothing and the erase clears the text, which
      // the length check then refuses.
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      if (name.empty() || name.size() > 63) return bad("A device name is 1 to 63 characters.");
      next.name(name).fqdn(slug(name) + "." + user(me)->username + ".pruvel");
    }
    using Role = DeviceJson& (DeviceJson::*)(ojson);
    // Applies one optional switch through a pointer to its setter. A missing key succeeds without
    // a change, and a value that is not a boolean fails.
    auto flag = [&](const char* key, Role role, bool capable) -> bool {
      if (!body.contains(key)) return true;
      if (!body[key].is_boolean()) return false;
      // The capability matters only for switching on; switching a role off is accepted from any
      // device.
      if (body[key].get<bool>() && !capable) return false;
      (next.*role)(body[key]);
      return true;
    };
    if (!flag("exit_node_enabled", &DeviceJson::exitNode, next.canBeExitNode()) ||
        !flag("subnet_router_enabled", &DeviceJson::subnetRouter, next.canBeSubnetRouter()) ||
        !flag("exit_allow_lan", &DeviceJson::exitAllowLan, true))
      return bad("This device cannot take that role.");
    d->data = next;
    // The machine API keeps its own view of the device, which would otherwise still carry the old
    // name and fqdn.
    if (d->fromMachineApi) machine_.setSelf(call.param(0), next.name(), next.meshIp(), next.fqdn());
    return answer(200, deviceDetail(*d, queryValue(call.request, "view_from")));
  });
  on("DELETE", "/devices/{id}", [this, notFound](const std::string& me, const Call& call) {
    // The id is copied because d points into devices_ and is no longer valid after the erase. What
    // needs d, the ownership test and the message to machine_, therefore comes first.
    const std::string id = call.param(0);
    const Device* d = device(id);
    if (!d || d->ownerId != me) return notFound("device");
    if (d->fromMachineApi) machine_.revokeToken(id);
    for (auto& s : shares_)
      if (s.deviceId == id && (s.status == "active" || s.status == "pending")) s.status = "revoked";
    devices_.erase(std::remove_if(devices_.begin(), devices_.end(),
                                  [&](const Device& x) { return x.data.id() == id; }),
                   devices_.end());
    return Answer::empty(204);
  });
  on("POST", "/auth-keys", [this, bad](const std::string& me, const Call& call) {
    const ojson body = bodyOf(call.request);
    const ojson seconds = body.value("expires_in_seconds", ojson(3600));
    // Accepts 1 second up to 90 days, which is 7,776,000 seconds. The integer test comes first
    // because get<long long> must not be called on text.
    if (!seconds.is_number_integer() || seconds.get<long long>() <= 0 ||
        seconds.get<long long>() > 90LL * 86400)
      return bad("expires_in_seconds must be a positive number of seconds.");
    const bool reusable = body.value("reusable", false) == true;
    const std::string key = "mkey-" + randomHex(16);
    // Both records are needed: machine_ has to know the key for a daemon to register with it, and
    // keyOwners_ is how absorbRegistrations later finds whose device it is.
    machine_.addAuthKey(key, mwtest::FakeMachineApi::KeyState::Valid, true, reusable);
    keyOwners_[key] = me;
    return answer(200, {{"id", nextId("k")},
                        {"key", key},
                        {"reusable", reusable},
                        {"expires_at",
                         isoTime(Clock::now() + std::chrono::seconds(seconds.get<long long>()))}});
  });

  // Friends and requests.
  on("GET", "/friends", [this](const std::string& me, const Call&) {
    ojson list = ojson::array();
    for (const auto& u : users_)
      if (friends(me, u.id)) list.push_back(friendJson(me, u.id));
    return answer(200, {{"friends", list}});
  });
  on("GET", "/friends/requests", [this](const std::string& me, const Call&) {
    ojson out = {{"incoming", ojson::array()}, {"outgoing", ojson::array()}};
    for (const auto& r : requests_) {
      if (r.status != "pending") continue;
      if (r.toId == me) out["incoming"].push_back(requestJson(r));
      if (r.fromId == me) out["outgoing"].push_back(requestJson(r));
    }
    return answer(200, out);
  });
  on("POST", "/friends/requests", [this, notFound, bad](const std::string& me, const Call& call) {
    const User* to = userByLogin(text(bodyOf(call.request), "username_or_email"));
    if (!to) return notFound("user");
    if (to->id == me) return bad("You cannot add yourself.");
    if (friends(me, to->id)) return Answer::error(409, "conflict", "You are already friends.");
    // A waiting request in either direction blocks a new one, so two people cannot have crossing
    // requests. Answered ones do not count, which means that a declined user can be asked again.
    for (const auto& r : requests_)
      if (r.status == "pending" &&
          ((r.fromId == me && r.toId == to->id) || (r.fromId == to->id && r.toId == me)))
        return Answer::error(409, "conflict", "A friend request is already waiting.");
    requests_.push_back({nextId("fr"), me, to->id, "pending", Clock::now()});
    notify(to->id, "friend_request", "Friend request",
           user(me)->displayName + " wants to be your friend.", {{"from", summary(me)}});
    return answer(200, requestJson(requests_.back()));
  });
  on("POST", "/friends/requests/{id}/accept",
     [this, notFound](const std::string& me, const Call& call) {
       for (auto& r : requests_) {
         // Only the person asked can accept, and only once. For the sender, a stranger or a
         // repeated call, the loop finds nothing and the answer is 404.
         if (r.id != call.param(0) || r.toId != me || r.status != "pending") continue;
         r.status = "accepted";
         friendships_.insert(std::minmax(r.fromId, r.toId));
         notify(r.fromId, "friend_accepted", "Friend request accepted",
                user(me)->displayName + " accepted your friend request.", {{"from", summary(me)}});
         return answer(200, friendJson(me, r.fromId));
       }
       return notFound("friend request");
     });
  on("POST", "/friends/requests/{id}/decline",
     [this, notFound](const std::string& me, const Call& call) {
       for (auto& r : requests_) {
         if (r.id != call.param(0) || r.toId != me || r.status != "pending") continue;
         r.status = "declined";
         return Answer::empty(204);
       }
       return notFound("friend request");
     });
  on("DELETE", "/friends/{id}", [this, notFound](const std::string& me, const Call& call) {
    const std::string other = call.param(0);
    if (!friends(me, other)) return notFound("friend");
    friendships_.erase(std::minmax(me, other));
    // Shares between former friends end with the friendship.
    for (auto& s : shares_)
      if ((s.ownerId == me && s.recipientId == other) ||
          (s.ownerId == other && s.recipientId == me))
        if (s.status == "active" || s.status == "pending") s.status = "revoked";
    return Answer::empty(204);
  });
  on("GET", "/friends/{id}/common-games",
     [this, notFound](const std::string& me, const Call& call) {
       const User* other = user(call.param(0));
       if (!other || !friends(me, other->id)) return notFound("friend");
       ojson list = ojson::array();
       for (const auto& g : user(me)->games)
         if (std::count(other->games.begin(), other->games.end(), g)) list.push_back(gameJson(g));
       return answer(200, {{"games", list}});
     });

  // Shares.
  on("POST", "/shares", [this, bad, forbidden](const std::string& me, const Call& call) {
    const ojson body = bodyOf(call.request);
    const std::string recipient = text(body, "recipient_id");
    if (!user(recipient) || !friends(me, recipient))
      return forbidden("You can only share with a friend.");
    const ojson duration = body.value("duration_seconds", ojson());
    if (!duration.is_null() && (!duration.is_number_integer() || duration.get<long long>() <= 0))
      return bad("duration_seconds must be a positive number or null.");
    const ojson items = body.value("items", ojson());
    if (!items.is_array() || items.empty()) return bad("Choose something to share.");
    Bundle b{nextId("b"), me, recipient, "pending", Clock::now(), std::nullopt};
    if (!duration.is_null())
      b.expires = b.created + std::chrono::seconds(duration.get<long long>());
    // The shares are collected here first, so a bad item anywhere in the list refuses the whole
    // request and leaves no half-stored bundle behind.
    std::vector<Share> made;
    for (const auto& item : items) {
      if (!item.is_object()) return bad("Each item is an object.");
      const std::string kind = text(item, "kind");
      const Device* d = device(text(item, "device_id"));
      if (!d || d->ownerId != me) return bad("You can only share your own devices.");
      Share s;
      s.id = nextId("s");
      s.bundleId = b.id;
      s.kind = kind;
      s.ownerId = me;
      s.recipientId = recipient;
      s.deviceId = d->data.id();
      s.status = "pending";
      s.created = b.created;
      s.expires = b.expires;
      if (kind == "device") {
        // Null or missing ports mean the whole device, and a list limits the share to those
        // entries.
        const ojson ports = item.value("ports", ojson());
        if (!ports.is_null() && !ports.is_array()) return bad("ports must be a list or null.");
        s.ports = ports;
      } else if (kind == "subnet") {
        const std::string ip = text(item, "lan_ip");
        const auto lan = std::find_if(d->lanDevices.begin(), d->lanDevices.end(),
                                      [&](const LanDeviceJson& l) { return l.ip() == ip; });
        if (lan == d->lanDevices.end()) return bad("That LAN device is not known.");
        // The friend reaches the LAN device at the range chosen for this router with the last part
        // of the real address kept: an address ending in .25 under 10.77.1 becomes 10.77.1.25.
        // Passing made lets the choice take account of the earlier items of this request.
        s.lan = {{"ip", ip},
                 {"name", lan->name()},
                 {"virtual_ip", virtualPrefix(me, recipient, s.deviceId, made) + "." +
                                    ip.substr(ip.rfind('.') + 1)}};
      } else if (kind == "exit_node") {
        if (!d->data.isExitNode()) return bad("That device is not an exit node.");
        const ojson cap = item.value("data_cap_bytes", ojson());
        if (!cap.is_null() && (!cap.is_number_integer() || cap.get<long long>() <= 0))
          return bad("data_cap_bytes must be a positive number or null.");
        if (!cap.is_null()) s.dataCap = cap.get<long long>();
      } else {
        return bad("Unknown share kind.");
      }
      made.push_back(std::move(s));
    }
    bundles_.push_back(b);
    // Stored before the answer, because bundleJson collects the shares from here. They are copied
    // and not moved, and made still gives the count for the notification.
    shares_.insert(shares_.end(), made.begin(), made.end());
    notify(recipient, "share_bundle", "New share",
           user(me)->displayName + " shared something with you.",
           {{"from", summary(me)}, {"bundle_id", b.id}, {"count", made.size()}});
    return answer(200, bundleJson(bundles_.back()));
  });
  on("GET", "/shares", [this](const std::string& me, const Call& call) {
    const std::string direction = queryValue(call.request, "direction");
    // Commas around both the list and each status make the search match whole words only:
    // ",pending,active," contains ",active,". With no status given, the text is just ",,", which
    // means no filter.
    const std::string statuses = "," + queryValue(call.request, "status") + ",";
    ojson list = ojson::array();
    for (const auto& s : shares_) {
      const bool mine = direction == "incoming" ? s.recipientId == me : s.ownerId == me;
      if (!mine || (statuses != ",," && statuses.find("," + s.status + ",") == std::string::npos))
        continue;
      list.push_back(shareJson(s));
    }
    return answer(200, {{"shares", list}});
  });
  on("GET", "/shares/bundles", [this](const std::string& me, const Call& call) {
    // The default is incoming here, whereas the plain share list treats anything but "incoming" as
    // outgoing. The status is a single value here, not a comma list.
    const bool incoming = queryValue(call.request, "direction") != "outgoing";
    const std::string status = queryValue(call.request, "status");
    ojson list = ojson::array();
    for (const auto& b : bundles_)
      if ((incoming ? b.recipientId : b.ownerId) == me && (status.empty() || b.status == status))
        list.push_back(bundleJson(b));
    return answer(200, {{"bundles", list}});
  });
  // The two routes differ only in the resulting status. The flag is captured by copy, so each
  // registered handler keeps its own value after the loop has ended.
  for (const bool accept : {true, false}) {
    on("POST", std::string("/shares/bundles/{id}/") + (accept ? "accept" : "decline"),
       [this, notFound, accept](const std::string& me, const Call& call) {
         for (auto& b : bundles_) {
           if (b.id != call.param(0) || b.recipientId != me) continue;
           if (b.status != "pending")
             return Answer::error(409, "conflict", "That share was already answered.");
           b.status = accept ? "accepted" : "declined";
           // Only shares that are still pending change. One that was revoked while the bundle was
           // waiting stays revoked when the bundle is accepted.
           for (auto& s : shares_)
             if (s.bundleId == b.id && s.status == "pending")
               s.status = accept ? "active" : "declined";
           return answer(200, bundleJson(b));
         }
         return notFound("share");
       });
  }
  on("POST", "/shares/{id}/revoke", [this, notFound](const std::string& me, const Call& call) {
    for (auto& s : shares_) {
      if (s.id != call.param(0) || (s.ownerId != me && s.recipientId != me)) continue;
      // Either side may end a share, and the other is told. Repeating the call on a share that has
      // already ended answers with it as it is and sends no second notification.
      if (s.status == "pending" || s.status == "active") {
        s.status = "revoked";
        const std::string other = s.ownerId == me ? s.recipientId : s.ownerId;
        const Device* d = device(s.deviceId);
        notify(other, "share_revoked", "Share ended",
               user(me)->displayName + " ended a share of " +
                   (d ? d->data.name() : std::string("a device")) + ".",
               {{"from", summary(me)}, {"share_id", s.id}});
      }
      return answer(200, shareJson(s));
    }
    return notFound("share");
  });
  on("GET", "/exit-nodes", [this](const std::string& me, const Call& call) {
    return answer(200, exitNodes(me, queryValue(call.request, "view_from")));
  });

  // Games and rooms.
  on("GET", "/games", [this](const std::string&, const Call&) {
    ojson list = ojson::array();
    for (const auto& [id, g] : games_) list.push_back(g);
    return answer(200, {{"games", list}});
  });
  on("GET", "/rooms", [this](const std::string& me, const Call&) {
    ojson out = {{"mine", ojson::array()}, {"friends", ojson::array()}};
    // Newest first, as a server lists them.
    for (auto it = rooms_.rbegin(); it != rooms_.rend(); ++it) {
      const Room& r = *it;
      if (r.status != "open") continue;
      if (r.ownerId == me) {
        out["mine"].push_back(roomJson(r));
        continue;
      }
      // Someone invited counts as a member here, unlike in the ping matrix, because the invitation
      // has to show up in their list. Rooms of friends are listed even without one.
      const bool member = std::any_of(r.members.begin(), r.members.end(), [&](const Member& m) {
        return m.userId == me && m.state != "left";
      });
      if (member || friends(me, r.ownerId)) out["friends"].push_back(roomJson(r));
    }
    return answer(200, out);
  });
  on("POST", "/rooms", [this, bad](const std::string& me, const Call& call) {
    const ojson body = bodyOf(call.request);
    Room r;
    r.id = nextId("r");
    r.name = text(body, "name");
    r.gameId = text(body, "game_id");
    r.ownerId = me;
    r.hostDeviceId = text(body, "host_device_id");
    r.status = "open";
    r.created = Clock::now();
    r.lanEmulation = body.value("lan_emulation", false) == true;
    // A custom title replaces the catalogue game, and game_id is then not checked.
    if (!text(body, "custom_game").empty()) r.customGame = text(body, "custom_game");
    r.customPorts = body.value("custom_ports", ojson());
    if (r.name.empty()) return bad("A room needs a name.");
    if (!r.customGame && !games_.count(r.gameId)) return bad("Choose a game.");
    const Device* host = device(r.hostDeviceId);
    if (!host || host->ownerId != me) return bad("Choose one of your devices as host.");
    // The creator is a member from the start, with the host device, and still has to report ready
    // like the others. Invited users have no device until they join; ids that are not friends are
    // left out without an error.
    r.members.push_back({me, r.hostDeviceId, "joining"});
    for (const auto& id : body.value("invite_user_ids", ojson::array()))
      if (id.is_string() && friends(me, id)) r.members.push_back({id, std::nullopt, "invited"});
    for (const auto& m : r.members)
      if (m.userId != me)
        notify(m.userId, "room_invite", "Room invitation",
               user(me)->displayName + " invited you to " + r.name + ".",
               {{"from", summary(me)}, {"room_id", r.id}, {"room_name", r.name}});
    rooms_.push_back(r);
    return answer(200, roomJson(rooms_.back()));
  });
  // Gives the room actions a common frame: find the room, check that the caller belongs to it and
  // that it is open, run the action, then answer. With returnsRoom set, an action's empty 200 only
  // signals success and is replaced by the room's new state; errors pass through unchanged.
  auto roomAction = [this, notFound](
                        const char* action,
                        std::function<Answer(const std::string&, Room&, const ojson&)> act,
                        bool returnsRoom) {
    on("POST", std::string("/rooms/{id}/") + action,
       [this, notFound, act, returnsRoom](const std::string& me, const Call& call) {
         for (auto& r : rooms_) {
           if (r.id != call.param(0)) continue;
           // Members who have left still count, since their entry stays in the list; that is what
           // lets them join again. Anyone else gets the same 404 as for a room that does not
           // exist.
           const bool seen =
               r.ownerId == me || std::any_of(r.members.begin(), r.members.end(),
                                              [&](const Member& m) { return m.userId == me; });
           if (!seen) break;
           if (r.status != "open") return Answer::error(409, "conflict", "The room is closed.");
           Answer a = act(me, r, bodyOf(call.request));
           if (a.status >= 300 || !returnsRoom) return a;
           return answer(200, roomJson(r));
         }
         return notFound("room");
       });
  };
  roomAction(
      "invite",
      [this, forbidden](const std::string& me, Room& r, const ojson& body) {
        if (r.ownerId != me) return forbidden("Only the room's owner invites.");
        for (const auto& id : body.value("user_ids", ojson::array())) {
          if (!id.is_string() || !friends(me, id)) continue;
          auto m = std::find_if(r.members.begin(), r.members.end(),
                                [&](const Member& x) { return x.userId == id; });
          // A newcomer is added and someone who left is invited again. Those already invited or
          // present are skipped before the notification, so repeating an invitation does not
          // disturb them.
          if (m == r.members.end()) {
            r.members.push_back({id, std::nullopt, "invited"});
          } else if (m->state == "left") {
            m->state = "invited";
          } else {
            continue;
          }
          notify(id, "room_invite", "Room invitation",
                 user(me)->displayName + " invited you to " + r.name + ".",
                 {{"from", summary(me)}, {"room_id", r.id}, {"room_name", r.name}});
        }
        return Answer::empty(200);
      },
      true);
  roomAction(
      "join",
      [this, bad](const std::string& me, Room& r, const ojson& body) {
        const Device* d = device(text(body, "device_id"));
        if (!d || d->ownerId != me) return bad("Join with one of your devices.");
        // An existing entry is reused, whether the person was invited, has left or is changing
        // device, so that nobody is listed twice.
        for (auto& m : r.members) {
          if (m.userId != me) continue;
          m.deviceId = text(body, "device_id");
          m.state = "joining";
          return Answer::empty(200);
        }
        r.members.push_back({me, text(body, "device_id"), "joining"});
        return Answer::empty(200);
      },
      true);
  roomAction(
      "ready",
      [bad](const std::string& me, Room& r, const ojson& body) {
        if (!body.value("ready", ojson()).is_boolean()) return bad("ready must be true or false.");
        // Someone who has left is passed over and has to join again first.
        for (auto& m : r.members)
          if (m.userId == me && m.state != "left")
            m.state = body["ready"].get<bool>() ? "ready" : "joining";
        return Answer::empty(200);
      },
      true);
  roomAction(
      "leave",
      [](const std::string& me, Room& r, const ojson&) {
        // The entry is marked and not removed, which keeps the person's access to the room. The
        // room does not outlive its owner's presence: it closes when they leave.
        for (auto& m : r.members)
          if (m.userId == me) m.state = "left";
        if (r.ownerId == me) r.status = "closed";
        return Answer::empty(204);
      },
      false);
  // Closing answers the closed room, which the room list no longer has.
  on("POST", "/rooms/{id}/close",
     [this, notFound, forbidden](const std::string& me, const Call& call) {
       // Does not go through roomAction, which answers 409 for a closed room. Here, closing a room
       // twice gives the same answer both times.
       for (auto& r : rooms_) {
         if (r.id != call.param(0)) continue;
         if (r.ownerId != me) return forbidden("Only the room's owner closes it.");
         r.status = "closed";
         return answer(200, roomJson(r));
       }
       return notFound("room");
     });
  roomAction(
      "host",
      [this, bad, forbidden](const std::string& me, Room& r, const ojson& body) {
        if (r.ownerId != me) return forbidden("Only the room's owner picks the host.");
        const Device* d = device(text(body, "device_id"));
        // The device may belong to any member who has not left, including one who is only invited,
        // and not just to the owner. An unknown device fails the same test.
        const bool member =
            d && std::any_of(r.members.begin(), r.members.end(), [&](const Member& m) {
              return m.userId == d->ownerId && m.state != "left";
            });
        if (!member) return bad("The host is a device of a room member.");
        r.hostDeviceId = text(body, "device_id");
        return Answer::empty(200);
      },
      true);

  // DNS.
  on("GET", "/dns",
     [this](const std::string& me, const Call&) { return answer(200, dnsState(*user(me))); });
  on("PUT", "/dns", [this, bad](const std::string& me, const Call& call) {
    const auto config = readDnsConfig(bodyOf(call.request).value("config", ojson()));
    if (!config) return bad("That is not a DNS configuration.");
    User* u = user(me);
    // The backup must be taken before the new settings overwrite the old. Only one step is kept,
    // so a second change replaces the first backup.
    u->dnsBackup = u->dns;
    u->dns = *config;
    return answer(200, dnsState(*u));
  });
  on("POST", "/dns/share", [this, forbidden](const std::string& me, const Call& call) {
    const std::string to = text(bodyOf(call.request), "recipient_id");
    if (!user(to) || !friends(me, to)) return forbidden("You can only share with a friend.");
    // Stores a copy of the sender's settings as they are now, so later changes by the sender do
    // not alter what was suggested.
    suggestions_.push_back({nextId("sg"), me, to, "pending", user(me)->dns, Clock::now()});
    notify(to, "dns_suggestion", "DNS suggestion",
           user(me)->displayName + " suggests their DNS settings.", {{"from", summary(me)}});
    return answer(200, suggestionJson(suggestions_.back()));
  });
  on("GET", "/dns/suggestions", [this](const std::string& me, const Call&) {
    ojson list = ojson::array();
    for (const auto& s : suggestions_)
      if (s.toId == me && s.status == "pending") list.push_back(suggestionJson(s));
    return answer(200, {{"suggestions", list}});
  });
  for (const bool apply : {true, false}) {
    on("POST", std::string("/dns/suggestions/{id}/") + (apply ? "apply" : "dismiss"),
       [this, notFound, apply](const std::string& me, const Call& call) {
         for (auto& s : suggestions_) {
           // A suggestion can be answered once and only by its recipient; after that it is
           // reported as not found. Applying it makes a backup just as a manual change does, so it
           // can be undone.
           if (s.id != call.param(0) || s.toId != me || s.status != "pending") continue;
           s.status = apply ? "applied" : "dismissed";
           if (!apply) return Answer::empty(204);
           User* u = user(me);
           u->dnsBackup = u->dns;
           u->dns = s.config;
           return answer(200, dnsState(*u));
         }
         return notFound("suggestion");
       });
  }
  on("POST", "/dns/restore", [this](const std::string& me, const Call&) {
    User* u = user(me);
    if (!u->dnsBackup) return Answer::error(409, "conflict", "There is no earlier DNS setting.");
    // Swapping keeps the replaced settings as the new backup, so a second restore undoes the
    // first.
    std::swap(u->dns, *u->dnsBackup);
    return answer(200, dnsState(*u));
  });

  // Notifications.
  on("GET", "/notifications", [this](const std::string& me, const Call&) {
    ojson list = ojson::array();
    int unread = 0;
    // Entries are appended as they happen, so reading backwards gives the newest first. The unread
    // count covers the same entries as the list.
    for (auto it = notifications_.rbegin(); it != notifications_.rend(); ++it) {
      if (it->userId != me) continue;
      list.push_back(notificationJson(*it));
      unread += !it->read;
    }
    return answer(200, {{"notifications", list}, {"unread", unread}});
  });
  on("POST", "/notifications/{id}/read", [this, notFound](const std::string& me, const Call& call) {
    for (auto& n : notifications_) {
      // Marking an entry that is already read succeeds again, while another user's entry is
      // answered as not found.
      if (n.id != call.param(0) || n.userId != me) continue;
      n.read = true;
      return Answer::empty(204);
    }
    return notFound("notification");
  });
  on("POST", "/notifications/read-all", [this](const std::string& me, const Call&) {
    for (auto& n : notifications_)
      if (n.userId == me) n.read = true;
    return Answer::empty(204);
  });
}

}  // namespace mwdemo
