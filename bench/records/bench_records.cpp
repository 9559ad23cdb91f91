// Reading a synthetic account into records, against parsing the same bytes
// with nlohmann alone. Prints the time per account and the ratio.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>

#include "core/models/app_notification.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/friend.h"
#include "core/models/json_helpers.h"
#include "core/models/room.h"
#include "large_account/large_account.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

using mw::large_account::Account;
using mw::large_account::kDevices;
using mw::large_account::kSocial;
using mw::large_account::makeAccount;

// Keeps the optimiser from dropping work whose result is unused.
volatile std::size_t sink = 0;

void parseOnly(const Account& a) {
  std::size_t n = json::parse(a.devices).size();
  for (const auto& [id, d] : a.details) n += json::parse(d).size();
  n += json::parse(a.friends).size();
  n += json::parse(a.rooms).size();
  n += json::parse(a.notifications).size();
  sink = sink + n;
}

void parseAndRead(const Account& a) {
  std::size_t n = asList(json::parse(a.devices), &Device::fromJson).size();
  for (const auto& [id, d] : a.details) {
    n += DeviceDetail::fromJson(asJson(json::parse(d))).shares().size();
  }
  n += asList(json::parse(a.friends), &Friend::fromJson).size();
  n += Rooms::fromJson(asJson(json::parse(a.rooms))).mine().size();
  n += NotificationsResult::fromJson(asJson(json::parse(a.notifications))).notifications().size();
  sink = sink + n;
}

template <typename F>
double seconds(F&& f, const Account& a) {
  const auto start = Clock::now();
  f(a);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const Account account = makeAccount();
  fmt::print("account: {} devices with details, {} friends, rooms and notifications, {:.1f} MB\n",
             kDevices, kSocial, account.bytes / 1e6);

  // Alternate the two so that both see the same machine state; keep the best.
  constexpr int kRounds = 15;
  double parse = 1e9, read = 1e9;
  parseOnly(account);
  parseAndRead(account);
  for (int i = 0; i < kRounds; ++i) {
    parse = std::min(parse, seconds(parseOnly, account));
    read = std::min(read, seconds(parseAndRead, account));
  }
  fmt::print("nlohmann parse only:      {:8.2f} ms per account\n", parse * 1e3);
  fmt::print("parse and read records:   {:8.2f} ms per account\n", read * 1e3);
  fmt::print("ratio: {:.2f}x (target <= 1.50x)\n", read / parse);
  return 0;
}
