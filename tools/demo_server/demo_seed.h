#pragma once

// The demo world: the demo account with a dozen devices of every kind and
// state (or a generated fleet), friends online and offline, requests both
// ways, shares in every state, rooms, DNS settings with a friend's
// suggestion, and notifications.

#include <string>

#include "demo_control_server.h"

namespace mwdemo {

struct DemoSeeder {
  static void seed(DemoControlServer& server);
  // A device with every wire key at a plain value.
  static DeviceJson deviceObject(const std::string& id, const std::string& name,
                                 const std::string& os, const std::string& kind,
                                 const std::string& meshIp);
  static ojson defaultDns();
};

}  // namespace mwdemo
