// CPU time of the signed-in app left alone, in CPU seconds per minute: on
// each desktop page, with reduced motion asked for, minimised, and hidden
// as the tray hides it.
//
// The baselines run beside the app for the whole run, each its own
// process: a bare Qt Quick window of the same size left idle, and three of
// the same window running one disc pulsing in opacity. A process's CPU use
// drifts on its own (the same bare pulsing window measures 0.4 to 1.5 s/min
// from one start to the next, and two side by side differ for tens of
// seconds), so a baseline measured once, before the app, says little about
// the windows after it. Instead every figure samples the app and all four
// baselines over the same wall-clock window, and an animated page is
// compared with the median of the three pulsing windows over that window.
// A window lasts 30 s by default, once the page has settled: the store
// refreshes every 30 s, so each figure holds exactly one refresh. CPU time
// is the process's CPU clock, which keeps the time of threads that exited
// within the window. Beside each figure stand its baseline and the frames
// each drew per second, which tell a page that draws too often from one
// whose frames cost too much. All run offscreen with the software renderer
// and the frame probe preloaded, which also carries the benchmark's
// commands into each process.
//
// Targets: a page with a repeating animation at most 2x the pulsing
// windows' median; every other page, and every page with reduced motion,
// at most 1.2x the idle window; minimised or hidden no more than the idle
// window. A figure below the measurement's floor (kFloor) counts as the
// floor, so a ratio of two near-zero figures says nothing it cannot. The
// program reports; a ratio over its target does not fail it.
//
// A signed-in app that shows nothing new still polls: the store's refresh
// every 30 s and the tray's daemon status every 5 s. After the first page's
// figure, by when the app has refreshed twice, one more window joins the
// baselines: the idle window making those same polls with bare Qt
// (mw_bare_poller). Every later figure of a page that draws nothing is also
// printed against it, which tells what the app costs beyond its polls.
//
// The app runs as a registered PC runs it: this PC is one of the account's
// devices, so the devices page's mesh map draws its lines from this device
// and animates the direct ones. After the demo account's dozen devices, the
// devices page is measured again on accounts of N devices whose online
// devices the server sees anew at every refresh, as a real server does:
// targets at most 2x the pulsing windows up to 1,000 devices and 4x at
// 10,000, at 20 frames per second.
//
// Then the app in a real window with the renderer it chooses (see
// measureInWindow).
//
//   bench_app_idle [--seconds N] [--devices 100,1000,10000] [--no-tour]
//                  [--no-window | --window-only]
//   bench_app_idle --soak MINUTES [--samples FILE]   (see soak.h)
//     (measuring window per figure, default 30; sizes, default 1,000 and
//     10,000; --no-tour: only the devices page at those sizes, no window
//     run; --no-window: no window run; --window-only: only the window run)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app_bench.h"
#include "device_sizes.h"
#include "measured.h"
#include "soak.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// CPU seconds per minute that the measurement cannot tell from nothing:
// timer slack, the odd page fault.
constexpr double kFloor = 0.05;
constexpr auto kSettle = 1500ms;
// The app's own first size, and a phone's.
constexpr const char* kDesktopSize = "1280 800";
constexpr const char* kPhoneSize = "400 800";
constexpr int kPulses = 3;

using mwbench::Measured;

struct Page {
  const char* name;
  int dest;  // the shell's destination
  bool animated;
};
// The desktop shell's destinations, in its order.
constexpr Page kPages[] = {{"devices", 0, true},     {"friends", 1, false}, {"shares", 2, false},
                           {"exit nodes", 3, false}, {"gaming", 4, true},   {"dns", 5, false},
                           {"settings", 6, false}};

// The renderer a process drew its first window with, as its probe says:
// the graphics API and, on OpenGL, the GL renderer string.
std::string rendererOf(Measured& m, const fs::path& dir) {
  static int asked = 0;
  const fs::path answer = dir / ("renderer-" + std::to_string(++asked));
  if (!m.commands.send("renderer " + answer.string())) return "?";
  const auto end = Clock::now() + 5s;
  while (!fs::exists(answer) && Clock::now() < end) std::this_thread::sleep_for(1ms);
  std::ifstream in(answer);
  std::string line;
  std::getline(in, line);
  return line.empty() ? "?" : line;
}

struct Frames {
  long long count;
  long long ns;
};

// One process's state at one moment.
struct Sample {
  double cpu;
  std::optional<Frames> frames;
};

// Samples all of `measured` at once: CPU clocks first, back to back, so
// every process's window covers the same wall-clock span, then the frame
// counts, which carry their own time.
std::vector<Sample> sampleAll(const std::vector<Measured*>& measured, const fs::path& dir,
                              Clock::time_point& at) {
  static int round = 0;
  ++round;
  std::vector<Sample> out;
  for (Measured* m : measured) out.push_back({mwbench::cpuSeconds(m->child->pid()), {}});
  at = Clock::now();
  std::vector<fs::path> answers;
  for (std::size_t i = 0; i < measured.size(); ++i) {
    answers.push_back(dir / ("frames-" + std::to_string(round) + "-" + std::to_string(i)));
    if (!measured[i]->commands.send("frames " + answers.back().string())) {
      std::fprintf(stderr, "bench_app_idle: could not ask %s for its frames\n",
                   measured[i]->name.c_str());
      answers.back().clear();
    }
  }
  const auto end = Clock::now() + 5s;
  for (std::size_t i = 0; i < measured.size(); ++i) {
    if (answers[i].empty()) continue;
    while (!fs::exists(answers[i]) && Clock::now() < end) std::this_thread::sleep_for(1ms);
    std::ifstream in(answers[i]);
    Frames f{};
    if (in >> f.count >> f.ns)
      out[i].frames = f;
    else
      std::fprintf(stderr, "bench_app_idle: %s did not tell its frames\n",
                   measured[i]->name.c_str());
  }
  return out;
}

struct Figure {
  double perMinute;
  std::optional<double> fps;
};

// Each process's figure over `seconds`, after the settle time.
std::vector<Figure> measure(const std::vector<Measured*>& measured, const fs::path& dir,
                            double seconds) {
  std::this_thread::sleep_for(kSettle);
  Clock::time_point from, to;
  const auto before = sampleAll(measured, dir, from);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = sampleAll(measured, dir, to);
  const double wall = std::chrono::duration<double>(to - from).count();
  std::vector<Figure> out;
  for (std::size_t i = 0; i < measured.size(); ++i) {
    Figure f{(after[i].cpu - before[i].cpu) / wall * 60, {}};
    if (before[i].frames && after[i].frames && after[i].frames->ns > before[i].frames->ns)
      f.fps = static_cast<double>(after[i].frames->count - before[i].frames->count) * 1e9 /
              static_cast<double>(after[i].frames->ns - before[i].frames->ns);
    out.push_back(f);
  }
  return out;
}

// The baselines' figures over one window.
struct Baselines {
  Figure idle;
  std::vector<Figure> pulses;
  // The idle window making the app's idle polls, once it runs.
  std::optional<Figure> polls;
  Figure pulseMedian() const {
    std::vector<double> cpu, fps;
    for (const Figure& f : pulses) {
      cpu.push_back(f.perMinute);
      if (f.fps) fps.push_back(*f.fps);
    }
    Figure m{mwbench::median(cpu), {}};
    if (fps.size() == pulses.size()) m.fps = mwbench::median(fps);
    return m;
  }
  // Highest over lowest of the pulsing windows, each at least the floor.
  double pulseSpread() const {
    double lo = 1e9, hi = 0;
    for (const Figure& f : pulses) {
      lo = std::min(lo, std::max(f.perMinute, kFloor));
      hi = std::max(hi, std::max(f.perMinute, kFloor));
    }
    return hi / lo;
  }
};

std::string fpsText(const std::optional<double>& fps) {
  char text[16];
  if (fps)
    std::snprintf(text, sizeof text, "%5.1f", *fps);
  else
    std::snprintf(text, sizeof text, "%5s", "-");
  return text;
}

struct Row {
  std::string what;
  Figure app;
  Baselines base;
  bool animated;  // compared with the pulsing windows
  double target;
};

void printBaselines(const Baselines& b) {
  std::printf("  idle %7.3f s/min %s fps; pulsing", b.idle.perMinute, fpsText(b.idle.fps).c_str());
  for (const Figure& f : b.pulses)
    std::printf(" %.3f (%s fps)", f.perMinute, fpsText(f.fps).c_str());
  std::printf(", median %.3f, spread %.2fx", b.pulseMedian().perMinute, b.pulseSpread());
  if (b.polls) std::printf("; polling %.3f", b.polls->perMinute);
  std::printf("\n");
}

bool print(const std::vector<Row>& rows) {
  bool ok = true;
  std::printf("  %-34s %9s %5s %8s   %-15s %9s %5s  %5s\n", "", "app s/min", "fps", "ms/frame",
              "against", "s/min", "fps", "ratio");
  for (const Row& r : rows) {
    const Figure base = r.animated ? r.base.pulseMedian() : r.base.idle;
    const double ratio = std::max(r.app.perMinute, kFloor) / std::max(base.perMinute, kFloor);
    const bool within = ratio <= r.target;
    ok = ok && within;
    char perFrame[16];
    if (r.app.fps && *r.app.fps >= 0.1)
      std::snprintf(perFrame, sizeof perFrame, "%8.2f", r.app.perMinute / 60 / *r.app.fps * 1000);
    else
      std::snprintf(perFrame, sizeof perFrame, "%8s", "-");
    std::printf("  %-34s %9.3f %s %s   %-19s %9.3f %s  %5.2f (target <= %.1f) %s\n", r.what.c_str(),
                r.app.perMinute, fpsText(r.app.fps).c_str(), perFrame,
                r.animated ? "pulsing median" : "idle", base.perMinute, fpsText(base.fps).c_str(),
                ratio, r.target, within ? "ok" : "OVER TARGET");
  }
  std::printf(
      "a page that draws nothing against the idle window making the app's idle polls "
      "(the refresh's GETs every 30 s, the tray's status read every 5 s):\n");
  for (const Row& r : rows) {
    if (r.animated || !r.base.polls) continue;
    std::printf("  %-34s %9.3f against %.3f s/min  %5.2fx\n", r.what.c_str(), r.app.perMinute,
                r.base.polls->perMinute,
                std::max(r.app.perMinute, kFloor) / std::max(r.base.polls->perMinute, kFloor));
  }
  std::printf("the baselines over the same windows, in the same order:\n");
  for (const Row& r : rows) {
    std::printf("  %-34s", r.what.c_str());
    printBaselines(r.base);
  }
  return ok;
}

// Blocks until the server has answered `n` refreshes in all (each asks for
// the notifications once) and their last answers are in; false after 60 s.
bool refreshesAnswered(const mwbench::DemoServer& server, std::size_t n) {
  const auto until = Clock::now() + 60s;
  while (server.answered("GET /api/v1/notifications") < n) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  std::this_thread::sleep_for(1s);
  return true;
}

// The idle window making the polls of the app signed in to `server`: the
// GETs the server answered after `before` was read, as one refresh asked
// for them (`before` is read once the first refresh, which also looks for
// this PC among the devices, has ended). None without Qt Network.
std::unique_ptr<Measured> startPoller(const mwbench::Programs& p, const fs::path& home,
                                      const mwbench::DemoServer& server,
                                      const std::map<std::string, std::size_t>& before) {
  if (p.barePoller.empty()) return nullptr;
  std::vector<std::string> paths;
  if (refreshesAnswered(server, 2))
    for (const auto& [path, n] : server.gets()) {
      const auto was = before.find(path);
      for (std::size_t i = was == before.end() ? 0 : was->second; i < n; ++i) paths.push_back(path);
    }
  const std::string token = server.signIn();
  if (paths.empty() || token.empty()) {
    std::fprintf(stderr, "bench_app_idle: no refresh to copy: the polls are not measured\n");
    return nullptr;
  }
  fs::create_directories(home);
  {
    std::ofstream out(home / "token");
    out << token << "\n";
  }
  fs::permissions(home / "token", fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> argv = {p.barePoller, server.url(), (home / "token").string(),
                                   (home / "no-daemon.sock").string()};
  argv.insert(argv.end(), paths.begin(), paths.end());
  auto poller = std::make_unique<Measured>(p, home, std::move(argv), "");
  if (!poller->child->waitForFrame(30s)) {
    std::fprintf(stderr, "bench_app_idle: the polling window showed no frame\n");
    return nullptr;
  }
  std::printf("the app's idle polls, copied from its second refresh: %zu GETs every 30 s\n",
              paths.size());
  return poller;
}

// The app as a user's window gets it: a real X window on Xvfb with a window
// manager and a tray, and no renderer named, so the app chooses its own
// (on this machine's llvmpipe, the software renderer). Beside it for the
// whole run: the bare pulsing disc with the default renderer (whole-window
// OpenGL through llvmpipe) and three with the software renderer, whose
// median is the target's baseline. Every destination is measured without
// the focus shown and again with it (a Tab pressed on each), in the
// desktop shell and then at a phone's width in the phone shell, then the
// window minimised and hidden in the tray, and last, for comparison, the
// devices page with OpenGL asked for (QSG_RHI_BACKEND=opengl).
//
// Targets: every page at most 1.5x the software pulsing discs' median and
// the devices page at most 6 s/min (a tenth of a core); minimised or
// hidden, no frame and at most 0.1 s/min.
struct WindowRow {
  std::string what;
  std::string renderer;
  Figure app;
  Figure glPulse;
  Figure softPulse;  // median
  enum Kind { Page, Devices, Unseen, Compared } kind;
};

bool printWindowRows(const std::vector<WindowRow>& rows, const std::string& device) {
  std::printf(
      "marrowin in a real window on Xvfb (xcb), the renderer its own choice; the default "
      "renderer's device here: %s\n",
      device.c_str());
  std::printf("  %-30s %-10s %9s %5s %8s   %-22s %-22s %6s\n", "", "renderer", "app s/min", "fps",
              "ms/frame", "pulse, software", "pulse, default", "ratio");
  bool ok = true;
  for (const WindowRow& r : rows) {
    const double ratio =
        std::max(r.app.perMinute, kFloor) / std::max(r.softPulse.perMinute, kFloor);
    bool within = true;
    std::string target;
    switch (r.kind) {
      case WindowRow::Page:
        within = ratio <= 1.5;
        target = "<= 1.5x";
        break;
      case WindowRow::Devices:
        within = ratio <= 1.5 && r.app.perMinute <= 6.0;
        target = "<= 1.5x, <= 6 s/min";
        break;
      case WindowRow::Unseen:
        within = r.app.perMinute <= 0.1 && (!r.app.fps || *r.app.fps == 0);
        target = "no frame, <= 0.1 s/min";
        break;
      case WindowRow::Compared:
        target = "(for comparison)";
        break;
    }
    ok = ok && within;
    char perFrame[16];
    if (r.app.fps && *r.app.fps >= 0.1)
      std::snprintf(perFrame, sizeof perFrame, "%8.2f", r.app.perMinute / 60 / *r.app.fps * 1000);
    else
      std::snprintf(perFrame, sizeof perFrame, "%8s", "-");
    char soft[32], gl[32];
    std::snprintf(soft, sizeof soft, "%7.3f (%s fps)", r.softPulse.perMinute,
                  fpsText(r.softPulse.fps).c_str());
    std::snprintf(gl, sizeof gl, "%7.3f (%s fps)", r.glPulse.perMinute,
                  fpsText(r.glPulse.fps).c_str());
    std::printf("  %-30s %-10s %9.3f %s %s   %-22s %-22s %6.2f %s %s\n", r.what.c_str(),
                r.renderer.c_str(), r.app.perMinute, fpsText(r.app.fps).c_str(), perFrame, soft, gl,
                ratio, target.c_str(),
                r.kind == WindowRow::Compared ? "" : (within ? "ok" : "OVER TARGET"));
  }
  return ok;
}

// False when the window run could not be made; `ok` says whether its
// figures met their targets.
bool measureInWindow(const mwbench::Programs& p, const fs::path& dir, double seconds, bool& ok) {
  mwbench::TrayDesktop desktop(p, dir / "desktop", true);
  if (!desktop.error().empty()) {
    std::fprintf(stderr, "bench_app_idle: no desktop for the window run: %s\n",
                 desktop.error().c_str());
    return false;
  }
  // The Child's offscreen software defaults, taken away.
  auto env = desktop.env();
  env["QT_QUICK_BACKEND"] = "";
  env["QSG_RENDER_LOOP"] = "";
  auto soft = env;
  soft["QT_QUICK_BACKEND"] = "software";
  Measured glPulse(p, dir / "window-pulse-default", {p.bare, "--pulse"}, "", env);
  std::vector<std::unique_ptr<Measured>> softPulses;
  for (int i = 0; i < kPulses; ++i)
    softPulses.push_back(
        std::make_unique<Measured>(p, dir / ("window-pulse-software-" + std::to_string(i)),
                                   std::vector<std::string>{p.bare, "--pulse"}, "", soft));
  bool framed = glPulse.child->waitForFrame(30s).has_value();
  for (auto& pulse : softPulses) framed = pulse->child->waitForFrame(30s).has_value() && framed;
  if (!framed) {
    std::fprintf(stderr, "bench_app_idle: a bare window on Xvfb showed no frame\n");
    return false;
  }
  const std::string device = rendererOf(glPulse, dir);

  mwbench::DemoServer server(p, dir / "window-dozen", 0);
  if (server.url().empty()) return false;
  const auto startApp = [&](const std::string& name,
                            std::map<std::string, std::string> extra) -> std::unique_ptr<Measured> {
    const auto home = dir / name;
    if (!server.seedProfile(home)) return nullptr;
    auto appEnv = env;
    appEnv["MARROWIN_ANIMATIONS"] = "1";
    for (auto& [k, v] : extra) appEnv[k] = v;
    auto app = std::make_unique<Measured>(p, home, std::vector<std::string>{p.app},
                                          "DesktopDevicesScreen", std::move(appEnv));
    if (!app->child->waitForFrame(120s)) return nullptr;
    return app;
  };
  std::vector<WindowRow> rows;
  const auto figure = [&](Measured& app, const std::string& renderer, const std::string& what,
                          WindowRow::Kind kind) {
    std::vector<Measured*> all = {&app, &glPulse};
    for (auto& pulse : softPulses) all.push_back(pulse.get());
    const auto figures = measure(all, dir, seconds);
    Baselines b{};
    b.pulses.assign(figures.begin() + 2, figures.end());
    rows.push_back({what, renderer, figures[0], figures[1], b.pulseMedian(), kind});
  };
  {
    auto app = startApp("window-app", {});
    if (!app) {
      std::fprintf(stderr, "bench_app_idle: the app in a window never showed its devices page\n");
      return false;
    }
    const std::string renderer = rendererOf(*app, dir);
    for (const bool focus : {false, true})
      for (const Page& page : kPages) {
        app->commands.send("go " + std::to_string(page.dest));
        if (focus) app->commands.send("tab");
        figure(*app, renderer, std::string(page.name) + (focus ? ", focus shown" : ""),
               page.dest == 0 ? WindowRow::Devices : WindowRow::Page);
      }
    // The phone shell, in a window narrower than the desktop shell's 900 px;
    // its pages above the tabs come from the same destinations.
    app->commands.send("go 0");
    app->commands.send(std::string("resize ") + kPhoneSize);
    for (const bool focus : {false, true})
      for (const Page& page : kPages) {
        app->commands.send("go " + std::to_string(page.dest));
        if (focus) app->commands.send("tab");
        figure(*app, renderer, "phone, " + std::string(page.name) + (focus ? ", focus shown" : ""),
               page.dest == 0 ? WindowRow::Devices : WindowRow::Page);
      }
    app->commands.send("go 0");
    app->commands.send(std::string("resize ") + kDesktopSize);
    app->commands.send("minimise");
    figure(*app, renderer, "minimised, devices page", WindowRow::Unseen);
    app->commands.send("show");
    app->commands.send("hide");
    figure(*app, renderer, "hidden in the tray, devices page", WindowRow::Unseen);
  }
  {
    auto app = startApp("window-app-opengl", {{"QSG_RHI_BACKEND", "opengl"}});
    if (app) figure(*app, rendererOf(*app, dir), "devices, OpenGL asked for", WindowRow::Compared);
  }
  ok = printWindowRows(rows, device);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = std::max(1.0, mwbench::optionValue(argc, argv, "--seconds", 30));
  const auto sizes = mwbench::deviceSizes(argc, argv, mwbench::kDefaultSizes);
  if (sizes.empty()) return 2;
  const bool tour = !mwbench::hasFlag(argc, argv, "--no-tour");
  const bool windowOnly = mwbench::hasFlag(argc, argv, "--window-only");
  const bool inWindow = windowOnly || (tour && !mwbench::hasFlag(argc, argv, "--no-window"));
  const auto p = mwbench::programs();
  mwbench::TempDir dir("mw-bench-app-idle");
  if (const double soak = mwbench::optionValue(argc, argv, "--soak", 0); soak > 0)
    return mwbench::runSoak(p, dir.path(), soak, mwbench::optionText(argc, argv, "--samples"));

  // The baselines, started first and kept running to the end.
  Measured idle(p, dir.path() / "bare-idle", {p.bare}, "");
  std::vector<std::unique_ptr<Measured>> pulses;
  for (int i = 0; i < kPulses; ++i)
    pulses.push_back(std::make_unique<Measured>(p, dir.path() / ("bare-pulse-" + std::to_string(i)),
                                                std::vector<std::string>{p.bare, "--pulse"}, ""));
  bool framed = idle.child->waitForFrame(30s).has_value();
  for (auto& pulse : pulses) framed = pulse->child->waitForFrame(30s).has_value() && framed;
  if (!framed) {
    std::fprintf(stderr, "bench_app_idle: a bare window showed no frame\n");
    return 1;
  }
  std::vector<Measured*> baselines = {&idle};
  for (auto& pulse : pulses) baselines.push_back(pulse.get());
  // The idle window making the app's polls, started once the app's second
  // refresh has shown what they are.
  std::unique_ptr<Measured> poller;
  bool pollerTried = false;
  // `figures` holds the baselines' figures in `baselines` order, after the
  // app's when it was measured too, and the poller's last when it runs.
  const auto baselinesOf = [&](std::vector<Figure> figures) {
    Baselines b{};
    if (poller) {
      b.polls = figures.back();
      figures.pop_back();
    }
    const std::size_t first = figures.size() - baselines.size();
    b.idle = figures[first];
    for (std::size_t i = first + 1; i < figures.size(); ++i) b.pulses.push_back(figures[i]);
    return b;
  };
  std::printf(
      "bare Qt Quick windows 1280x800 beside the app for the whole run, each its own process:\n"
      "one idle, and %d with one 60 px disc pulsing\n",
      kPulses);
  if (p.app.empty()) {
    std::printf(
        "marrowin is not built in this tree: only the baselines were measured (over %.0f s, "
        "per minute):\n",
        seconds);
    printBaselines(baselinesOf(measure(baselines, dir.path(), seconds)));
    return 0;
  }

  // One signed-in app with animations, one with reduced motion asked for.
  const auto startApp = [&](mwbench::DemoServer& server, const std::string& name, bool animations,
                            int devices) -> std::unique_ptr<Measured> {
    const auto home = dir.path() / name;
    if (!server.seedProfile(home)) return nullptr;
    std::map<std::string, std::string> env{{"MARROWIN_ANIMATIONS", animations ? "1" : "0"}};
    if (devices > 0) env["MW_PROBE_ROWS"] = "devicesList " + std::to_string(devices);
    auto app = std::make_unique<Measured>(p, home, std::vector<std::string>{p.app},
                                          "DesktopDevicesScreen", std::move(env));
    if (!app->child->waitForFrame(120s)) return nullptr;
    return app;
  };
  std::vector<Row> rows;
  const auto figure = [&](Measured& app, const std::string& what, bool animated, double target) {
    std::vector<Measured*> all = {&app};
    all.insert(all.end(), baselines.begin(), baselines.end());
    if (poller) all.push_back(poller.get());
    const auto figures = measure(all, dir.path(), seconds);
    rows.push_back({what, figures.front(), baselinesOf(figures), animated, target});
  };
  if (tour && !windowOnly) {
    mwbench::DemoServer server(p, dir.path() / "dozen", 0);
    if (server.url().empty()) {
      std::fprintf(stderr, "bench_app_idle: the demo server did not start\n");
      return 1;
    }
    {
      auto app = startApp(server, "app", true, 0);
      if (!app) {
        std::fprintf(stderr, "bench_app_idle: the signed-in app never showed its devices page\n");
        return 1;
      }
      const auto firstRefresh =
          refreshesAnswered(server, 1) ? server.gets() : std::map<std::string, std::size_t>{};
      for (const Page& page : kPages) {
        if (!app->commands.send("go " + std::to_string(page.dest))) return 1;
        figure(*app, std::string(page.name) + " page", page.animated, page.animated ? 2.0 : 1.2);
        // After the first page's window the app has refreshed again.
        if (!pollerTried && !firstRefresh.empty()) {
          pollerTried = true;
          poller = startPoller(p, dir.path() / "bare-poller", server, firstRefresh);
        }
      }
      // From the devices page, whose map animates the most.
      app->commands.send("go 0");
      app->commands.send("minimise");
      figure(*app, "minimised, devices page", false, 1.0);
      app->commands.send("show");
      app->commands.send("hide");
      figure(*app, "hidden in the tray, devices page", false, 1.0);
    }
    {
      auto app = startApp(server, "app-still", false, 0);
      if (!app) {
        std::fprintf(stderr, "bench_app_idle: the app with reduced motion never showed its page\n");
        return 1;
      }
      for (const Page& page : kPages) {
        if (!page.animated) continue;
        app->commands.send("go " + std::to_string(page.dest));
        figure(*app, std::string(page.name) + " page, reduced motion", false, 1.2);
      }
    }
    // The poller copies the dozen's refresh: it has no place beside larger accounts.
    poller.reset();
  }
  // The devices page of larger accounts, each refresh bringing changed devices.
  std::vector<std::pair<int, Figure>> sized;
  for (const int n : windowOnly ? std::vector<int>{} : sizes) {
    mwbench::DemoServer server(p, dir.path() / ("devices-" + std::to_string(n)), n, true);
    if (server.url().empty()) {
      std::fprintf(stderr, "bench_app_idle: the demo server did not start\n");
      return 1;
    }
    auto app = startApp(server, "app-" + std::to_string(n), true, n);
    if (!app) {
      std::fprintf(stderr, "bench_app_idle: the app never showed its %d devices\n", n);
      return 1;
    }
    figure(*app, "devices page, " + std::to_string(n) + " devices", true, n > 1000 ? 4.0 : 2.0);
    sized.emplace_back(n, rows.back().app);
  }
  bool ok = true;
  if (!rows.empty()) {
    std::printf(
        "marrowin signed in to the demo account, left alone, offscreen with the software "
        "renderer; each figure over the same %.0f s as its baselines, per minute:\n",
        seconds);
    ok = print(rows);
  }
  for (std::size_t i = 1; i < sized.size(); ++i)
    std::printf("devices page from %d to %d devices: %+.5f s/min per device\n", sized[i - 1].first,
                sized[i].first,
                mwbench::perDevice(sized[i - 1].first, sized[i - 1].second.perMinute,
                                   sized[i].first, sized[i].second.perMinute));
  if (inWindow) {
    // The offscreen baselines stand down: the window run has its own.
    poller.reset();
    bool windowOk = false;
    if (!measureInWindow(p, dir.path(), seconds, windowOk))
      std::printf("the window run could not be made (see above)\n");
    ok = ok && windowOk;
  }
  std::printf("%s\n", ok ? "all within target" : "some OVER TARGET");
  return 0;
}
