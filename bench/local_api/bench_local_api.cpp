// Status round trips against a real `marrowind run --dev`, next to a bare
// Unix-socket echo server measured in the same run (connect, one line each
// way, close), at 1 and 16 clients; a status's time while 100 silent
// connections of the same user are open and reconnecting, against its time
// without them, and 16 clients' replies meanwhile; then the idle daemon's
// resident memory.

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRun = std::chrono::milliseconds(1500);

sockaddr_un address(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

bool round_trip(const sockaddr_un& addr, const std::string& line) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
            ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
  char buf[1024];
  bool got_line = false;
  while (ok) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    if (std::memchr(buf, '\n', static_cast<std::size_t>(n))) got_line = true;
  }
  ::close(fd);
  return ok && got_line;
}

// Round trips per second with `clients` threads hammering the socket.
double measure(const std::string& path, int clients) {
  const auto addr = address(path);
  const std::string line = "{\"cmd\":\"status\"}\n";
  std::atomic<long> done{0}, failed{0};
  const auto end = Clock::now() + kRun;
  std::vector<std::thread> threads;
  const auto t0 = Clock::now();
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&] {
      while (Clock::now() < end) (round_trip(addr, line) ? done : failed)++;
    });
  for (auto& t : threads) t.join();
  const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  if (failed) std::printf("  (%ld failed round trips)\n", failed.load());
  return static_cast<double>(done) / secs;
}

// The baseline: accept, read one line, write it back, close.
void echo_server(int listen_fd) {
  for (;;) {
    const int c = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    std::thread([c] {
      std::string got;
      char buf[4096];
      while (got.find('\n') == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
      }
      (void)::send(c, got.data(), got.size(), MSG_NOSIGNAL);
      ::close(c);
    }).detach();
  }
}

// A field of /proc/<pid>/<file> in KiB ("VmRSS:", "RssAnon:", "Pss:"…).
long proc_kib(pid_t pid, const char* file, const std::string& field) {
  std::ifstream in(fmt::format("/proc/{}/{}", pid, file));
  std::string key;
  while (in >> key) {
    if (key == field) {
      long kib = 0;
      in >> kib;
      return kib;
    }
    in.ignore(1 << 20, '\n');
  }
  return -1;
}

// CPU seconds a process has used, its ended threads included.
double cpu_seconds(pid_t pid) {
  std::ifstream in(fmt::format("/proc/{}/stat", pid));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
  unsigned long long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double load_average() {
  std::ifstream in("/proc/loadavg");
  double one = 0;
  in >> one;
  return one;
}

// Sequential status round trips, each timed: median and worst in ms.
std::pair<double, double> status_times(const std::string& path, int calls) {
  const auto addr = address(path);
  std::vector<double> ms;
  for (int i = 0; i < calls; ++i) {
    const auto t0 = Clock::now();
    if (!round_trip(addr, "{\"cmd\":\"status\"}\n")) std::puts("  (a status failed)");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

// Keeps `count` connections open that send nothing, each opened again once
// the daemon has answered it, until `stop`.
void silent_flood(const std::string& path, int count, const std::atomic<bool>& stop) {
  const auto addr = address(path);
  const auto open_one = [&] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  };
  std::vector<pollfd> fds;
  for (int i = 0; i < count; ++i) fds.push_back({open_one(), POLLIN, 0});
  while (!stop.load()) {
    if (::poll(fds.data(), fds.size(), 50) < 0) break;
    for (auto& p : fds) {
      if (p.revents == 0) continue;
      char buf[512];
      if (p.fd >= 0 && ::read(p.fd, buf, sizeof buf) > 0) continue;
      if (p.fd >= 0) ::close(p.fd);
      p.fd = open_one();
    }
  }
  for (auto& p : fds)
    if (p.fd >= 0) ::close(p.fd);
}

bool wait_for(const std::string& path) {
  const auto addr = address(path);
  for (int i = 0; i < 500; ++i) {
    if (round_trip(addr, "{\"cmd\":\"status\"}\n")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

int main() {
  ::signal(SIGPIPE, SIG_IGN);
  char tmpl[] = "/tmp/bench-local-api-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;

  const std::string echo_path = dir + "/echo.sock";
  const int lfd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const auto echo_addr = address(echo_path);
  if (::bind(lfd, reinterpret_cast<const sockaddr*>(&echo_addr), sizeof echo_addr) != 0 ||
      ::listen(lfd, 128) != 0)
    return 1;
  std::thread(echo_server, lfd).detach();

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("LOCALAPPDATA", dir.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    ::execl(MARROWIND_EXE, MARROWIND_EXE, "run", "--dev", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string daemon_path = dir + "/marrowind-dev.sock";
  if (!wait_for(daemon_path)) {
    std::puts("the daemon did not start");
    ::kill(pid, SIGKILL);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long rss = proc_kib(pid, "status", "VmRSS:");
  const long anon = proc_kib(pid, "status", "RssAnon:");
  const long file = proc_kib(pid, "status", "RssFile:");
  const long pss = proc_kib(pid, "smaps_rollup", "Pss:");

  // The machine is shared: its load and the daemon's own CPU per reply show
  // whether a low figure is the daemon's doing.
  std::printf("load average %.1f on %ld processors\n", load_average(),
              ::sysconf(_SC_NPROCESSORS_ONLN));
  for (int clients : {1, 16}) {
    const double echo = measure(echo_path, clients);
    const double cpu_before = cpu_seconds(pid);
    const auto t0 = Clock::now();
    const double daemon = measure(daemon_path, clients);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu_per_reply = (cpu_seconds(pid) - cpu_before) / (daemon * wall);
    const double ratio = echo / daemon;
    std::printf(
        "%2d client(s): echo %8.0f/s, status %8.0f/s, time per status %.2fx the echo; daemon CPU "
        "%.0f us per reply\n",
        clients, echo, daemon, ratio, cpu_per_reply * 1e6);
    if (clients == 1 && ratio > 1.2) std::puts("  MISSED: above the 1.2x target");
    if (clients == 16 && daemon < 30000)
      std::puts("  MISSED: below 30,000 status replies per second");
  }
  {
    // Long enough for the flood's connections to time out and come back
    // several times (the daemon answers a silent one after 1 s).
    constexpr int kCalls = 60;
    const auto [quiet_median, quiet_worst] = status_times(daemon_path, kCalls);
    std::atomic<bool> stop{false};
    std::thread flood(silent_flood, daemon_path, 100, std::cref(stop));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double median = 0, worst = 0;
    const auto t0 = Clock::now();
    // Calls for at least three of the flood's rounds.
    while (Clock::now() - t0 < std::chrono::seconds(3)) {
      const auto [m, w] = status_times(daemon_path, kCalls / 6);
      median = std::max(median, m);
      worst = std::max(worst, w);
    }
    // The silent connections hold no serving thread: 16 clients still get
    // their replies.
    const double flooded = measure(daemon_path, 16);
    stop = true;
    flood.join();
    std::printf(
        "status with 100 silent connections of the same user: median %.2f ms, worst %.2f ms; "
        "without: median %.2f ms, worst %.2f ms; worst %.1fx the quiet median\n",
        median, worst, quiet_median, quiet_worst, worst / quiet_median);
    std::printf("16 client(s) with the 100 silent connections: status %8.0f/s\n", flooded);
    if (worst > 1000) std::puts("  MISSED: a status took more than 1 s under the flood");
  }
  std::printf(
      "idle daemon resident memory: %.2f MiB (target <= 8 MiB): %.2f MiB anonymous, %.2f MiB "
      "mapped files (shared libraries); proportional share %.2f MiB\n",
      rss / 1024.0, anon / 1024.0, file / 1024.0, pss / 1024.0);
  if (rss > 8 * 1024) std::puts("  MISSED: above 8 MiB resident");

  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
  return 0;
}
