/*
 * Answers two routes of a FakeHttpServer: one registers a device against an auth key and hands out
 * a token, the other returns the device's netmap at once or holds the poll until something
 * changes. Test code changes the state through the setters. version_ is what clients see and
 * compare, while changeCount_ only wakes held polls. mutex_ guards the state and is taken by wait
 * predicates inside the server's lock, so it must be released before any call into the server,
 * notify() included.
 */
#include "fake_machine_api.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

namespace mwtest {
namespace {

constexpr const char* kRegisterPath = "/api/v1/machine/register";
constexpr const char* kNetmapPath = "/api/v1/machine/netmap";

// One generator serves the whole process, so a token depends on how many were drawn before it.
std::string randomToken() {
  static std::mutex m;
  // Fixed, so that a failing run hands out the same tokens when replayed.
  static std::mt19937_64 rng{20260101u};
  std::lock_guard lock(m);
  static const char digits[] = "0123456789abcdef";
  std::string out = "devtok-";
  for (int i = 0; i < 32; ++i) out.push_back(digits[rng() % 16]);
  return out;
}

nlohmann::json nullable(const std::optional<std::string>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

nlohmann::json nullable(const std::optional<bool>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

// A poll's `timeout`: whole seconds in decimal; more than a day reads as a
// day (the hold is capped far below). Nothing for any other text.
std::optional<std::int64_t> timeoutSeconds(const std::string& text) {
  constexpr std::int64_t kDay = 86400;
  if (text.empty()) return std::nullopt;
  std::int64_t seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping at each digit keeps the number from overflowing however long the text is: "90000"
    // reaches 9000 and then 86400.
    seconds = std::min(kDay, seconds * 10 + (c - '0'));
  }
  return seconds;
}

}  // namespace

FakeMachineApi::FakeMachineApi(FakeHttpServer& server) : server_(server) {
  server_.route("POST", kRegisterPath, [this](const Call& c) { return handleRegister(c); });
  server_.route("GET", kNetmapPath, [this](const Call& c) { return handleNetmap(c); });
}

// This ends the server for its other routes too, and the server must still exist at this point.
FakeMachineApi::~FakeMachineApi() {
  // Held polls must not outlive the object their handler reads.
  server_.stop();
}

// Registration uses the first entry with a matching key, so adding the same key twice leaves the
// earlier entry in force.
void FakeMachineApi::addAuthKey(const std::string& key, KeyState state, bool approve,
                                bool reusable) {
  std::lock_guard lock(mutex_);
  keys_.emplace_back(key, KeyEntry{state, approve, reusable});
}

void FakeMachineApi::setHold(std::chrono::milliseconds hold) {
  std::lock_guard lock(mutex_);
  hold_ = hold;
}

// For callers that do not hold mutex_. The count goes up before the wake-up, since held polls test
// it. If the lock were kept across notify(), a waiting predicate and this method could each wait
// for the other.
void FakeMachineApi::changed() {
  {
    std::lock_guard lock(mutex_);
    ++version_;
    ++changeCount_;
  }
  server_.notify();
}

void FakeMachineApi::setPeers(std::size_t count) {
  {
    std::lock_guard lock(mutex_);
    peers_ = count;
  }
  changed();
}

// An unknown id changes no device but still counts as a change and wakes the held polls.
void FakeMachineApi::approve(const std::string& deviceId, std::optional<bool> approved) {
  {
    std::lock_guard lock(mutex_);
    for (auto& d : devices_)
      if (d.id == deviceId) d.approved = approved;
  }
  changed();
}

void FakeMachineApi::setSelf(const std::string& deviceId, std::string name,
                             std::optional<std::string> meshIp, std::optional<std::string> fqdn) {
  {
    std::lock_guard lock(mutex_);
    for (auto& d : devices_) {
      if (d.id != deviceId) continue;
      d.name = name;
      d.mesh_ip = meshIp;
      d.fqdn = fqdn;
    }
  }
  changed();
}

// An empty token matches no request, so a poll held with the old one wakes up and gets a 401.
void FakeMachineApi::revokeToken(const std::string& deviceId) {
  {
    std::lock_guard lock(mutex_);
    for (auto& d : devices_)
      if (d.id == deviceId) d.token.clear();
  }
  changed();
}

// Sets the number itself, where changed() would add one. changeCount_ still goes up, so held polls
// answer even if the version stays the same or goes back.
void FakeMachineApi::setVersion(std::int64_t version) {
  {
    std::lock_guard lock(mutex_);
    version_ = version;
    ++changeCount_;
  }
  server_.notify();
}

void FakeMachineApi::setBareUnauthorized(bool bare) {
  std::lock_guard lock(mutex_);
  bareUnauthorized_ = bare;
}

void FakeMachineApi::setOmitSelf(bool omit) {
  std::lock_guard lock(mutex_);
  omitSelf_ = omit;
}

// Scales a poll's timeout: at 10 ms per second, timeout=30 holds for at most 300 ms. Zero or less
// restores real seconds.
void FakeMachineApi::setHoldPerSecond(std::chrono::milliseconds perSecond) {
  std::lock_guard lock(mutex_);
  holdPerSecond_ = perSecond.count() > 0 ? perSecond : std::chrono::milliseconds(1000);
}

void FakeMachineApi::setGatewayLimit(std::optional<std::chrono::milliseconds> limit) {
  std::lock_guard lock(mutex_);
  gatewayLimit_ = limit;
}

// The predicate runs later under the server's lock, so it must not call the server. The device is
// already registered while the answer is held.
void FakeMachineApi::holdRegistrationAnswers(std::function<bool()> until,
                                             std::chrono::milliseconds after) {
  std::lock_guard lock(mutex_);
  registerUntil_ = std::move(until);
  registerAfter_ = after;
}

void FakeMachineApi::failPolls(Answer answer, int times) {
  std::lock_guard lock(mutex_);
  // Zero or less is dropped, as the countdown in handleNetmap removes an entry only on reaching
  // zero.
  if (times > 0) faults_.emplace_back(std::move(answer), times);
}

void FakeMachineApi::failAllPolls(Answer answer) {
  std::lock_guard lock(mutex_);
  permanentFault_ = std::move(answer);
}

void FakeMachineApi::clearPollFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
  permanentFault_.reset();
}

std::int64_t FakeMachineApi::version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

std::vector<FakeMachineApi::Device> FakeMachineApi::devices() const {
  std::lock_guard lock(mutex_);
  return devices_;
}

std::optional<FakeMachineApi::Device> FakeMachineApi::device(const std::string& id) const {
  std::lock_guard lock(mutex_);
  for (const auto& d : devices_)
    if (d.id == id) return d;
  return std::nullopt;
}

std::vector<FakeMachineApi::RegisterRecord> FakeMachineApi::registrations() const {
  std::lock_guard lock(mutex_);
  return registrations_;
}

std::vector<FakeMachineApi::PollRecord> FakeMachineApi::polls() const {
  std::lock_guard lock(mutex_);
  return polls_;
}

int FakeMachineApi::openPolls() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int FakeMachineApi::maxOpenPolls() const {
  std::lock_guard lock(mutex_);
  return maxOpen_;
}

// Open polls still hold an index into the old list; the new epoch tells them not to write there.
void FakeMachineApi::clearPolls() {
  std::lock_guard lock(mutex_);
  polls_.clear();
  ++pollEpoch_;
  maxOpen_ = open_;
}

bool FakeMachineApi::waitForPolls(std::size_t n, std::chrono::milliseconds timeout) {
  return server_.waitUntil(
      [&] {
        std::lock_guard lock(mutex_);
        return polls_.size() >= n;
      },
      timeout);
}

Answer FakeMachineApi::handleRegister(const Call& call) {
  // Takes mutex_, so the refusals below, which already hold it, add their record themselves.
  auto finish = [&](Answer a) {
    std::lock_guard lock(mutex_);
    registrations_.push_back({call.request.body, a.status});
    return a;
  };
  // With exceptions off, bad JSON yields a discarded value that is not an object, so it gets the
  // 400 as well.
  nlohmann::json body = nlohmann::json::parse(call.request.body, nullptr, false);
  if (!body.is_object() || !body.contains("auth_key") || !body["auth_key"].is_string()) {
    return finish(Answer::error(400, "bad_request", "invalid registration body"));
  }
  auto text = [&](const char* key) {
    return body.contains(key) && body[key].is_string() ? body[key].get<std::string>()
                                                       : std::string();
  };
  Device made;
  {
    std::lock_guard lock(mutex_);
    auto key = std::find_if(keys_.begin(), keys_.end(),
                            [&](const auto& k) { return k.first == text("auth_key"); });
    if (key == keys_.end()) {
      registrations_.push_back({call.request.body, 401});
      return Answer::error(401, "unauthorized", "invalid auth key");
    }
    if (key->second.state == KeyState::Used) {
      registrations_.push_back({call.request.body, 409});
      return Answer::error(409, "conflict", "auth key already used");
    }
    if (key->second.state == KeyState::Expired) {
      registrations_.push_back({call.request.body, 403});
      return Answer::error(403, "forbidden", "auth key expired");
    }
    if (!key->second.reusable) key->second.state = KeyState::Used;

    // The same node key registers the same device again, with a new token.
    auto existing = std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) {
      // Devices without a node key are not matched, so each such registration makes a new one.
      return !d.node_key.empty() && d.node_key == text("node_key");
    });
    Device* d = nullptr;
    if (existing != devices_.end()) {
      d = &*existing;
    } else {
      Device fresh;
      fresh.id = "dev-" + std::to_string(nextId_++);
      const int n = static_cast<int>(devices_.size()) + 1;
      fresh.mesh_ip = "100.64.0." + std::to_string(n);
      devices_.push_back(fresh);
      // Taken after push_back, which may move the elements, and used only under the lock; the
      // answer is built from the copy in made.
      d = &devices_.back();
    }
    d->name = text("name");
    d->fqdn = d->name + ".mesh.test";
    d->node_key = text("node_key");
    d->hostname = text("hostname");
    d->os = text("os");
    d->os_version = text("os_version");
    d->kind = text("kind");
    // Replaces the old token, so a poll held with it is refused when it wakes.
    d->token = randomToken();
    d->approved = key->second.approve;
    made = *d;
    ++version_;
    ++changeCount_;
  }
  server_.notify();
  std::function<bool()> until;
  std::chrono::milliseconds after{0};
  {
    std::lock_guard lock(mutex_);
    until = registerUntil_;
    after = registerAfter_;
  }
  // Waits without mutex_ and for 30 seconds at most; the answer then goes out whether or not the
  // predicate holds.
  if (until) server_.waitUntil(until, std::chrono::seconds(30));
  nlohmann::json out = {{"device",
                         {{"id", made.id},
                          {"name", made.name},
                          {"mesh_ip", nullable(made.mesh_ip)},
                          {"fqdn", nullable(made.fqdn)},
                          {"approved", nullable(made.approved)}}},
                        {"device_token", made.token}};
  return finish(Answer::json(200, out.dump()).after(after));
}

// The caller must hold mutex_.
std::string FakeMachineApi::netmapBody(const Device& self) const {
  nlohmann::json out;
  out["version"] = version_;
  if (!omitSelf_) {
    out["self"] = {{"name", self.name},
                   {"mesh_ip", nullable(self.mesh_ip)},
                   {"fqdn", nullable(self.fqdn)},
                   {"approved", nullable(self.approved)}};
  }
  out["peers"] = nlohmann::json::array();
  for (std::size_t i = 0; i < peers_; ++i) {
    out["peers"].push_back({{"name", "peer-" + std::to_string(i + 1)}});
  }
  return out.dump();
}

Answer FakeMachineApi::handleNetmap(const Call& call) {
  PollRecord rec;
  rec.arrived = Clock::now();
  for (const auto& [k, v] : parseQuery(call.request.query)) {
    if (k == "since") rec.since = v;
    if (k == "timeout") rec.timeout = v;
  }
  rec.authorization = call.request.header("Authorization");
  rec.user_agent = call.request.header("User-Agent").value_or("");

  std::size_t index = 0;
  std::uint64_t epoch = 0;
  std::optional<Answer> fault;
  std::chrono::milliseconds hold{0};
  bool gatewayCut = false;
  bool badTimeout = false;
  std::uint64_t seenChanges = 0;
  {
    std::lock_guard lock(mutex_);
    // Each return below goes through finish(), which lowers this again; one that did not would
    // leave the poll counted as open.
    ++open_;
    maxOpen_ = std::max(maxOpen_, open_);
    rec.open_at_arrival = open_;
    index = polls_.size();
    epoch = pollEpoch_;
    polls_.push_back(rec);
    if (!faults_.empty()) {
      fault = faults_.front().first;
      if (--faults_.front().second == 0) faults_.pop_front();
    } else if (permanentFault_) {
      fault = permanentFault_;
    }
    hold = hold_;
    if (rec.timeout) {
      // The server may hold the poll as long as it asks, never longer than
      // its own cap.
      const auto seconds = timeoutSeconds(*rec.timeout);
      if (seconds)
        hold = std::min(hold, *seconds * holdPerSecond_);
      else
        badTimeout = true;
    }
    // With a hold of 30 s and a limit of 5 s, the poll waits 5 s and gets the 504 if nothing
    // changed. A hold equal to the limit is not cut.
    if (gatewayLimit_ && hold > *gatewayLimit_) {
      gatewayCut = true;
      hold = *gatewayLimit_;
    }
    // Noted before the version is checked below, so a change in between is seen by the wait
    // instead of being missed.
    seenChanges = changeCount_;
  }
  // The server woke its waiters when the request arrived, before this
  // record existed: wake them again so a wait for polls sees it at once.
  server_.notify();
  auto finish = [&](Answer a) {
    std::lock_guard lock(mutex_);
    --open_;
    if (epoch == pollEpoch_) {  // the journal was not cleared meanwhile
      polls_[index].answered = Clock::now();
      polls_[index].status = a.status;
    }
    return a;
  };
  if (fault) return finish(*fault);
  if (badTimeout)
    return finish(Answer::error(400, "bad_request", "timeout must be a whole number of seconds"));

  // Call with mutex_ held, as for unauthorized below.
  auto lookUp = [&]() -> std::optional<Device> {
    const std::string bearer = rec.authorization.value_or("");
    for (const auto& d : devices_)
      if (!d.token.empty() && bearer == "Bearer " + d.token) return d;
    return std::nullopt;
  };
  auto unauthorized = [&] {
    return bareUnauthorized_ ? Answer::empty(401)
                             : Answer::error(401, "unauthorized", "device token is not valid");
  };

  // Stored and returned after the block, because finish() takes mutex_ again.
  std::optional<Answer> immediate;
  {
    std::lock_guard lock(mutex_);
    auto self = lookUp();
    if (!self) {
      immediate = unauthorized();
    } else if (!rec.since || *rec.since != std::to_string(version_)) {
      // The since value is compared as text and any difference answers at once: at version 7, "6",
      // "8" and "07" return the map and only "7" is held.
      immediate = Answer::json(200, netmapBody(*self));
    }
  }
  if (immediate) return finish(*immediate);
  // Long poll: hold until anything changes or the hold ends.
  const bool changed = server_.waitUntil(
      [&] {
        std::lock_guard lock(mutex_);
        return changeCount_ != seenChanges;
      },
      hold);
  if (gatewayCut && !changed)
    return finish(
        Answer::text(504, "<html><body><h1>504 Gateway Time-out</h1></body></html>", "text/html"));
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    // Looked up again, since the token may have been revoked or the device renamed during the
    // hold. A hold that ran out returns the unchanged map with a 200.
    auto self = lookUp();
    answer = self ? Answer::json(200, netmapBody(*self)) : unauthorized();
  }
  return finish(answer);
}

}  // namespace mwtest
