// Resident memory of the app signed in to a demo account of 1,000 devices,
// on its devices page once the device list has arrived and its memory has
// settled, against a bare Qt Quick window after its first frame. Both run
// offscreen with the same frame probe preloaded; the app has no daemon. The demo server's own
// figure is printed for reference. Target: at most 1.6 times the bare window.

#include <cstdio>
#include <string>
#include <thread>

#include "app_bench.h"

int main() {
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-memory");

  long bareKib = 0;
  {
    mwbench::Child bare(p, dir.path() / "bare", {p.bare}, "", false);
    if (!bare.waitForFrame(std::chrono::seconds(30))) {
      std::fprintf(stderr, "bench_app_memory: the bare window showed no frame\n");
      return 1;
    }
    bareKib = bare.settledResidentKib(std::chrono::seconds(20));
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
  return 0;
}
