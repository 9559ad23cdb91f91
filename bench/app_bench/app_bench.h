#pragma once

// What the app benchmarks share: starting a program the way the app starts
// (the frame probe preloaded, offscreen, basic render loop, its own
// profile), waiting for its probe line, reading its resident memory, and a
// demo control server with a signed-in profile.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mwbench {

struct Programs {
  std::string app;  // empty: the app is not built
  std::string bare;
  std::string probe;
  std::string demoServer;
  std::string demoProfile;
  std::string trayWatcher;  // empty: built without Qt D-Bus
  std::string barePoller;   // empty: built without Qt Network
  std::string stockPage;    // empty: built without Qt Network or Quick Controls
};
// The programs this build made; MW_BENCH_APP names another app to measure.
Programs programs();

// A folder under the temporary folder, removed with the object.
class TempDir {
 public:
  explicit TempDir(const std::string& name);
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Child {
 public:
  // Starts `argv` with the probe preloaded and `env` on top of the
  // benchmark's environment (an empty value leaves the variable out);
  // `probeItem` as MW_PROBE_ITEM.
  Child(const Programs& p, const std::filesystem::path& home, std::vector<std::string> argv,
        const std::string& probeItem, bool exitAfterProbe,
        std::map<std::string, std::string> env = {});
  ~Child();  // kills what still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // Nanoseconds from just before the start to the probe's frame; none when
  // the process ended first or `limit` passed.
  std::optional<double> waitForFrame(std::chrono::seconds limit);
  // Resident memory in KiB once it stops growing (three samples 500 ms
  // apart within 1 %, with `activity` unchanged over them when given), at
  // most `limit` after the call.
  long settledResidentKib(std::chrono::seconds limit,
                          const std::function<std::size_t()>& activity = {});

 private:
  pid_t pid_ = -1;
  long long startNs_ = 0;
  std::filesystem::path probeFile_;
};

// A desktop with a notification area, for the runs that measure the app
// where a system tray exists: a private X server, a private session bus
// and a tray watcher on it; with `windowManager`, also a small window
// manager, which minimises a window as a desktop does. `env()` points a
// Child at it (the xcb platform: the offscreen one never offers a tray).
class TrayDesktop {
 public:
  TrayDesktop(const Programs& p, const std::filesystem::path& dir, bool windowManager = false);
  ~TrayDesktop();
  TrayDesktop(const TrayDesktop&) = delete;
  TrayDesktop& operator=(const TrayDesktop&) = delete;

  // Empty when something could not start: `error()` says what.
  const std::string& error() const { return error_; }
  std::map<std::string, std::string> env() const;

 private:
  pid_t xvfb_ = -1;
  pid_t bus_ = -1;
  pid_t watcher_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
  std::string busAddress_;
  std::string error_;
};

// Whether a running process has loaded a library whose file name contains
// `name`.
bool hasLoaded(pid_t pid, const std::string& name);

long residentKib(pid_t pid);
// A "Name:  N kB" line of the process's /proc status (RssAnon: the resident
// memory not backed by a file), in KiB; 0 when it cannot be read.
long statusKib(pid_t pid, const std::string& name);
// CPU time of all of a process's threads so far, those that have exited
// included, in seconds; 0 when it cannot be read (the process is gone).
double cpuSeconds(pid_t pid);
double median(std::vector<double> values);

// The host name the app is started with (COMPUTERNAME), which the demo
// server gives the first device of the demo account: the app finds itself
// among its devices, as a registered PC does.
inline constexpr const char* kHostName = "bench-host";

// The demo server with `devices` devices for the demo account (0: its
// hand-picked dozen), and the profile of `home` signed in to it as the demo
// user. `live`: the online devices are seen anew at every answer, so each
// refresh brings changed devices, as a real server's does.
class DemoServer {
 public:
  DemoServer(const Programs& p, const std::filesystem::path& dir, int devices, bool live = false);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& url() const { return url_; }
  // Signs in over HTTP as the demo user: the token, or empty.
  std::string signIn() const;
  // Signs in and stores the token in `home` with mw_demo_profile.
  bool seedProfile(const std::filesystem::path& home);
  // The GETs answered so far, by path (the log keeps no query), and how
  // many times each.
  std::map<std::string, std::size_t> gets() const;
  // Requests answered so far, and those whose method and path begin with
  // `request` ("GET /api/v1/devices").
  std::size_t answered(const std::string& request = "") const;

 private:
  struct Request {
    std::string method;
    std::string path;
  };
  // The requests answered so far, in order, from the server's log.
  std::vector<Request> requests() const;

  const Programs& programs_;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::string url_;
  std::string password_;
};

}  // namespace mwbench
