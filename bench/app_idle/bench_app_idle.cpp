// CPU time of the signed-in app left alone, in CPU seconds per minute: on
// each desktop page, with reduced motion asked for, minimised, and hidden
// as the tray hides it. The baselines run in the same run: a bare Qt Quick
// window of the same size left idle, and the same window running one disc
// pulsing in opacity. Every figure is measured over a short window once the
// page has settled, and scaled to a minute. All run offscreen with the
// software renderer and the frame probe preloaded, which also carries the
// benchmark's commands into the app.
//
// Targets: a page with a repeating animation at most 2x the pulsing window;
// every other page, and every page with reduced motion, at most 1.2x the
// idle window; minimised or hidden no more than the idle window. A figure
// below the measurement's floor (kFloor) counts as the floor, so a ratio of
// two near-zero figures says nothing it cannot.
//
//   bench_app_idle [--seconds N]     (measuring window per figure, default 5)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_bench.h"

namespace {

using namespace std::chrono_literals;

// CPU seconds per minute that the measurement cannot tell from nothing:
// timer slack, the odd page fault.
constexpr double kFloor = 0.05;
constexpr auto kSettle = 1500ms;

struct Page {
  const char* name;
  int dest;  // the shell's destination
  bool animated;
};
// The desktop shell's destinations, in its order.
constexpr Page kPages[] = {{"devices", 0, true},     {"friends", 1, false}, {"shares", 2, false},
                           {"exit nodes", 3, false}, {"gaming", 4, true},   {"dns", 5, false},
                           {"settings", 6, false}};

double perMinute(pid_t pid, double seconds) {
  std::this_thread::sleep_for(kSettle);
  const double before = mwbench::cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return (mwbench::cpuSeconds(pid) - before) / seconds * 60;
}

class Commands {
 public:
  explicit Commands(std::filesystem::path path) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0600);
  }
  ~Commands() {
    if (fd_ >= 0) ::close(fd_);
  }
  const std::filesystem::path& path() const { return path_; }
  // The app opened its end when the probe was installed, before any frame.
  bool send(const std::string& line) {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    const std::string text = line + "\n";
    return fd_ >= 0 && ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

struct Row {
  std::string what;
  double cpu;
  double baseline;
  double target;
};

bool print(const std::vector<Row>& rows) {
  bool ok = true;
  for (const Row& r : rows) {
    const double ratio = std::max(r.cpu, kFloor) / std::max(r.baseline, kFloor);
    const bool within = ratio <= r.target;
    ok = ok && within;
    std::printf("  %-34s %7.3f s/min  ratio %5.2f (target <= %.1f) %s\n", r.what.c_str(), r.cpu,
                ratio, r.target, within ? "ok" : "OVER TARGET");
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0)
    seconds = std::max(1.0, std::atof(argv[2]));
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-idle");

  const auto bareFigure = [&](const std::string& name, std::vector<std::string> argv) {
    mwbench::Child bare(p, dir.path() / name, std::move(argv), "", false);
    if (!bare.waitForFrame(std::chrono::seconds(30))) return -1.0;
    return perMinute(bare.pid(), seconds);
  };
  const double idle = bareFigure("bare-idle", {p.bare});
  const double pulse = bareFigure("bare-pulse", {p.bare, "--pulse"});
  if (idle < 0 || pulse < 0) {
    std::fprintf(stderr, "bench_app_idle: the bare window showed no frame\n");
    return 1;
  }
  std::printf("bare Qt Quick window 1280x800, idle:          %7.3f s/min\n", idle);
  std::printf("the same with one 60 px disc pulsing:         %7.3f s/min\n", pulse);
  if (p.app.empty()) {
    std::printf("marrowin is not built in this tree: only the baselines were measured\n");
    return 0;
  }

  mwbench::DemoServer server(p, dir.path(), 0);
  if (server.url().empty()) {
    std::fprintf(stderr, "bench_app_idle: the demo server did not start\n");
    return 1;
  }
  // One signed-in app with animations, one with reduced motion asked for.
  const auto startApp = [&](const std::string& name, bool animations,
                            Commands& commands) -> std::unique_ptr<mwbench::Child> {
    const auto home = dir.path() / name;
    if (!server.seedProfile(home)) return nullptr;
    auto app = std::make_unique<mwbench::Child>(
        p, home, std::vector<std::string>{p.app}, "DesktopDevicesScreen", false,
        std::map<std::string, std::string>{{"MARROWIN_ANIMATIONS", animations ? "1" : "0"},
                                           {"MW_PROBE_COMMANDS", commands.path().string()}});
    if (!app->waitForFrame(std::chrono::seconds(60))) return nullptr;
    return app;
  };

  std::vector<Row> rows;
  {
    Commands commands(dir.path() / "commands");
    auto app = startApp("app", true, commands);
    if (!app) {
      std::fprintf(stderr, "bench_app_idle: the signed-in app never showed its devices page\n");
      return 1;
    }
    for (const Page& page : kPages) {
      if (!commands.send("go " + std::to_string(page.dest))) return 1;
      rows.push_back({std::string(page.name) + " page", perMinute(app->pid(), seconds),
                      page.animated ? pulse : idle, page.animated ? 2.0 : 1.2});
    }
    // From the devices page, whose map animates the most.
    commands.send("go 0");
    commands.send("minimise");
    rows.push_back({"minimised, devices page", perMinute(app->pid(), seconds), idle, 1.0});
    commands.send("show");
    commands.send("hide");
    rows.push_back({"hidden in the tray, devices page", perMinute(app->pid(), seconds), idle, 1.0});
  }
  {
    Commands commands(dir.path() / "commands-still");
    auto app = startApp("app-still", false, commands);
    if (!app) {
      std::fprintf(stderr, "bench_app_idle: the app with reduced motion never showed its page\n");
      return 1;
    }
    for (const Page& page : kPages) {
      if (!page.animated) continue;
      commands.send("go " + std::to_string(page.dest));
      rows.push_back({std::string(page.name) + " page, reduced motion",
                      perMinute(app->pid(), seconds), idle, 1.2});
    }
  }
  std::printf("marrowin signed in to the demo account, left alone (over %.0f s, per minute):\n",
              seconds);
  const bool ok = print(rows);
  std::printf("%s\n", ok ? "all within target" : "some OVER TARGET");
  return 0;
}
