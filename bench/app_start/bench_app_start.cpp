// Time from process start to the first frame that shows the sign-in screen
// (an empty profile, so the app restores signed out), against the first
// frame of a bare Qt Quick window. Both run offscreen with the same frame
// probe preloaded; runs alternate and the medians are compared.
// Target: at most 2.0 times the bare window.
//
// Then the app as a registered PC starts it, signed in to an account of N
// devices (this PC among them): from process start to the first frame whose
// devices table holds all N rows, and how many times its first refresh asked
// for "/devices": twice, as no device of this PC is stored yet, so the first
// refresh reads the list alone to find it, then asks again "as seen from"
// it. Target at 10,000 devices: 1.0 s.
//
//   bench_app_start [--runs N] [--devices 100,1000,10000]   (7 runs; 1,000 and 10,000)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app_bench.h"
#include "device_sizes.h"

namespace {

// The signed-in starts at one size: the time to the full table and the
// first refresh's fetches of the device list, one entry per run.
struct SignedIn {
  std::vector<double> ms;
  std::vector<std::size_t> fetches;
};

std::optional<SignedIn> signedInStarts(const mwbench::Programs& p, const std::filesystem::path& dir,
                                       int devices, int runs) {
  mwbench::DemoServer server(p, dir, devices);
  if (server.url().empty()) {
    std::fprintf(stderr, "bench_app_start: the demo server did not start\n");
    return std::nullopt;
  }
  SignedIn out;
  for (int i = 0; i < runs; ++i) {
    const auto home = dir / ("app-" + std::to_string(i));
    if (!server.seedProfile(home)) {
      std::fprintf(stderr, "bench_app_start: the demo profile could not be signed in\n");
      return std::nullopt;
    }
    const std::size_t before = server.answered("GET /api/v1/devices");
    mwbench::Child child(p, home, {p.app}, "DesktopDevicesScreen", true,
                         {{"MW_PROBE_ROWS", "devicesList " + std::to_string(devices)}});
    const auto ns = child.waitForFrame(std::chrono::seconds(120));
    if (!ns) {
      std::fprintf(stderr, "bench_app_start: the app never showed its %d rows\n", devices);
      return std::nullopt;
    }
    out.ms.push_back(*ns / 1e6);
    // The first refresh has ended by the time its rows are drawn; a fetch
    // still under way is counted once it is answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    out.fetches.push_back(server.answered("GET /api/v1/devices") - before);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, static_cast<int>(mwbench::optionValue(argc, argv, "--runs", 7)));
  const auto sizes = mwbench::deviceSizes(argc, argv, mwbench::kDefaultSizes);
  if (sizes.empty()) return 2;
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-start");

  std::vector<double> bare, app;
  for (int i = 0; i < runs; ++i) {
    {
      mwbench::Child child(p, dir.path() / ("bare-" + std::to_string(i)), {p.bare}, "", true);
      if (auto ns = child.waitForFrame(std::chrono::seconds(30))) bare.push_back(*ns / 1e6);
    }
    if (p.app.empty()) continue;
    mwbench::Child child(p, dir.path() / ("app-" + std::to_string(i)), {p.app}, "LoginScreen",
                         true);
    if (auto ns = child.waitForFrame(std::chrono::seconds(60))) app.push_back(*ns / 1e6);
  }
  if (bare.empty()) {
    std::fprintf(stderr, "bench_app_start: the bare window showed no frame\n");
    return 1;
  }
  std::printf("bare Qt Quick window, first frame:  %8.1f ms (median of %zu)\n",
              mwbench::median(bare), bare.size());
  if (p.app.empty()) {
    std::printf("marrowin is not built in this tree: only the baseline was measured\n");
    return 0;
  }
  if (app.empty()) {
    std::fprintf(stderr, "bench_app_start: the app never showed its sign-in screen\n");
    return 1;
  }
  const double ratio = mwbench::median(app) / mwbench::median(bare);
  std::printf("marrowin, first sign-in frame:     %8.1f ms (median of %zu)\n", mwbench::median(app),
              app.size());
  std::printf("ratio %.2f (target <= 2.0) %s\n", ratio, ratio <= 2.0 ? "ok" : "OVER TARGET");

  // Signed in, this PC among the devices: fewer runs, each a longer start.
  const int signedInRuns = std::max(1, std::min(runs, 3));
  std::printf("\nsigned in as this PC, start to the frame with every row (median of %d):\n",
              signedInRuns);
  int lastSize = 0;
  double lastMs = 0;
  for (const int n : sizes) {
    const auto starts =
        signedInStarts(p, dir.path() / ("signed-in-" + std::to_string(n)), n, signedInRuns);
    if (!starts) return 1;
    const double ms = mwbench::median(starts->ms);
    std::size_t most = 0;
    for (std::size_t f : starts->fetches) most = std::max(most, f);
    std::printf("  %6d devices: %8.1f ms, %zu \"/devices\" fetch%s in the first refresh", n, ms,
                most, most == 1 ? "" : "es");
    if (most == 2) std::printf(" (this PC found first)");
    if (lastSize) std::printf(", %+.3f ms per device", mwbench::perDevice(lastSize, lastMs, n, ms));
    if (n == 10000)
      std::printf("  (target <= 1000 ms) %s", ms <= 1000 && most <= 2 ? "ok" : "OVER TARGET");
    std::printf("\n");
    lastSize = n;
    lastMs = ms;
  }
  return 0;
}
