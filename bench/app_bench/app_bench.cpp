/*
 * Starts the benchmarked programs as child processes and reads times, memory and CPU use from
 * outside them, through probe files and /proc. Everything goes through one fork-and-exec helper,
 * and the objects that own a process stop it in their destructors. A signed-in run first needs a
 * demo server whose address has arrived, then a profile stored in a home folder, then the app
 * started on that same folder. Failures to start show up as an error text or an empty address,
 * which callers must look at before measuring.
 */
#include "app_bench.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

extern char** environ;

namespace mwbench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// CLOCK_MONOTONIC is shared by all processes of the machine, so a reading taken here can be
// subtracted from one that a child wrote. The LL constant keeps the product in 64 bits: 2 s and 5
// ns give 2000000005.
long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The app and the profile helper both get this map, so for one `home` they are pointed at the same
// config and data folders, away from those of the user who runs the benchmark.
std::map<std::string, std::string> profileEnvironment(const fs::path& home) {
  return {{"HOME", home.string()},
          {"XDG_CONFIG_HOME", (home / "config").string()},
          {"XDG_DATA_HOME", (home / "data").string()},
          {"APPDATA", (home / "config").string()},
          {"LOCALAPPDATA", (home / "data").string()}};
}

// fork + exec with the environment replaced by `env` over ours; stdin from
// `stdinFd` (or /dev/null), output to `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const fs::path& log, int stdinFd = -1) {
  // Everything that allocates is done before the fork; the child then only opens, duplicates and
  // executes.
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : env) all[k] = v;
  // Dropping empty values after the merge lets an empty entry in `env` remove a variable that we
  // inherited, rather than pass it on as empty.
  std::erase_if(all, [](const auto& entry) { return entry.second.empty(); });
  std::vector<std::string> envText;
  for (const auto& [k, v] : all) envText.push_back(k + "=" + v);
  // The pointers below point into envText and argvCopy, so each vector must be complete before its
  // data() is taken: a later push_back could move the strings. execve needs both arrays to end in
  // a null pointer.
  std::vector<char*> envp, args;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvCopy = argv;
  for (auto& a : argvCopy) args.push_back(a.data());
  args.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = stdinFd >= 0 ? stdinFd : ::open("/dev/null", O_RDONLY);
    // O_APPEND keeps the output of earlier programs that used the same log, and stdout and stderr
    // share this one descriptor.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(args[0], args.data(), envp.data());
    // Reached only when execve fails. _Exit skips the exit handlers and stream buffers copied from
    // the parent, which would otherwise run or be flushed twice.
    std::_Exit(127);
  }
  return pid;
}

// Asks first, then forces: 50 waits of 100 ms give the process about 5 s to end on SIGTERM before
// SIGKILL. The final waitpid blocks, so no zombie is left.
void stopProcess(pid_t pid) {
  // The pid is -1 for a process that was not started or whose end was already noted, and kill(-1)
  // would signal every process we may signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(100ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// A true answer also reaps the child, so it comes only once: asked again, waitpid returns -1 and
// this says false.
bool exited(pid_t pid) {
  return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

std::string randomPassword() {
  std::random_device device;
  static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string out;
  // The alphabet leaves out l, o, I, O, 0 and 1. sizeof counts the closing NUL, so the subtraction
  // keeps the index within the 56 characters.
  for (int i = 0; i < 20; ++i) out.push_back(letters[device() % (sizeof letters - 1)]);
  return out;
}

}  // namespace

Programs programs() {
  // Filled by position: the order must follow the fields of Programs.
  Programs p{MW_APP_EXE,          MW_BARE_EXE,         MW_PROBE_LIB,       MW_DEMO_SERVER_EXE,
             MW_DEMO_PROFILE_EXE, MW_TRAY_WATCHER_EXE, MW_BARE_POLLER_EXE, MW_STOCK_PAGE_EXE};
  // Another build of the app, or the app under a tool (a heap profiler).
  if (const char* app = std::getenv("MW_BENCH_APP"); app && *app) p.app = app;
  return p;
}

// The process id keeps parallel runs apart: "bench" in process 4242 becomes "bench-4242". Within
// one process a name must be used by one live object at a time, because the second would empty the
// folder of the first.
TempDir::TempDir(const std::string& name) {
  path_ = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// The probe file has the start time in its name, so several runs can share one home without
// reading each other's result.
Child::Child(const Programs& p, const fs::path& home, std::vector<std::string> argv,
             const std::string& probeItem, bool exitAfterProbe,
             std::map<std::string, std::string> env)
    : probeFile_(home / ("probe-" + std::to_string(monotonicNs()))) {
  fs::create_directories(home / "config");
  fs::create_directories(home / "data");
  // The offscreen platform's own screen is 800 x 600, where the app would
  // open its phone shell; a desktop's screen, so it opens as on a PC.
  const fs::path screen = home / "offscreen-screen.json";
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the child can read it.
  std::ofstream(screen) << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, )"
                           R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  auto all = profileEnvironment(home);
  all.insert({{"QT_QPA_PLATFORM", "offscreen:configfile=" + screen.string()},
              {"QT_QUICK_BACKEND", "software"},
              {"QSG_RENDER_LOOP", "basic"},
              {"QT_ENABLE_HIGHDPI_SCALING", "0"},
              {"LD_PRELOAD", p.probe},
              {"MW_PROBE_OUT", probeFile_.string()},
              {"MW_PROBE_ITEM", probeItem},
              {"MW_PROBE_EXIT", exitAfterProbe ? "1" : "0"},
              // This PC is the demo account's first device.
              {"COMPUTERNAME", kHostName},
              // No daemon: the app reads a missing one as no status.
              {"MARROWIN_DAEMON_PIPE", (home / "no-daemon.sock").string()}});
  // Assigned last, so the caller wins over the defaults above, where insert would keep them:
  // TrayDesktop::env() turns the offscreen platform into xcb this way.
  for (auto& [k, v] : env) all[k] = v;
  // Taken right before the spawn, so the measured time includes the fork, the exec and the loading
  // of libraries.
  startNs_ = monotonicNs();
  pid_ = spawn(argv, all, home / "output.log");
}

Child::~Child() {
  stopProcess(pid_);
}

// Polls for the number the probe writes. The result is the probe's own time minus startNs_, so the
// 1 ms between polls delays the return but does not enter the measurement.
std::optional<double> Child::waitForFrame(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(probeFile_);
    long long ns = 0;
    if (in >> ns) return static_cast<double>(ns - startNs_);
    if (::kill(pid_, 0) != 0) return std::nullopt;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The process has been reaped and its pid may be given to another one; -1 stops the
      // destructor from signalling that.
      pid_ = -1;
      // The probe may have written its line after the read above and before the exit, so the file
      // is read once more.
      std::ifstream again(probeFile_);
      if (again >> ns) return static_cast<double>(ns - startNs_);
      return std::nullopt;
    }
    std::this_thread::sleep_for(1ms);
  }
  return std::nullopt;
}

// Each sample pairs the memory with the activity count. If the limit passes or the process ends
// before three samples agree, the last sample is returned, or 0 when there is none.
long Child::settledResidentKib(std::chrono::seconds limit,
                               const std::function<std::size_t()>& activity) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::vector<long> samples;
  std::vector<std::size_t> activities;
  while (std::chrono::steady_clock::now() < end && pid_ > 0 && !exited(pid_)) {
    samples.push_back(residentKib(pid_));
    activities.push_back(activity ? activity() : 0);
    if (samples.size() >= 3) {
      const auto last = samples.end() - 3;
      const auto [lo, hi] = std::minmax_element(last, samples.end());
      // Only the ends of the three-sample window are compared, which suffices for a count that
      // never falls, such as the number of requests answered.
      const bool quiet = *(activities.end() - 3) == activities.back();
      // With samples of 100000, 100900 and 100400 KiB the spread is 900, within 100900 / 100 =
      // 1009, so 100900 is returned.
      if (quiet && *hi - *lo <= *hi / 100) return *hi;
    }
    std::this_thread::sleep_for(500ms);
  }
  return samples.empty() ? 0 : samples.back();
}

// Starts the X server, the bus, the watcher and then the window manager, each confirmed before the
// next: the watcher needs the bus address and twm the display. On a failure it sets error_ and
// returns, and the pids not yet set stay -1, which the destructor skips.
TrayDesktop::TrayDesktop(const Programs& p, const fs::path& dir, bool windowManager) {
  if (p.trayWatcher.empty()) {
    error_ = "built without Qt D-Bus";
    return;
  }
  fs::create_directories(dir);
  // Polls for up to about 10 s. The conditions below also turn true when the process has exited,
  // to end the wait early, so each caller then checks for the real result.
  const auto waitFor = [](const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };
  // -displayfd: the server picks a free display and writes its number.
  const fs::path xlog = dir / "xvfb.log";
  xvfb_ =
      spawn({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1440x900x24", "-nolisten", "tcp"},
            {}, xlog);
  const bool xUp = waitFor([&] {
    // The log also holds the server's messages, so only a line made of digits alone is taken: "99"
    // gives the display ":99".
    std::ifstream in(xlog);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        display_ = ":" + line;
        return true;
      }
    return exited(xvfb_);
  });
  if (!xUp || display_.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  const fs::path socket = dir / "bus";
  busAddress_ = "unix:path=" + socket.string();
  bus_ = spawn(
      {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + busAddress_},
      {}, dir / "dbus.log");
  if (!waitFor([&] { return fs::exists(socket) || exited(bus_); }) || !fs::exists(socket)) {
    error_ = "dbus-daemon did not start";
    return;
  }
  const fs::path ready = dir / "watcher-ready";
  watcher_ = spawn({p.trayWatcher, ready.string()},
                   {{"DBUS_SESSION_BUS_ADDRESS", busAddress_}, {"QT_QPA_PLATFORM", "offscreen"}},
                   dir / "watcher.log");
  if (!waitFor([&] { return fs::exists(ready) || exited(watcher_); }) || !fs::exists(ready)) {
    error_ = "the tray watcher did not start";
    return;
  }
  if (!windowManager) return;
  // New windows placed where they fit, without title bars; the X server's
  // built-in font, as no font package is needed.
  const fs::path rc = dir / "twmrc";
  {
    // The inner block closes the file before twm is started on it.
    std::ofstream out(rc);
    out << "RandomPlacement\nNoTitle\n";
    for (const char* font : {"TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont"})
      out << font << " \"fixed\"\n";
  }
  windowManager_ = spawn({"/usr/bin/twm", "-f", rc.string()},
                         {{"DISPLAY", display_}, {"LANG", "C"}, {"LC_ALL", "C"}}, dir / "twm.log");
  // twm has taken the screen once it selects the root's redirects; a
  // window shown before that is placed by no one, which Qt does not mind.
  std::this_thread::sleep_for(300ms);
  if (exited(windowManager_)) {
    // The check has just reaped twm, so its pid must not be signalled later.
    windowManager_ = -1;
    error_ = "twm did not start";
  }
}

// Stopped in reverse order of starting, so clients go before the bus and display they use.
TrayDesktop::~TrayDesktop() {
  stopProcess(windowManager_);
  stopProcess(watcher_);
  stopProcess(bus_);
  stopProcess(xvfb_);
}

std::map<std::string, std::string> TrayDesktop::env() const {
  return {
      {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display_}, {"DBUS_SESSION_BUS_ADDRESS", busAddress_}};
}

bool hasLoaded(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(in, line)) {
    // The search starts at the last slash, so a folder that contains `name` does not count.
    // Mappings without a path are passed over, and a process that is gone gives false.
    const auto slash = line.rfind('/');
    if (slash != std::string::npos && line.find(name, slash) != std::string::npos) return true;
  }
  return false;
}

double cpuSeconds(pid_t pid) {
  // The process's CPU-time clock counts the whole thread group to the
  // nanosecond, threads that have already exited included; summing the
  // live threads would lose a pool thread that ends between two samples.
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

long statusKib(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  // The colon makes the whole name match, so "Rss" does not find "RssAnon:". atol skips the blanks
  // and stops at the unit: "VmRSS:   5120 kB" gives 5120.
  const std::string prefix = name + ":";
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return 0;
}

long residentKib(pid_t pid) {
  return statusKib(pid, "VmRSS");
}

// Sorts its own copy, so the caller's order is kept. 3, 1, 2, 10 give (2 + 3) / 2 = 2.5; no values
// give NaN.
double median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Keeps a reference to `p`, which seedProfile reads later, so `p` must outlive this object.
DemoServer::DemoServer(const Programs& p, const fs::path& dir, int devices, bool live)
    : programs_(p), dir_(dir), password_(randomPassword()) {
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "password");
    out << password_ << "\n";
  }
  fs::permissions(dir / "password", fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> argv = {p.demoServer,
                                   "--password-file",
                                   (dir / "password").string(),
                                   "--url-file",
                                   (dir / "url").string(),
                                   "--host-name",
                                   kHostName,
                                   "--log",
                                   (dir / "requests.log").string()};
  if (devices > 0) argv.insert(argv.end(), {"--devices", std::to_string(devices)});
  if (live) argv.push_back("--live");
  pid_ = spawn(argv, {}, dir / "demo-server.log");
  // The server announces its address through the file. After about 10 s without one url_ stays
  // empty, and signIn and seedProfile then fail without a request.
  for (int i = 0; i < 1000 && url_.empty(); ++i) {
    std::ifstream in(dir / "url");
    std::getline(in, url_);
    if (url_.empty()) std::this_thread::sleep_for(10ms);
  }
}

DemoServer::~DemoServer() {
  stopProcess(pid_);
}

std::string DemoServer::signIn() const {
  if (url_.empty()) return {};
  httplib::Client client(url_);
  const nlohmann::json login = {{"login", "demo"}, {"password", password_}};
  auto r = client.Post("/api/v1/auth/login", login.dump(), "application/json");
  if (!r || r->status != 200) return {};
  return nlohmann::json::parse(r->body, nullptr, false).value("token", std::string());
}

bool DemoServer::seedProfile(const fs::path& home) {
  const std::string token = signIn();
  if (token.empty()) return false;
  int fds[2];
  if (::pipe(fds) != 0) return false;
  fs::create_directories(home / "config");
  fs::create_directories(home / "data");
  // The token reaches the helper through a pipe on its stdin, and so does not appear among its
  // arguments.
  const pid_t pid = spawn({programs_.demoProfile, "--server", url_}, profileEnvironment(home),
                          home / "profile.log", fds[0]);
  ::close(fds[0]);
  const std::string line = token + "\n";
  const bool written =
      ::write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Succeeds only if the whole line was written and the helper ended by itself with code 0; a
  // death by signal fails WIFEXITED.
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<DemoServer::Request> DemoServer::requests() const {
  // Each line: time, method, path, status.
  std::ifstream in(dir_ / "requests.log");
  // The log is read from the start at each call, so the counts built on it are totals since the
  // server began. A last line with fewer than four words ends the loop uncounted.
  std::vector<Request> out;
  std::string time, method, path, status;
  while (in >> time >> method >> path >> status) out.push_back({method, path});
  return out;
}

std::map<std::string, std::size_t> DemoServer::gets() const {
  std::map<std::string, std::size_t> counts;
  for (const Request& r : requests())
    if (r.method == "GET") ++counts[r.path];
  return counts;
}

// Compares a prefix of "METHOD path", so "GET /api/v1/devices" also counts longer paths that begin
// that way, and the empty default matches every request.
std::size_t DemoServer::answered(const std::string& request) const {
  std::size_t n = 0;
  for (const Request& r : requests())
    if ((r.method + ' ' + r.path).compare(0, request.size(), request) == 0) ++n;
  return n;
}

}  // namespace mwbench
