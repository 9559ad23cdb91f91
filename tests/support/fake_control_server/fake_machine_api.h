#pragma once

// The machine API of the fake control server, served by a FakeHttpServer:
// registration against a table of auth keys, a net map that holds long polls
// until it changes or its hold ends, scripted faults, and a journal of the
// polls with their timing so tests can check back-off gaps and that only one
// poll is open at a time.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fake_control_server/fake_http_server.h"

namespace mwtest {

class FakeMachineApi {
 public:
  using Clock = std::chrono::steady_clock;

  enum class KeyState { Valid, Used, Expired };

  struct Device {
    std::string id;
    std::string name;
    std::string token;
    std::string node_key;
    std::string hostname;
    std::string os;
    std::string os_version;
    std::string kind;
    std::optional<std::string> mesh_ip;
    std::optional<std::string> fqdn;
    std::optional<bool> approved;
  };

  struct RegisterRecord {
    std::string body;  // raw JSON as sent
    int status = 0;
  };

  struct PollRecord {
    Clock::time_point arrived;
    Clock::time_point answered;  // when the handler let go of it
    std::optional<std::string> since;
    std::optional<std::string> timeout;
    std::optional<std::string> authorization;
    std::string user_agent;
    int status = 0;
    int open_at_arrival = 0;  // polls open when this one came in, itself included
  };

  // Registers the routes on the server, which must outlive this object.
  explicit FakeMachineApi(FakeHttpServer& server);
  ~FakeMachineApi();
  FakeMachineApi(const FakeMachineApi&) = delete;
  FakeMachineApi& operator=(const FakeMachineApi&) = delete;

  std::string baseUrl() const { return server_.baseUrl(); }

  // Auth keys. A valid key turns used after one registration unless reusable.
  // approve: whether devices registered with it are approved at once.
  void addAuthKey(const std::string& key, KeyState state = KeyState::Valid, bool approve = true,
                  bool reusable = false);

  // How long a poll carrying the current version is held at most: one
  // whose `timeout` asks for less is held that long, one without a
  // `timeout` this long (25 s, what the daemon asks for; tests shrink it).
  // A `timeout` that is no whole number of seconds is answered 400.
  void setHold(std::chrono::milliseconds hold);

  // Net map changes; each raises the version and releases held polls.
  void setPeers(std::size_t count);
  void approve(const std::string& deviceId, std::optional<bool> approved);
  void setSelf(const std::string& deviceId, std::string name, std::optional<std::string> meshIp,
               std::optional<std::string> fqdn);
  // The token stops working: the next poll (and any held one) gets 401.
  void revokeToken(const std::string& deviceId);
  void setVersion(std::int64_t version);
  // 401 answers carry no body.
  void setBareUnauthorized(bool bare);
  // Leave "self" out of the net map.
  void setOmitSelf(bool omit);

  // How long a second of a poll's `timeout` lasts here (tests shrink it);
  // zero goes back to a second.
  void setHoldPerSecond(std::chrono::milliseconds perSecond);
  // A gateway on the way that answers 504, as a proxy does, for a poll the
  // server has held this long; none: the polls reach the server unbounded.
  void setGatewayLimit(std::optional<std::chrono::milliseconds> limit);

  // Registrations are carried out at once but answered only once `until`
  // holds (checked under the server's lock, like waitUntil's predicate),
  // and `after` later still; a null `until` answers at once again.
  void holdRegistrationAnswers(std::function<bool()> until, std::chrono::milliseconds after);

  // The next `times` polls get this answer instead (after being journalled).
  void failPolls(Answer answer, int times = 1);
  // Every poll gets this answer until cleared.
  void failAllPolls(Answer answer);
  void clearPollFaults();

  std::int64_t version() const;
  std::vector<Device> devices() const;
  std::optional<Device> device(const std::string& id) const;
  std::vector<RegisterRecord> registrations() const;
  std::vector<PollRecord> polls() const;
  int openPolls() const;
  int maxOpenPolls() const;
  void clearPolls();

  // Waits until at least n polls have arrived.
  bool waitForPolls(std::size_t n, std::chrono::milliseconds timeout);

 private:
  struct KeyEntry {
    KeyState state;
    bool approve;
    bool reusable;
  };

  Answer handleRegister(const Call& call);
  Answer handleNetmap(const Call& call);
  void changed();  // raises the version, wakes held polls
  std::string netmapBody(const Device& self) const;

  FakeHttpServer& server_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, KeyEntry>> keys_;
  std::vector<Device> devices_;
  std::vector<RegisterRecord> registrations_;
  std::vector<PollRecord> polls_;
  std::deque<std::pair<Answer, int>> faults_;
  std::optional<Answer> permanentFault_;
  std::chrono::milliseconds hold_{25000};
  std::chrono::milliseconds holdPerSecond_{1000};
  std::optional<std::chrono::milliseconds> gatewayLimit_;
  std::function<bool()> registerUntil_;
  std::chrono::milliseconds registerAfter_{0};
  std::int64_t version_ = 1;
  std::uint64_t changeCount_ = 0;
  std::size_t peers_ = 0;
  bool bareUnauthorized_ = false;
  bool omitSelf_ = false;
  std::uint64_t pollEpoch_ = 0;
  int open_ = 0;
  int maxOpen_ = 0;
  int nextId_ = 1;
};

}  // namespace mwtest
