// Resident memory of the app signed in to a demo account of 1,000 devices,
// on its devices page once the device list has arrived and its memory has
// settled, against a bare Qt Quick window after its first frame. Both run
// offscreen with the same frame probe preloaded; the app has no daemon. The demo server's own
// figure is printed for reference. Target: at most 1.6 times the bare window.

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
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

}  // namespace

int main() {
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-memory");

  long bareKib = 0;
  Breakdown bareMaps;
  {
    mwbench::Child bare(p, dir.path() / "bare", {p.bare}, "", false);
    if (!bare.waitForFrame(std::chrono::seconds(30))) {
      std::fprintf(stderr, "bench_app_memory: the bare window showed no frame\n");
      return 1;
    }
    bareKib = bare.settledResidentKib(std::chrono::seconds(20));
    bareMaps = breakdown(bare.pid());
  }
  std::printf("bare Qt Quick window:                 %8.1f MiB resident\n", bareKib / 1024.0);

  mwbench::DemoServer server(p, dir.path(), 1000);
  if (server.url().empty()) {
    std::fprintf(stderr, "bench_app_memory: the demo server did not start\n");
    return 1;
  }
  const auto home = dir.path() / "app";
  if (!server.seedProfile(home)) {
    std::fprintf(stderr, "bench_app_memory: the demo profile could not be signed in\n");
    return 1;
  }
  if (p.app.empty()) {
    std::printf("demo server with 1,000 devices:       %8.1f MiB resident\n",
                mwbench::residentKib(server.pid()) / 1024.0);
    std::printf("marrowin is not built in this tree: only the baseline was measured\n");
    return 0;
  }
  mwbench::Child app(p, home, {p.app}, "DesktopDevicesScreen", false);
  if (!app.waitForFrame(std::chrono::seconds(60))) {
    std::fprintf(stderr, "bench_app_memory: the app never showed its devices page\n");
    return 1;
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
    return 1;
  }
  const long appKib =
      app.settledResidentKib(std::chrono::seconds(30), [&] { return server.answered(); });
  std::printf("marrowin, 1,000 devices, devices page: %7.1f MiB resident\n", appKib / 1024.0);
  std::printf("demo server with 1,000 devices:       %8.1f MiB resident\n",
              mwbench::residentKib(server.pid()) / 1024.0);
  const double ratio = static_cast<double>(appKib) / static_cast<double>(bareKib);
  std::printf("ratio %.2f (target <= 1.6) %s\n", ratio, ratio <= 1.6 ? "ok" : "OVER TARGET");
  printBreakdown(bareMaps, breakdown(app.pid()));
  // MW_BENCH_SMAPS=<file>: the app's whole smaps, for a closer look.
  if (const char* keep = std::getenv("MW_BENCH_SMAPS")) {
    std::ifstream from("/proc/" + std::to_string(app.pid()) + "/smaps");
    std::ofstream(keep) << from.rdbuf();
  }
  return 0;
}
