// The service through systemd (a fake systemctl that records its calls and
// keeps the unit's state) and the service run's notifications.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "process.h"
#include "service_manager.h"
#include "test_support.h"

namespace marrowind {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Each test gets one temporary folder for programs, data, units and runtime files, and env points
// marrowind there and at a script in place of systemctl. The tests run the real executable as a
// child and judge its exit status, its output, the files it leaves and the calls the script
// recorded.
class InstalledService : public ::testing::Test {
 protected:
  TempDir dir;
  testing::Env env;
  fs::path units, calls, program_files, data;

  void SetUp() override {
    units = dir / "units";
    calls = dir / "systemctl.calls";
    program_files = dir / "pf";
    data = dir / "pd" / "Marrowin";
    fs::create_directories(units);
    fs::create_directory(dir / "pd");
    fs::create_directory(dir / "run");
    const fs::path state = dir / "systemctl.state";
    // The script records its arguments before it acts. Only start and stop change the state file;
    // is-active prints that state and exits 0 just for active, and without a state file it answers
    // inactive. Commands such as enable and daemon-reload match no branch and succeed.
    write_text(dir / "systemctl",
               "#!/bin/sh\n"
               "echo \"$*\" >> '" +
                   calls.string() +
                   "'\n"
                   "case \"$1\" in\n"
                   "  start) echo active > '" +
                   state.string() +
                   "' ;;\n"
                   "  stop) echo inactive > '" +
                   state.string() +
                   "' ;;\n"
                   "  is-active) s=$(cat '" +
                   state.string() +
                   "' 2>/dev/null || echo inactive)\n"
                   "    echo \"$s\"; [ \"$s\" = active ] ;;\n"
                   "esac\n");
    fs::permissions(dir / "systemctl", fs::perms(0755));
    env.set = {{"ProgramW6432", program_files.string()},
               {"ProgramData", (dir / "pd").string()},
               {"MARROWIN_SYSTEMD_UNIT_DIR", units.string()},
               {"MARROWIN_SYSTEMCTL", (dir / "systemctl").string()},
               {"LOCALAPPDATA", (dir / "lad").string()},
               {"XDG_RUNTIME_DIR", (dir / "run").string()}};
  }

  // Hands over the calls recorded so far and deletes the file, so the next check sees only newer
  // ones. A missing file reads as no calls.
  std::string take_calls() {
    std::string text = fs::exists(calls) ? read_text(calls) : "";
    fs::remove(calls);
    return text;
  }
  std::string not_running_line() {
    auto r = testing::run_marrowind({"status", "--dev"}, env);
    EXPECT_EQ(r.status, 1);
    return r.err;
  }
};

TEST_F(InstalledService, InstallStatusAndUninstall) {
  // The fake would answer inactive here just as after a stop, so "not installed" has to come from
  // something else. The exact list checked after install also shows that this status run did not
  // call systemctl.
  EXPECT_EQ(not_running_line(),
            "marrowind: the Marrowin daemon is not running (service: not installed)\n");

  auto installed = testing::run_marrowind({"install"}, env);
  ASSERT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.out,
            "The Marrowin service is installed and running. It starts with Windows, before "
            "anyone signs in.\n");
  const fs::path exe = program_files / "Marrowin" / "marrowind";
  EXPECT_EQ(read_text(exe), read_text(MARROWIND_EXE));
  const std::string unit = read_text(units / "marrowin.service");
  for (const char* line :
       {"Type=notify\n", "Restart=on-failure\n", "WantedBy=multi-user.target\n",
        "StartLimitIntervalSec=0\n", "RestartSec=5\n", "RestartSteps=2\n",
        "RestartMaxDelaySec=60\n",
        "Description=Keeps this device on your Marrowin mesh. Can stay connected before anyone "
        "signs in to Windows.\n"})
    EXPECT_NE(unit.find(line), std::string::npos) << line;
  EXPECT_NE(unit.find("ExecStart=\"" + exe.string() + "\" service\n"), std::string::npos);
  EXPECT_EQ(take_calls(), "daemon-reload\nenable marrowin.service\nstart marrowin.service\n");
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(not_running_line(),
            "marrowind: the Marrowin daemon is not running (service: running)\n");
  // Throws away what the status run above asked, so the next list holds only the second install.
  take_calls();

  // A second install stops the running service first and starts it again.
  ASSERT_EQ(testing::run_marrowind({"install"}, env).status, 0);
  // A stop with --no-block can return before the unit is down, so is-active follows to learn
  // whether it is. The fake turns inactive at once, and one question is enough.
  EXPECT_EQ(take_calls(),
            "stop --no-block marrowin.service\nis-active marrowin.service\ndaemon-reload\n"
            "enable marrowin.service\nstart marrowin.service\n");

  auto removed = testing::run_marrowind({"uninstall", "--purge"}, env);
  ASSERT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.out, "The Marrowin service was removed.\n");
  EXPECT_EQ(take_calls(),
            "stop --no-block marrowin.service\nis-active marrowin.service\n"
            "disable marrowin.service\ndaemon-reload\n");
  EXPECT_FALSE(fs::exists(units / "marrowin.service"));
  EXPECT_FALSE(fs::exists(program_files / "Marrowin"));
  EXPECT_FALSE(fs::exists(data));

  auto missing = testing::run_marrowind({"uninstall"}, env);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "marrowind: IO error in winapi call (is the service installed? are you an "
            "administrator?)\n");
}

TEST_F(InstalledService, PurgeWithoutDataFolderAndStoppedState) {
  ASSERT_EQ(testing::run_marrowind({"install"}, env).status, 0);
  // Writing the state file directly makes the service look stopped without a stop call, while its
  // unit stays installed.
  write_text(dir / "systemctl.state", "inactive\n");
  EXPECT_EQ(not_running_line(),
            "marrowind: the Marrowin daemon is not running (service: stopped)\n");
  fs::remove_all(data);
  auto removed = testing::run_marrowind({"uninstall", "--purge"}, env);
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_FALSE(fs::exists(units / "marrowin.service"));
}

TEST_F(InstalledService, ManagerFailures) {
  // Without a usable systemctl the manager cannot be opened at all.
  env.set["MARROWIN_SYSTEMCTL"] = (dir / "absent").string();
  EXPECT_EQ(not_running_line(),
            "marrowind: the Marrowin daemon is not running (service: unknown)\n");
  auto install = testing::run_marrowind({"install"}, env);
  EXPECT_EQ(install.status, 1);
  EXPECT_EQ(install.err,
            "marrowind: IO error in winapi call. Run this from an administrator prompt (or "
            "approve the UAC prompt).\n");
  auto uninstall = testing::run_marrowind({"uninstall"}, env);
  EXPECT_EQ(uninstall.err,
            "marrowind: IO error in winapi call. Run this from an administrator prompt.\n");

  // A start that systemctl refuses leaves the service installed.
  env.set["MARROWIN_SYSTEMCTL"] = (dir / "systemctl").string();
  // Rewriting the file keeps the executable mode set in SetUp. This script exits 1 for start and 0
  // for any other command, so install gets through its earlier steps and fails at the last one.
  write_text(dir / "systemctl", "#!/bin/sh\n[ \"$1\" != start ]\n");
  auto refused = testing::run_marrowind({"install"}, env);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "marrowind: installed, but it did not start: IO error in winapi call\n");
  EXPECT_TRUE(fs::exists(units / "marrowin.service"));
  // The daemon's log names the refused call and its code beside the fixed text.
  EXPECT_NE(read_text(data / "marrowind.log")
                .find(" install: start: IO error in winapi call (systemctl: os error 1)\n"),
            std::string::npos)
      << read_text(data / "marrowind.log");

  // NOTIFY_SOCKET is taken out of the child's environment, because a test runner that itself runs
  // under systemd would pass its own on.
  auto console = testing::run_marrowind({"service"}, {{}, {"NOTIFY_SOCKET"}});
  EXPECT_EQ(console.status, 1);
  EXPECT_EQ(console.err,
            "marrowind: not started by the service manager: IO error in winapi call\n");
}

// The service run in a child process, so that its signal mask and SIGTERM
// stay out of the test runner.
class ServiceRunTest : public ::testing::Test {
 protected:
  TempDir dir;
  int notify_fd = -1;
  fs::path socket_path;

  void SetUp() override {
    socket_path = dir / "notify";
    // The test plays systemd's end of the notify protocol with a datagram socket, whose path the
    // child gets in NOTIFY_SOCKET. It is bound before a child is spawned, so no message can come
    // too early.
    notify_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(notify_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    timeval wait{5, 0};
    ::setsockopt(notify_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  void TearDown() override { ::close(notify_fd); }

  // One recv takes one whole datagram, so two waiting messages stay apart. After 5 seconds without
  // one the receive timeout gives "(none)", and the check fails instead of hanging.
  std::string next_message() {
    char buffer[512];
    const ssize_t n = ::recv(notify_fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("(none)");
  }

  // Records the callbacks in a file, because the object lives in the forked child and the parent
  // cannot see its memory.
  struct Recorder final : platform::ServiceRun {
    fs::path journal;
    bool start_fails = false;
    void note(const std::string& text) {
      write_text(journal, (fs::exists(journal) ? read_text(journal) : "") + text + "\n");
    }
    Result<void, std::string> start_daemon() override {
      note("start");
      if (start_fails) return fail(std::string("the pipe is taken"));
      return {};
    }
    void stop_daemon() override { note("stop"); }
    void record_failure(std::string_view text) override { note("failed: " + std::string(text)); }
  };

  pid_t spawn(bool start_fails) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("NOTIFY_SOCKET", socket_path.c_str(), 1);
      Recorder run;
      run.journal = dir / "journal";
      run.start_fails = start_fails;
      auto r = platform::run_service_dispatcher(run);
      if (!r) run.note("error: " + r.error());
      // _Exit skips destructors, so the child's copy of the fixture does not delete the folder
      // that the parent still reads, and the child does not go on to run other tests.
      std::_Exit(r ? 0 : 1);
    }
    return pid;
  }
  // An end by signal gives -1, so the 0 expected after SIGTERM shows that the signal was handled
  // and did not kill the child.
  int wait_exit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// SIGTERM goes out only after READY=1 has arrived, so the start is over before the stop begins.
// The journal is read after the exit, when its last line has been written.
TEST_F(ServiceRunTest, ReadyThenStoppingOnSigterm) {
  const pid_t pid = spawn(false);
  EXPECT_EQ(next_message(), "READY=1");
  ::kill(pid, SIGTERM);
  EXPECT_EQ(next_message(), "STOPPING=1");
  EXPECT_EQ(wait_exit(pid), 0);
  EXPECT_EQ(read_text(dir / "journal"), "start\nstop\n");
}

// A refused start sends STATUS with no READY=1 before it, and stop_daemon is not called.
// record_failure gets the bare text, while the status and the returned error both carry the prefix
// "service failed: ".
TEST_F(ServiceRunTest, FailedStartExitsNonZero) {
  const pid_t pid = spawn(true);
  EXPECT_EQ(next_message(), "STATUS=service failed: the pipe is taken");
  EXPECT_EQ(wait_exit(pid), 1);
  EXPECT_EQ(read_text(dir / "journal"),
            "start\nfailed: the pipe is taken\nerror: service failed: the pipe is taken\n");
}

}  // namespace
}  // namespace marrowind
