// Time from process start to the first frame that shows the sign-in screen
// (an empty profile, so the app restores signed out), against the first
// frame of a bare Qt Quick window. Both run offscreen with the same frame
// probe preloaded; runs alternate and the medians are compared.
// Target: at most 2.0 times the bare window.
//
//   bench_app_start [--runs N]     (default 7)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_bench.h"

int main(int argc, char** argv) {
  int runs = 7;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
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
  return 0;
}
