// One refresh of a large account against an in-process repository whose
// answers are parsed from JSON bytes on the calling thread, as the real
// client does, against parsing the same bytes into the same records alone.
// Prints the time of the refresh from its call to its end, the event loop's
// turns between the batches of cached details included, and its ratio to
// that baseline, at each account size and its growth per device, and the
// longest step between two turns of the event loop. Refreshes bring the
// online devices seen anew, as every real server's do, then every device's
// ping, path or last-seen time moved, as a busy mesh's do.
//
//   bench_store_refresh [--devices 100,1000,10000]   (default 1,000 and 10,000)
#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/freed_memory.h"
#include "core/local/mock_local_node.h"
#include "core/models/app_notification.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/friend.h"
#include "core/models/json_helpers.h"
#include "core/models/room.h"
#include "core/state/pruvel_store.h"
#include "device_sizes.h"
#include "event_loop.h"
#include "large_account/large_account.h"
#include "stall_probe.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

using mw::large_account::Account;
using mw::large_account::AccountSize;

// Two refreshes of a real account differ at least in when its online
// devices were last seen.
constexpr const char* kSeen[2] = {"2024-05-01T08:00:00.123Z", "2024-05-01T08:00:30.456Z"};

QList<Device> readDevices(const Account& a) {
  return asList(json::parse(a.devices), &Device::fromJson);
}
DeviceDetail readDetail(const Account& a, const QString& id) {
  return DeviceDetail::fromJson(asJson(json::parse(a.details.at(id))));
}
QList<Friend> readFriends(const Account& a) {
  return asList(json::parse(a.friends), &Friend::fromJson);
}
Rooms readRooms(const Account& a) {
  return Rooms::fromJson(asJson(json::parse(a.rooms)));
}
NotificationsResult readNotifications(const Account& a) {
  return NotificationsResult::fromJson(asJson(json::parse(a.notifications)));
}

// Answers the large loads by parsing the account's bytes when called; the
// rest are empty records.
class AccountRepository : public FakePruvelRepository {
 public:
  explicit AccountRepository(const Account& account) : a_(&account) {}
  // The account the next refresh reads.
  void serve(const Account& account) { a_ = &account; }

  QCoro::Task<QList<Device>> devices(std::optional<QString>) override {
    ++parsed;
    co_return readDevices(*a_);
  }
  QCoro::Task<DeviceDetail> device(QString id, std::optional<QString>) override {
    ++parsed;
    co_return readDetail(*a_, id);
  }
  QCoro::Task<QList<Friend>> friends() override {
    ++parsed;
    co_return readFriends(*a_);
  }
  QCoro::Task<Rooms> rooms(std::optional<QString>) override {
    ++parsed;
    co_return readRooms(*a_);
  }
  QCoro::Task<NotificationsResult> notifications() override {
    ++parsed;
    co_return readNotifications(*a_);
  }

  int parsed = 0;

 private:
  const Account* a_;
};

volatile std::size_t sink = 0;

void parseOnly(const Account& a) {
  std::size_t n = readDevices(a).size();
  for (const auto& [id, bytes] : a.details) n += readDetail(a, id).shares().size();
  n += readFriends(a).size();
  n += readRooms(a).mine().size();
  n += readNotifications(a).notifications().size();
  sink = sink + n;
}

// Runs one refresh to its end: the cached details go out in batches with
// the event loop turning between them, so the call returns before it is done.
double refreshToEnd(PruvelStore& store) {
  QEventLoop loop;
  bool done = false;
  auto run = [&]() -> QCoro::Task<> {
    co_await store.refresh();
    done = true;
    loop.quit();
  };
  const auto start = Clock::now();
  auto task = run();
  if (!done) loop.exec();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename F>
double seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Figures {
  double refreshMs = 0;
  double parseMs = 0;
  double stallMs = 0;
};

std::optional<Figures> runAt(int devices) {
  AccountSize size = mw::large_account::kRefreshSize;
  size.devices = devices;
  size.details = std::min(size.details, (devices + size.detailStep - 1) / size.detailStep);
  size.seenAt = kSeen[0];
  const Account account = mw::large_account::makeAccount(size);
  size.seenAt = kSeen[1];
  const Account seenAgain = mw::large_account::makeAccount(size);
  size.moved = 1;
  const Account movedOnce = mw::large_account::makeAccount(size);
  size.moved = 2;
  size.seenAt = kSeen[0];
  const Account movedTwice = mw::large_account::makeAccount(size);
  fmt::print(
      "account: {} devices, {} cached details, {} friends, {} rooms, {} notifications, "
      "{:.1f} MB\n",
      size.devices, size.details, size.friends, size.rooms, size.notifications,
      account.bytes / 1e6);

  auto repository = std::make_shared<AccountRepository>(account);
  PruvelStore store(std::make_unique<MockLocalNode>(), std::chrono::milliseconds(0), repository,
                    repository->serverLabel(),
                    SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                    [] { return std::optional<QString>(QStringLiteral("device-3")); });

  // The repository answers at once, so all of a refresh is UI-thread time:
  // parsing, applying and the event loop's turns.
  refreshToEnd(store);
  for (const auto& [id, bytes] : account.details) auto loaded = store.loadDetail(id);
  if (store.devices().size() != devices ||
      store.notifications().notifications().size() != size.notifications) {
    fmt::print("the store did not load the account\n");
    return std::nullopt;
  }

  // All of a refresh is on this thread, so its longest stall is its longest step.
  StallProbe probe;
  // Refreshes alternating between two accounts: the shortest refresh and
  // parse, and the longest stall.
  const auto rounds = [&](const Account& a, const Account& b) -> std::optional<Figures> {
    constexpr int kRounds = 7;
    double refresh = 1e9, parse = 1e9, stall = 0;
    for (int i = 0; i < kRounds; ++i) {
      repository->calls.clear();
      repository->parsed = 0;
      const Account& served = i % 2 ? a : b;
      repository->serve(served);
      probe.start();
      refresh = std::min(refresh, refreshToEnd(store));
      stall = std::max(stall, probe.stop());
      // The store hands freed memory back to the system on a pool thread once
      // the refreshes pause; the parsing below would otherwise run beside it.
      const quint64 released = freedMemoryReleasesDone();
      mwbench::spinUntil([&] { return freedMemoryReleasesDone() > released; },
                         2 * kFreedMemoryQuietMs + 5000);
      QThreadPool::globalInstance()->waitForDone();
      const auto calls = repository->calls.size() + repository->parsed;
      if (calls != static_cast<std::size_t>(14 + size.details) || store.refreshing()) {
        fmt::print("unexpected refresh: {} calls\n", calls);
        return std::nullopt;
      }
      parse = std::min(parse, seconds([&] { parseOnly(served); }));
    }
    return Figures{refresh * 1e3, parse * 1e3, std::max(0.0, stall)};
  };
  const auto report = [](const char* what, const Figures& f) {
    fmt::print("{}:\n", what);
    fmt::print("  bare record parsing:         {:8.2f} ms per refresh\n", f.parseMs);
    fmt::print("  refresh, call to its end:    {:8.2f} ms per refresh (applying: {:.2f} ms)\n",
               f.refreshMs, f.refreshMs - f.parseMs);
    fmt::print("  longest step on this thread: {:8.2f} ms ({:.2f}x the bare parsing)\n", f.stallMs,
               f.stallMs / f.parseMs);
    fmt::print("  ratio: {:.2f}x (target <= 2.00x) {}\n", f.refreshMs / f.parseMs,
               f.refreshMs / f.parseMs <= 2.0 ? "ok" : "OVER TARGET");
  };
  const auto seen = rounds(account, seenAgain);
  if (!seen) return std::nullopt;
  const auto moved = rounds(movedOnce, movedTwice);
  if (!moved) return std::nullopt;
  report("refresh, the online devices seen anew", *seen);
  report("refresh, every device's ping, path or last-seen time moved", *moved);
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  const auto sizes = mwbench::deviceSizes(argc, argv, mwbench::kDefaultSizes);
  if (sizes.empty()) return 2;
  QCoreApplication app(argc, argv);
  std::vector<std::pair<int, Figures>> figures;
  for (const int n : sizes) {
    const auto f = runAt(n);
    if (!f) return 1;
    figures.emplace_back(n, *f);
  }
  for (std::size_t i = 1; i < figures.size(); ++i) {
    const auto& [m, a] = figures[i - 1];
    const auto& [n, b] = figures[i];
    fmt::print("from {} to {} devices, per 1,000 devices: refresh {:+.2f} ms, parsing {:+.2f} ms\n",
               m, n, mwbench::perDevice(m, a.refreshMs, n, b.refreshMs) * 1000,
               mwbench::perDevice(m, a.parseMs, n, b.parseMs) * 1000);
  }
  return 0;
}
