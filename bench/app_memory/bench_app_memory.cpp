// Resident memory of the app signed in to a demo account of N devices as a
// registered PC runs it (this PC among the devices, so the mesh map draws
// its lines), on its devices page once the device list has arrived and its
// memory has settled, against two baselines: a bare Qt Quick window after
// its first frame, and the same page written with stock Qt
// (mw_stock_devices_page) once its rows have arrived from the same server.
// All run with the same frame probe preloaded; the app has no daemon.
// Measured offscreen, where no system tray exists, at each size, then at
// 1,000 devices on a private X server with a notification-area host, where
// the app shows its tray icon. Targets: at 1,000 devices at most 1.5 times
// the stock page; at most 8 KiB more per device from 1,000 to 10,000.
//
//   bench_app_memory [--devices 100,1000,10000]   (default 1,000 and 10,000)

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_bench.h"
#include "device_sizes.h"

namespace {

// Resident KiB of a process by kind of mapping, from /proc/<pid>/smaps:
// where the memory goes, for both programs side by side.
struct Breakdown {
  std::map<std::string, long> kinds;
  std::vector<std::pair<long, std::string>> files;  // resident KiB, path
};

std::string kindOf(const std::string& path, const std::string& perms) {
  if (path.empty()) return "anonymous (heap arenas, stacks, buffers)";
  if (path == "[heap]") return "heap (brk)";
  if (path == "[stack]") return "main stack";
  if (path.front() == '[') return "kernel ([vdso] ...)";
  if (path.find("JSGCHeap") != std::string::npos) return "JavaScript heap";
  if (path.find("/dev/shm") == 0 || path.find("memfd:") != std::string::npos)
    return "shared memory";
  if (path.find(".so") != std::string::npos) {
    if (path.find("/qml/") != std::string::npos || path.find("/plugins/") != std::string::npos)
      return "Qt plugins (QML, platform, image)";
    if (path.find("libQt6") != std::string::npos)
      return perms.find('w') != std::string::npos ? "Qt libraries (data)" : "Qt libraries (code)";
    if (path.find("libicu") != std::string::npos) return "ICU";
    return "other libraries";
  }
  if (path.find("/fonts/") != std::string::npos || path.ends_with(".ttf") || path.ends_with(".otf"))
    return "font files";
  if (path.find("qmlcache") != std::string::npos) return "QML disk cache";
  return "the program and other files";
}

Breakdown breakdown(pid_t pid) {
  Breakdown b;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, path, perms;
  std::map<std::string, long> byFile;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
      std::istringstream head(line);
      std::string range, offset, dev, inode;
      head >> range >> perms >> offset >> dev >> inode;
      path.clear();
      std::getline(head >> std::ws, path);
      if (path.ends_with(" (deleted)")) path.resize(path.size() - 10);
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) {
      const long kib = std::atol(line.c_str() + 4);
      b.kinds[kindOf(path, perms)] += kib;
      if (!path.empty() && path.front() != '[') byFile[path] += kib;
    }
  }
  for (const auto& [file, kib] : byFile) b.files.emplace_back(kib, file);
  std::sort(b.files.rbegin(), b.files.rend());
  return b;
}

void printBreakdown(const Breakdown& bare, const Breakdown& app) {
  std::map<std::string, std::pair<long, long>> rows;
  for (const auto& [k, v] : bare.kinds) rows[k].first = v;
  for (const auto& [k, v] : app.kinds) rows[k].second = v;
  std::printf("\nresident by kind of mapping (MiB):      bare      app   app-bare\n");
  for (const auto& [k, v] : rows) {
    std::printf("  %-38s %7.1f  %7.1f  %+8.1f\n", k.c_str(), v.first / 1024.0, v.second / 1024.0,
                (v.second - v.first) / 1024.0);
  }
  std::printf("the app's largest files and libraries (MiB resident):\n");
  for (std::size_t i = 0; i < app.files.size() && i < 12; ++i)
    std::printf("  %7.1f  %s\n", app.files[i].first / 1024.0, app.files[i].second.c_str());
}

struct Figures {
  long bareKib = 0;
  long stockKib = 0;  // 0: not measured
  long appKib = 0;
  long serverKib = 0;
  bool widgets = false;  // the app loaded Qt Widgets
  Breakdown bareMaps;
  Breakdown appMaps;
};

// The stock page's settled memory against `server`, once its list holds
// `devices` rows; 0 when it did not get there.
long stockPage(const mwbench::Programs& p, const std::filesystem::path& home,
               const mwbench::DemoServer& server, int devices,
               const std::map<std::string, std::string>& env) {
  const std::string token = server.signIn();
  if (p.stockPage.empty() || token.empty()) return 0;
  std::filesystem::create_directories(home);
  {
    std::ofstream out(home / "token");
    out << token << "\n";
  }
  auto all = env;
  all["MW_PROBE_ROWS"] = "rows " + std::to_string(devices);
  mwbench::Child stock(p, home, {p.stockPage, server.url(), (home / "token").string()}, "", false,
                       all);
  if (!stock.waitForFrame(std::chrono::seconds(60))) {
    std::fprintf(stderr, "bench_app_memory: the stock page never listed its rows\n");
    return 0;
  }
  return stock.settledResidentKib(std::chrono::seconds(30), [&] { return server.answered(); });
}

// The bare window, the stock page and the app on its devices page at
// `devices` devices, all with `env` over the usual offscreen environment.
std::optional<Figures> measure(const mwbench::Programs& p, const std::filesystem::path& dir,
                               int devices, const std::map<std::string, std::string>& env) {
  Figures f;
  {
    mwbench::Child bare(p, dir / "bare", {p.bare}, "", false, env);
    if (!bare.waitForFrame(std::chrono::seconds(30))) {
      std::fprintf(stderr, "bench_app_memory: the bare window showed no frame\n");
      return std::nullopt;
    }
    f.bareKib = bare.settledResidentKib(std::chrono::seconds(20));
    f.bareMaps = breakdown(bare.pid());
  }
  if (p.app.empty()) return f;
  // The online devices are seen anew at every answer, as on a real server.
  mwbench::DemoServer server(p, dir, devices, true);
  if (server.url().empty()) {
    std::fprintf(stderr, "bench_app_memory: the demo server did not start\n");
    return std::nullopt;
  }
  f.stockKib = stockPage(p, dir / "stock", server, devices, env);
  const auto home = dir / "app";
  if (!server.seedProfile(home)) {
    std::fprintf(stderr, "bench_app_memory: the demo profile could not be signed in\n");
    return std::nullopt;
  }
  mwbench::Child app(p, home, {p.app}, "DesktopDevicesScreen", false, [&] {
    auto all = env;
    all["MW_PROBE_ROWS"] = "devicesList " + std::to_string(devices);
    return all;
  }());
  if (!app.waitForFrame(std::chrono::seconds(120))) {
    std::fprintf(stderr, "bench_app_memory: the app never showed its %d devices\n", devices);
    return std::nullopt;
  }
  f.appKib = app.settledResidentKib(std::chrono::seconds(30), [&] { return server.answered(); });
  f.serverKib = mwbench::residentKib(server.pid());
  f.widgets = mwbench::hasLoaded(app.pid(), "libQt6Widgets");
  f.appMaps = breakdown(app.pid());
  // MW_BENCH_SMAPS=<file>: the app's whole smaps, for a closer look.
  if (const char* keep = std::getenv("MW_BENCH_SMAPS")) {
    std::ifstream from("/proc/" + std::to_string(app.pid()) + "/smaps");
    std::ofstream(keep) << from.rdbuf();
  }
  return f;
}

double mib(long kib) {
  return static_cast<double>(kib) / 1024.0;
}

// Prints one size's figures.
void report(int devices, const Figures& f) {
  std::printf("  %6d devices: app %7.1f MiB, stock page %7.1f, bare window %6.1f, server %6.1f",
              devices, mib(f.appKib), mib(f.stockKib), mib(f.bareKib), mib(f.serverKib));
  if (f.stockKib > 0)
    std::printf("; app/stock %.2f (%+.1f MiB)", static_cast<double>(f.appKib) / f.stockKib,
                mib(f.appKib - f.stockKib));
  std::printf("; app/bare %.2f%s\n", static_cast<double>(f.appKib) / f.bareKib,
              f.widgets ? " (Qt Widgets loaded)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  const auto sizes = mwbench::deviceSizes(argc, argv, mwbench::kDefaultSizes);
  if (sizes.empty()) return 2;
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-memory");
  if (p.app.empty()) {
    const auto plain = measure(p, dir.path() / "plain", 0, {});
    if (!plain) return 1;
    std::printf("bare Qt Quick window: %.1f MiB resident\n", mib(plain->bareKib));
    std::printf("marrowin is not built in this tree: only the baseline was measured\n");
    return 0;
  }

  std::printf("offscreen, no system tray; resident once settled:\n");
  std::vector<std::pair<int, Figures>> figures;
  for (const int n : sizes) {
    const auto f = measure(p, dir.path() / ("plain-" + std::to_string(n)), n, {});
    if (!f) return 1;
    report(n, *f);
    figures.emplace_back(n, *f);
  }
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const auto& [n, f] = figures[i];
    if (n == 1000 && f.stockKib > 0) {
      const double ratio = static_cast<double>(f.appKib) / f.stockKib;
      std::printf("at 1,000 devices: app/stock %.2f (target <= 1.5) %s\n", ratio,
                  ratio <= 1.5 ? "ok" : "OVER TARGET");
    }
    if (i == 0) continue;
    const auto& [m, g] = figures[i - 1];
    const double app = mwbench::perDevice(m, g.appKib, n, f.appKib);
    const double stock = mwbench::perDevice(m, g.stockKib, n, f.stockKib);
    std::printf("from %d to %d devices: app %+.2f KiB per device, stock page %+.2f", m, n, app,
                stock);
    if (m >= 1000 && n <= 10000) std::printf(" (target <= 8) %s", app <= 8 ? "ok" : "OVER TARGET");
    std::printf("\n");
  }

  // Where a notification area exists the app shows its tray icon, and the
  // tray module brings Qt Widgets along (always so on Windows).
  std::optional<Figures> tray;
  {
    mwbench::TrayDesktop desktop(p, dir.path() / "desktop");
    if (!desktop.error().empty()) {
      std::printf("with a system tray: not measured (%s)\n", desktop.error().c_str());
    } else {
      tray = measure(p, dir.path() / "tray", 1000, desktop.env());
      if (!tray) {
        std::printf("with a system tray: not measured (see above)\n");
      } else {
        std::printf("with a system tray (X server, session bus, tray watcher):\n");
        report(1000, *tray);
        if (!tray->widgets)
          std::printf("  (the app did not load Qt Widgets: the tray was not offered)\n");
      }
    }
  }
  std::printf("\nwithout a tray, %d devices:", figures.front().first);
  printBreakdown(figures.front().second.bareMaps, figures.front().second.appMaps);
  if (tray) {
    std::printf("\nwith a tray, 1,000 devices:");
    printBreakdown(tray->bareMaps, tray->appMaps);
  }
  return 0;
}
