#include "soak.h"

#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "measured.h"

namespace mwbench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

constexpr auto kSwitch = 4s;
constexpr int kDestinations = 7;
// One change of the account every this many switches: about one for each
// of the store's refreshes.
constexpr int kSwitchesPerChange = 8;
// What one more device of the account is expected to keep (its record, its
// row, its formatted texts).
constexpr double kKibPerDevice = 6;
constexpr double kTargetMibPerHour = 1;

// The demo user's side of the account, over the app's own API.
class Account {
 public:
  Account(const std::string& url, std::string token)
      : url_(url), client_(url), token_(std::move(token)) {
    client_.set_default_headers({{"Authorization", "Bearer " + token_}});
  }

  std::vector<std::string> deviceIds() { return ids("/api/v1/devices", "devices", false); }
  std::vector<std::string> friendIds() { return ids("/api/v1/friends", "friends", true); }

  // A new device registered as the daemon registers one, with a key the
  // user made.
  bool addDevice(int n) {
    const auto key = client_.Post("/api/v1/auth-keys", "{}", "application/json");
    if (!key || key->status != 200) return false;
    const auto keyText = json::parse(key->body, nullptr, false).value("key", std::string());
    const json body = {{"auth_key", keyText},
                       {"node_key", "nodekey:soak" + std::to_string(n)},
                       {"name", "soak-" + std::to_string(n)},
                       {"hostname", "soak-" + std::to_string(n)},
                       {"os", "windows"},
                       {"os_version", "10.0.19045"},
                       {"kind", "desktop"}};
    httplib::Client machine(url_);
    const auto r = machine.Post("/api/v1/machine/register", body.dump(), "application/json");
    return r && r->status / 100 == 2;
  }
  bool rename(const std::string& id, const std::string& name) {
    const auto r =
        client_.Patch("/api/v1/devices/" + id, json{{"name", name}}.dump(), "application/json");
    return r && r->status / 100 == 2;
  }
  bool remove(const std::string& id) {
    const auto r = client_.Delete("/api/v1/devices/" + id);
    return r && r->status / 100 == 2;
  }
  // The bundle's shares' ids, empty when it was refused.
  std::vector<std::string> share(const std::string& deviceId, const std::string& friendId) {
    const json body = {{"recipient_id", friendId},
                       {"items", json::array({{{"kind", "device"}, {"device_id", deviceId}}})}};
    const auto r = client_.Post("/api/v1/shares", body.dump(), "application/json");
    std::vector<std::string> out;
    if (!r || r->status != 200) return out;
    const json bundle = json::parse(r->body, nullptr, false);
    if (bundle.is_object() && bundle.contains("shares") && bundle["shares"].is_array())
      for (const auto& s : bundle["shares"])
        if (s.is_object() && s.contains("id") && s["id"].is_string()) out.push_back(s["id"]);
    return out;
  }
  bool revoke(const std::string& shareId) {
    const auto r = client_.Post("/api/v1/shares/" + shareId + "/revoke", "{}", "application/json");
    return r && r->status / 100 == 2;
  }

 private:
  std::vector<std::string> ids(const std::string& path, const char* list, bool underUser) {
    std::vector<std::string> out;
    const auto r = client_.Get(path);
    if (!r || r->status != 200) return out;
    const json body = json::parse(r->body, nullptr, false);
    if (!body.is_object() || !body.contains(list) || !body[list].is_array()) return out;
    for (const auto& item : body[list]) {
      const json& holder = underUser ? item.value("user", json::object()) : item;
      if (holder.is_object() && holder.contains("id") && holder["id"].is_string())
        out.push_back(holder["id"]);
    }
    return out;
  }

  std::string url_;
  httplib::Client client_;
  std::string token_;
};

// The slope of `ys` over `xs` by least squares.
double slope(const std::vector<double>& xs, const std::vector<double>& ys) {
  const double n = static_cast<double>(xs.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sx += xs[i];
    sy += ys[i];
    sxx += xs[i] * xs[i];
    sxy += xs[i] * ys[i];
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// The median of the slopes between every two points (Theil and Sen): a few
// points far off the line, as a late garbage collection leaves, move it
// little, where they decide a least-squares slope.
double medianSlope(const std::vector<double>& xs, const std::vector<double>& ys) {
  std::vector<double> slopes;
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (std::size_t j = i + 1; j < xs.size(); ++j)
      if (xs[j] != xs[i]) slopes.push_back((ys[j] - ys[i]) / (xs[j] - xs[i]));
  return slopes.empty() ? 0 : median(std::move(slopes));
}

struct Sample {
  double hours;
  double residentKib;
  double anonymousKib;  // resident and not backed by a file: the heaps
  std::size_t devices;
};

// The median of `field` over the round through every page that starts at
// `at`: a page's own memory weighs the same in every round.
double roundMedian(const std::vector<Sample>& samples, std::size_t at,
                   double Sample::*field = &Sample::residentKib) {
  std::vector<double> round;
  for (std::size_t i = at; i < std::min(samples.size(), at + kDestinations); ++i)
    round.push_back(samples[i].*field);
  return median(std::move(round));
}

// One point per whole round.
void roundMedians(const std::vector<Sample>& samples, double Sample::*field,
                  std::vector<double>& hours, std::vector<double>& values) {
  for (std::size_t at = 0; at + kDestinations <= samples.size(); at += kDestinations) {
    hours.push_back(samples[at + kDestinations / 2].hours);
    values.push_back(roundMedian(samples, at, field));
  }
}

void writeSamples(const std::string& file, const std::vector<Sample>& samples) {
  std::ofstream out(file);
  out << "hours,resident_kib,anonymous_kib,devices\n";
  for (const auto& s : samples)
    out << s.hours << ',' << s.residentKib << ',' << s.anonymousKib << ',' << s.devices << '\n';
}

}  // namespace

int runSoak(const Programs& p, const std::filesystem::path& dir, double minutes,
            const std::string& samplesFile) {
  if (p.app.empty()) {
    std::fprintf(stderr, "bench_app_idle: marrowin is not built in this tree\n");
    return 1;
  }
  DemoServer server(p, dir / "soak-server", 0);
  if (server.url().empty()) {
    std::fprintf(stderr, "bench_app_idle: the demo server did not start\n");
    return 1;
  }
  const auto home = dir / "soak-app";
  if (!server.seedProfile(home)) return 1;
  Measured app(p, home, {p.app}, "DesktopDevicesScreen", {{"MARROWIN_ANIMATIONS", "1"}});
  if (!app.child->waitForFrame(120s)) {
    std::fprintf(stderr, "bench_app_idle: the app never showed its devices page\n");
    return 1;
  }
  Account account(server.url(), server.signIn());
  const auto friends = account.friendIds();
  std::vector<std::string> added, shares;
  int made = 0, changes = 0, failed = 0;
  // One account change: a device added, one renamed, one shared, that
  // share revoked, and every other round the oldest added device removed
  // (the account grows, as a real one does over a day).
  const auto change = [&](int round) {
    const auto ids = account.deviceIds();
    bool ok = true;
    switch (round % 4) {
      case 0: {
        ok = account.addDevice(++made);
        for (const auto& id : account.deviceIds())
          if (std::find(ids.begin(), ids.end(), id) == ids.end()) added.push_back(id);
        break;
      }
      case 1:
        ok = !ids.empty() && account.rename(ids[static_cast<std::size_t>(round) % ids.size()],
                                            "renamed-" + std::to_string(round));
        break;
      case 2:
        if (!ids.empty() && !friends.empty()) {
          shares = account.share(ids[static_cast<std::size_t>(round) % ids.size()],
                                 friends[static_cast<std::size_t>(round) % friends.size()]);
          ok = !shares.empty();
        }
        break;
      case 3:
        for (const auto& s : shares) ok = account.revoke(s) && ok;
        shares.clear();
        if (round % 8 == 7 && !added.empty()) {
          ok = account.remove(added.front()) && ok;
          added.erase(added.begin());
        }
        break;
    }
    ++changes;
    failed += !ok;
  };

  const int switches = std::max(3, static_cast<int>(minutes * 60 / 4));
  std::printf(
      "soak: marrowin (offscreen, software renderer) on the demo account, the page switched "
      "every %lld s, %d switches (%.0f min), the account changed every %d switches\n",
      static_cast<long long>(kSwitch.count()), switches, minutes, kSwitchesPerChange);
  std::fflush(stdout);
  std::vector<Sample> samples;
  const auto start = Clock::now();
  auto next = start;
  // One switch, then the app's memory once it has settled on the page.
  const auto switchAndSample = [&](int i, bool changing, std::vector<Sample>& into) {
    app.commands.send("go " + std::to_string((i + 1) % kDestinations));
    if (changing && i % kSwitchesPerChange == kSwitchesPerChange - 1)
      change(i / kSwitchesPerChange);
    next += kSwitch;
    std::this_thread::sleep_until(next);
    if (::kill(app.child->pid(), 0) != 0) {
      std::fprintf(stderr, "bench_app_idle: the app ended during the soak\n");
      return false;
    }
    const bool counted = !changing || i % kSwitchesPerChange == 0 || into.empty();
    into.push_back({std::chrono::duration<double>(Clock::now() - start).count() / 3600,
                    static_cast<double>(residentKib(app.child->pid())),
                    static_cast<double>(statusKib(app.child->pid(), "RssAnon")),
                    counted ? account.deviceIds().size() : into.back().devices});
    return true;
  };
  for (int i = 0; i < switches; ++i)
    if (!switchAndSample(i, true, samples)) return 1;
  // Then the account goes back to its size at the first third (the devices
  // added since are removed) and the pages go round twice more: what the app
  // holds beyond what it held at the third, at the same size, is what the
  // rest of the run kept.
  const std::size_t third = samples.size() / 3;
  while (!added.empty() && account.deviceIds().size() > samples[third].devices) {
    failed += !account.remove(added.back());
    added.pop_back();
  }
  std::vector<Sample> back;
  for (int i = switches; i < switches + 2 * kDestinations; ++i)
    if (!switchAndSample(i, false, back)) return 1;
  if (!samplesFile.empty()) writeSamples(samplesFile, samples);
  const std::vector<Sample> later(samples.begin() + static_cast<long>(third), samples.end());
  const double spanHours = later.back().hours - later.front().hours;
  const double laterSwitches = static_cast<double>(later.size() - 1);
  const double deviceGrowth =
      static_cast<double>(later.back().devices) - static_cast<double>(later.front().devices);
  const double accountKibPerHour = spanHours > 0 ? deviceGrowth * kKibPerDevice / spanHours : 0;
  const auto perHour = [&](double Sample::*field, bool robust) {
    std::vector<double> hours, values;
    if (robust) {
      roundMedians(later, field, hours, values);
      return medianSlope(hours, values);
    }
    for (const auto& s : later) {
      hours.push_back(s.hours);
      values.push_back(s.*field);
    }
    return slope(hours, values);
  };
  const auto mib = [](double kib) { return kib / 1024; };
  std::printf(
      "  resident: %.1f MiB after the first switch, %.1f MiB after a third, %.1f MiB at the end\n",
      mib(samples.front().residentKib), mib(later.front().residentKib),
      mib(samples.back().residentKib));
  std::printf("  resident at each tenth of the run, MiB:");
  for (int tenth = 1; tenth <= 10; ++tenth)
    std::printf(
        " %.1f",
        mib(samples[std::min(samples.size() - 1, samples.size() * tenth / 10)].residentKib));
  std::printf("\n");
  const double leastSquares = perHour(&Sample::residentKib, false);
  std::printf(
      "  after the first third, least squares over every switch: %+.2f MiB/h (%+.2f KiB "
      "per switch)\n",
      mib(leastSquares), leastSquares * spanHours / std::max(1.0, laterSwitches));
  const double robust = perHour(&Sample::residentKib, true);
  std::printf(
      "  after the first third, median slope over each round's median (%d switches): "
      "%+.2f MiB/h resident, %+.2f MiB/h of it not backed by a file\n",
      kDestinations, mib(robust), mib(perHour(&Sample::anonymousKib, true)));
  std::printf("  the account: %zu devices after a third, %zu at the end; %d changes (%d refused)\n",
              later.front().devices, later.back().devices, changes, failed);
  std::printf(
      "  beyond an estimate of the account's growth (%.0f KiB a device): %+.2f MiB/h by the "
      "median slope, %+.2f MiB/h by least squares\n",
      kKibPerDevice, mib(robust - accountKibPerHour), mib(leastSquares - accountKibPerHour));
  // The round at the third, the last round of the run and the last round at
  // the third's size again.
  const double atThird = roundMedian(samples, third);
  const double atEnd = roundMedian(samples, samples.size() - kDestinations);
  const double atBack = roundMedian(back, back.size() - kDestinations);
  const double removed =
      static_cast<double>(samples.back().devices) - static_cast<double>(back.back().devices);
  const double backHours = back.back().hours - samples[third].hours;
  const double kept = backHours > 0 ? mib(atBack - atThird) / backHours : 0;
  std::printf(
      "  the account back at %zu devices (%.0f removed): %.1f MiB, against %.1f at the third and "
      "%.1f at the end (%.0f KiB a device removed)\n",
      back.back().devices, removed, mib(atBack), mib(atThird), mib(atEnd),
      removed > 0 ? (atEnd - atBack) / removed : 0.0);
  std::printf(
      "  kept beyond the account's growth, at the same size: %+.2f MiB/h (target <= %.0f) %s\n",
      kept, kTargetMibPerHour, kept <= kTargetMibPerHour ? "ok" : "OVER TARGET");
  return 0;
}

}  // namespace mwbench
