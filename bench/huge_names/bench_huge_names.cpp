// The desktop devices page signed in to an account of 12 devices whose
// names are a megabyte each, against the same account with ordinary names.
// Each account is shown by a process of its own (this program started
// again with --child) and served by a fake control server in this one, so
// that neither the other account nor the server's copy of the answers
// counts in its resident memory.
//
// Per account: resident memory once the page shows the account and has
// settled, and again after the resizes; per resize, the time from the new
// size to the first frame drawn at it, and the frames drawn until the page
// is still. Prints both accounts' figures and the ratios of the huge names
// to the ordinary ones; asserts no time.
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/api_repository.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "devices_window/devices_page_window.h"
#include "event_loop.h"
#include "fake_control_server/fake_control_server.h"
#include "ui/fonts.h"
#include "ui/motion.h"

#include "large_account/large_account.h"
#include "state/memory_preferences_store.h"

namespace {

constexpr int kDevices = 12;
constexpr std::size_t kHugeName = std::size_t{1} << 20;
constexpr int kResizes = 10;
constexpr int kRounds = 3;
// The device whose panel is open, so that a name is laid out there too.
constexpr char kSelected[] = "dev-00003";

using mwbench::Clock;
using mwbench::medianOf;
using mwbench::msSince;
using mwbench::spinFor;
using mwbench::spinUntil;

// VmRSS or VmHWM of this process, in KiB.
long ownKib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// Resident memory once three samples 200 ms apart, the event loop running
// between them, lie within 1 %.
long settledKib() {
  std::vector<long> samples;
  for (int i = 0; i < 100; ++i) {
    samples.push_back(ownKib("VmRSS:"));
    if (samples.size() >= 3) {
      const auto [lo, hi] = std::minmax_element(samples.end() - 3, samples.end());
      if (*hi - *lo <= *hi / 100) return *hi;
    }
    spinFor(200);
  }
  return samples.back();
}

struct Figures {
  long loadedKib = 0;
  long resizedKib = 0;
  long peakKib = 0;
  double firstFrameMs = 0;  // median over the resizes
  double frames = 0;        // median
  double stillMs = 0;       // median time to the last frame of a resize
};

// The child: the devices page of the account at `url`, offscreen.
int showAccount(int argc, char** argv, const QString& url, const QString& token) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  // Frames follow an update request at once: a resize's time is the
  // page's work, not the platform's idle wait.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  mw::ui::registerFonts();
  Motion::instance()->setAnimationsAllowed(false);
  AppController controller(SettingsStore(std::make_shared<MemoryPreferencesStore>()));
  AppScope::install(&controller);

  auto repository = std::make_shared<ApiRepository>(url, token);
  const std::unique_ptr<PruvelStore> owned =
      makeBenchStore(repository, QStringLiteral("dev-00000"));
  PruvelStore& store = *owned;
  DevicesPageWindow shown(store, QStringLiteral("huge_names"));
  if (!shown.error().empty()) {
    fmt::print("{}\n", shown.error());
    return 1;
  }
  QQuickWindow& window = shown.window();
  QQuickItem* page = shown.page();
  {
    auto first = store.refresh();
    if (!spinUntil([&] { return store.loaded() && !store.refreshing(); })) {
      fmt::print("the refresh did not end\n");
      return 1;
    }
  }
  page->setProperty("selectedId", QString::fromLatin1(kSelected));
  spinFor(300);
  auto* list = page->findChild<QQuickItem*>(QStringLiteral("devicesList"));
  if (store.devices().size() != kDevices || !list || list->property("count").toInt() != kDevices ||
      store.lastError()) {
    fmt::print("the page did not show the account\n");
    return 1;
  }

  Figures f;
  f.loadedKib = settledKib();

  int frames = 0;
  Clock::time_point lastFrame;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
    ++frames;
    lastFrame = Clock::now();
  });
  std::vector<double> firsts, counts, stills;
  for (int i = 0; i < kResizes; ++i) {
    frames = 0;
    const auto start = Clock::now();
    window.resize(i % 2 ? QSize(1280, 800) : QSize(1100, 760));
    if (!spinUntil([&] { return frames > 0; })) {
      fmt::print("no frame after a resize\n");
      return 1;
    }
    firsts.push_back(std::chrono::duration<double, std::milli>(lastFrame - start).count());
    // Still: 300 ms without a frame.
    if (!spinUntil([&] { return msSince(lastFrame) > 300; })) {
      fmt::print("the page never stopped drawing after a resize\n");
      return 1;
    }
    counts.push_back(frames);
    stills.push_back(std::chrono::duration<double, std::milli>(lastFrame - start).count());
  }
  f.resizedKib = settledKib();
  f.peakKib = ownKib("VmHWM:");
  f.firstFrameMs = medianOf(firsts);
  f.frames = medianOf(counts);
  f.stillMs = medianOf(stills);
  fmt::print("figures {} {} {} {} {} {}\n", f.loadedKib, f.resizedKib, f.peakKib, f.firstFrameMs,
             f.frames, f.stillMs);
  return 0;
}

// 12 devices of the large account's shape; with huge names, each name is a
// megabyte of letters after its own.
void addDevices(mwtest::FakeControlServer& server, bool huge) {
  for (int i = 0; i < kDevices; ++i) {
    nlohmann::json d = mw::large_account::device(i);
    if (huge) d["name"] = d["name"].get<std::string>() + std::string(kHugeName, 'n');
    server.addDevice(std::move(d));
  }
}

// This program again with --child, its output read back.
std::optional<Figures> runChild(const char* self, const std::string& url,
                                const std::string& token) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(self, self, "--child", url.c_str(), token.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("figures ", 0) != 0) continue;
    std::istringstream in(line.substr(8));
    Figures f;
    if (in >> f.loadedKib >> f.resizedKib >> f.peakKib >> f.firstFrameMs >> f.frames >> f.stillMs)
      return f;
  }
  fmt::print("a page process failed (status {}):\n{}", status, text);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child")
    return showAccount(argc, argv, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));

  mwtest::FakeControlServer normalServer, hugeServer;
  for (auto* s : {&normalServer, &hugeServer}) s->setJournalling(false);
  addDevices(normalServer, false);
  addDevices(hugeServer, true);
  const std::string normalToken = normalServer.issueToken();
  const std::string hugeToken = hugeServer.issueToken();
  fmt::print(
      "account: {} devices; /devices answers {:.1f} MB with names of a megabyte, {:.1f} kB "
      "with ordinary ones\n",
      kDevices, hugeServer.resource("/devices").dump().size() / 1e6,
      normalServer.resource("/devices").dump().size() / 1e3);

  std::vector<Figures> normal, huge;
  for (int round = 0; round < kRounds; ++round) {
    auto n = runChild(argv[0], normalServer.baseUrl(), normalToken);
    auto h = runChild(argv[0], hugeServer.baseUrl(), hugeToken);
    if (!n || !h) return 1;
    normal.push_back(*n);
    huge.push_back(*h);
  }
  const auto median = [](const std::vector<Figures>& runs, auto field) {
    std::vector<double> v;
    for (const Figures& f : runs) v.push_back(static_cast<double>(f.*field));
    return medianOf(v);
  };
  const auto row = [&](const char* what, auto field, double scale, const char* unit) {
    const double n = median(normal, field), h = median(huge, field);
    fmt::print("  {:<38} {:9.1f} {:<3} {:9.1f} {:<3} ratio {:.2f}x\n", what, n * scale, unit,
               h * scale, unit, h / n);
    return h / n;
  };
  fmt::print("devices page, median of {} runs per account:   ordinary names   names of 1 MiB\n",
             kRounds);
  const double loaded = row("resident, account shown:", &Figures::loadedKib, 1 / 1024.0, "MiB");
  const double resized =
      row("resident, after the resizes:", &Figures::resizedKib, 1 / 1024.0, "MiB");
  row("peak resident:", &Figures::peakKib, 1 / 1024.0, "MiB");
  const double first = row("resize to its first frame:", &Figures::firstFrameMs, 1, "ms");
  // What the page draws after a resize until it is still is mostly its own
  // doing; the names would show as more frames or a later last one.
  row("frames until the page is still:", &Figures::frames, 1, "");
  row("resize to the page's last frame:", &Figures::stillMs, 1, "ms");
  const double memory = std::max(loaded, resized);
  fmt::print("memory ratio: {:.2f}x the ordinary names (target <= 1.3x){}\n", memory,
             memory <= 1.3 ? "" : "  OVER TARGET");
  // The repaint is held against the ordinary names' own, a frame drawn at
  // the new size: at most two of those. What that is on a 60 Hz display is
  // printed too, but it follows the machine and its load.
  const double hugeFirst = median(huge, &Figures::firstFrameMs);
  fmt::print(
      "repaint after a resize: {:.2f}x the ordinary names' (target <= 2x: within a frame or two), "
      "{:.1f} frames of 60 Hz{}\n",
      first, hugeFirst / (1000.0 / 60), first <= 2.0 ? "" : "  OVER TARGET");
  return 0;
}
