// Resident memory of the app signed in to a demo account of 1,000 devices,
// on its devices page once the device list has arrived and its memory has
// settled, against a bare Qt Quick window after its first frame. Both run
// with the same frame probe preloaded; the app has no daemon. Measured
// twice: offscreen, where no system tray exists, and on a private X server
// with a notification-area host, where the app shows its tray icon. The demo
// server's own figure is printed for reference. Target: at most 1.6 times
// the bare window in both.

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
  long appKib = 0;
  long serverKib = 0;
  bool widgets = false;  // the app loaded Qt Widgets
  Breakdown bareMaps;
  Breakdown appMaps;
};

// The bare window, then the app on its devices page, both with `env` over
// the usual offscreen environment. Empty figures (0) after an error.
std::optional<Figures> measure(const mwbench::Programs& p, const std::filesystem::path& dir,
                               const std::map<std::string, std::string>& env) {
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
  mwbench::DemoServer server(p, dir, 1000);
  if (server.url().empty()) {
    std::fprintf(stderr, "bench_app_memory: the demo server did not start\n");
    return std::nullopt;
  }
  const auto home = dir / "app";
  if (!server.seedProfile(home)) {
    std::fprintf(stderr, "bench_app_memory: the demo profile could not be signed in\n");
    return std::nullopt;
  }
  mwbench::Child app(p, home, {p.app}, "DesktopDevicesScreen", false, env);
  if (!app.waitForFrame(std::chrono::seconds(60))) {
    std::fprintf(stderr, "bench_app_memory: the app never showed its devices page\n");
    return std::nullopt;
  }
  // The page shows before the devices arrive. The store's first refresh
  // asks for the device list twice (to find this device, then with its
  // view): measure once the second answer is out and the app has stopped
  // asking for more.
  const auto listed = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (server.answered("GET /api/v1/devices") < 2 && std::chrono::steady_clock::now() < listed)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (server.answered("GET /api/v1/devices") < 2) {
    std::fprintf(stderr, "bench_app_memory: the app's first refresh never asked for its devices\n");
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

// Prints one run's figures; whether the ratio is within the target.
bool report(const char* where, const Figures& f, bool app) {
  std::printf("%s\n", where);
  std::printf("  bare Qt Quick window:                 %8.1f MiB resident\n", f.bareKib / 1024.0);
  if (!app) return true;
  std::printf("  marrowin, 1,000 devices, devices page: %7.1f MiB resident (Qt Widgets %s)\n",
              f.appKib / 1024.0, f.widgets ? "loaded" : "not loaded");
  std::printf("  demo server with 1,000 devices:       %8.1f MiB resident\n", f.serverKib / 1024.0);
  const double ratio = static_cast<double>(f.appKib) / static_cast<double>(f.bareKib);
  std::printf("  ratio %.2f (target <= 1.6) %s\n", ratio, ratio <= 1.6 ? "ok" : "OVER TARGET");
  return ratio <= 1.6;
}

}  // namespace

int main() {
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-memory");

  const auto plain = measure(p, dir.path() / "plain", {});
  if (!plain) return 1;
  report("offscreen, no system tray:", *plain, !p.app.empty());
  if (p.app.empty()) {
    std::printf("marrowin is not built in this tree: only the baseline was measured\n");
    return 0;
  }

  // Where a notification area exists the app shows its tray icon, and the
  // tray module brings Qt Widgets along (always so on Windows).
  std::optional<Figures> tray;
  {
    mwbench::TrayDesktop desktop(p, dir.path() / "desktop");
    if (!desktop.error().empty()) {
      std::printf("with a system tray: not measured (%s)\n", desktop.error().c_str());
    } else {
      tray = measure(p, dir.path() / "tray", desktop.env());
      if (!tray) {
        std::printf("with a system tray: not measured (see above)\n");
      } else {
        report("with a system tray (X server, session bus, tray watcher):", *tray, true);
        if (!tray->widgets)
          std::printf("  (the app did not load Qt Widgets: the tray was not offered)\n");
      }
    }
  }
  std::printf("\nwithout a tray:");
  printBreakdown(plain->bareMaps, plain->appMaps);
  if (tray) {
    std::printf("\nwith a tray:");
    printBreakdown(tray->bareMaps, tray->appMaps);
  }
  return 0;
}
