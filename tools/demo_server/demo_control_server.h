#pragma once

// A local control server for trying the app out: the fake control server of
// the tests with every app endpoint answered from one in-memory world of
// accounts, devices, friends, shares, rooms, DNS settings and notifications
// that changes as a real server's would, plus the daemon's machine API. Auth
// keys the app creates register devices through the machine API, and those
// devices join their owner's device list.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_control_server/fake_control_server.h"
#include "fake_control_server/fake_machine_api.h"
#include "records/device_json.h"
#include "records/device_ref_json.h"
#include "records/exit_usage_json.h"
#include "records/lan_device_json.h"
#include "records/user_json.h"

namespace mwdemo {

using Clock = std::chrono::system_clock;
using ojson = nlohmann::ordered_json;

struct DemoOptions {
  std::string password;  // of every seeded account; never empty
  // The demo account's device count: 0 for the hand-picked dozen, more
  // for generated ones (the memory benchmark's account).
  std::size_t devices = 0;
  // Name of the device that stands for this machine (the app takes the
  // device named after its host as "this device").
  std::string hostName = "this-pc";
  // Online devices were seen at the moment of each answer, as a real
  // server's are, so every refresh brings changed devices.
  bool live = false;
};

class DemoControlServer : public mwtest::FakeControlServer {
 public:
  static constexpr const char* kDemoUser = "demo";

  explicit DemoControlServer(DemoOptions options);
  ~DemoControlServer();

  // Signs in as a user without HTTP; none for an unknown user.
  std::optional<std::string> tokenFor(const std::string& username);

  struct User {
    std::string id, username, displayName, email, password, locale;
    int avatar = 0;
    bool online = false;
    Clock::time_point lastSeen;
    std::optional<std::string> googleEmail;
    std::vector<std::string> games;
    ojson dns;                       // DnsConfig
    std::optional<ojson> dnsBackup;  // the configuration before the last change
  };
  struct Device {
    DeviceJson data;  // connection as seen from afar
    std::string ownerId;
    std::vector<LanDeviceJson> lanDevices;
    bool fromMachineApi = false;
  };
  struct FriendRequest {
    std::string id, fromId, toId, status;
    Clock::time_point created;
  };
  struct Share {
    std::string id, bundleId, kind, ownerId, recipientId, deviceId, status;
    ojson ports;  // null: every port
    ojson lan;    // null unless a subnet share
    std::optional<long long> dataCap;
    long long usedBytes = 0;
    Clock::time_point created;
    std::optional<Clock::time_point> expires;
  };
  struct Bundle {
    std::string id, ownerId, recipientId, status;
    Clock::time_point created;
    std::optional<Clock::time_point> expires;
  };
  struct Member {
    std::string userId;
    std::optional<std::string> deviceId;
    std::string state;
  };
  struct Room {
    std::string id, name, gameId, ownerId, hostDeviceId, status;
    std::optional<std::string> customGame;
    ojson customPorts;
    bool lanEmulation = false;
    Clock::time_point created;
    std::vector<Member> members;
  };
  struct Suggestion {
    std::string id, fromId, toId, status;
    ojson config;
    Clock::time_point created;
  };
  struct Notification {
    std::string id, userId, kind, title, body;
    ojson data = ojson::object();
    bool read = false;
    Clock::time_point created;
  };

 private:
  friend struct DemoSeeder;
  using Handler = std::function<mwtest::Answer(const std::string& me, const mwtest::Call&)>;

  void addRoutes();
  // An authenticated route: 401 without a token this server issued.
  void on(const std::string& method, const std::string& path, Handler handler);
  std::optional<std::string> userOf(const mwtest::RecordedRequest& request) const;
  std::string newToken(const std::string& userId);
  std::string nextId(const char* prefix);

  // Everything below runs with mutex_ held.
  void absorbRegistrations();
  User* user(const std::string& id);
  User* userByLogin(const std::string& login);
  Device* device(const std::string& id);
  bool friends(const std::string& a, const std::string& b) const;
  void notify(const std::string& userId, const std::string& kind, const std::string& title,
              const std::string& body, ojson data);
  UserJson summary(const std::string& userId);
  ojson userJson(const std::string& userId);
  DeviceJson deviceJson(const Device& d, const std::string& viewFrom);
  DeviceJson deviceDetail(const Device& d, const std::string& viewFrom);
  // The device a share or an exit node names, null `d` for one gone.
  static DeviceRefJson deviceRef(const std::string& id, const Device* d);
  ExitUsageJson exitUsage(const Share& s, const Device& d, bool activeNow);
  // A share the recipient has been offered or is using.
  static bool live(const Share& s);
  // The first three octets under which `recipient` sees `deviceId`'s LAN;
  // `sending` holds the shares of the request being answered.
  std::string virtualPrefix(const std::string& owner, const std::string& recipient,
                            const std::string& deviceId, const std::vector<Share>& sending) const;
  ojson shareJson(const Share& s);
  ojson bundleJson(const Bundle& b);
  ojson friendJson(const std::string& me, const std::string& other);
  ojson requestJson(const FriendRequest& r);
  ojson gameJson(const std::string& gameId);
  ojson roomJson(const Room& r);
  ojson dnsState(const User& u);
  ojson suggestionJson(const Suggestion& s);
  ojson notificationJson(const Notification& n);
  ojson exitNodes(const std::string& me, const std::string& viewFrom);
  ojson meJson(const std::string& me);

  DemoOptions options_;
  mwtest::FakeMachineApi machine_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> tokens_;  // token -> user id
  std::vector<User> users_;
  std::vector<Device> devices_;
  std::set<std::pair<std::string, std::string>> friendships_;  // (lower id, higher id)
  std::vector<FriendRequest> requests_;
  std::vector<Share> shares_;
  std::vector<Bundle> bundles_;
  std::vector<Room> rooms_;
  std::vector<Suggestion> suggestions_;
  std::vector<Notification> notifications_;
  std::map<std::string, ojson> games_;            // id -> profile
  std::map<std::string, std::string> keyOwners_;  // auth key -> user id
  std::set<std::string> absorbedMachineDevices_;
  long serial_ = 100;
};

// ISO 8601 in UTC, as the server writes times.
std::string isoTime(Clock::time_point t);

}  // namespace mwdemo
