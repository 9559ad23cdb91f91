// The daemon started as a user starts it, talked to over its socket.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process.h"
#include "state.h"
#include "test_support.h"

namespace marrowind {
namespace {

using testing::read_text;
using testing::Running;
using testing::talk_to;
using testing::TempDir;

// The complete status reply of a daemon without a registration. Replies are compared byte for
// byte, so the field order and the closing line feed count. One test swaps its 18 characters
// "unattended":false for the true form, so that text must occur here.
std::string fresh_reply(const char* mode, bool admin) {
  return std::string("{\"ok\":true,\"status\":{\"version\":\"0.1.0\",\"mode\":\"") + mode +
         "\",\"state\":\"needs_login\",\"server\":null,\"device\":null,\"online\":false,"
         "\"last_contact\":null,\"peers\":0,\"unattended\":false,\"owner\":null,\"you_are_"
         "owner\":false,\"you_are_admin\":" +
         (admin ? "true" : "false") + ",\"error\":null}}\n";
}

// Points both the data folder and the socket into a temporary folder through the environment, so a
// run touches no real state and tests do not share a socket.
class DevDaemon : public ::testing::Test {
 protected:
  TempDir dir;
  testing::Env env;
  std::string socket;
  std::filesystem::path data;

  void SetUp() override {
    // Only the runtime folder is made here. The data folder is left to the daemon, and a test that
    // plants files there first creates it itself.
    std::filesystem::create_directory(dir / "run");
    env.set = {{"LOCALAPPDATA", (dir / "lad").string()},
               {"XDG_RUNTIME_DIR", (dir / "run").string()}};
    socket = (dir / "run" / "marrowind-dev.sock").string();
    data = dir / "lad" / "Marrowin" / "daemon-dev";
  }
};

// One live daemon goes through the request framing rules, then a second one is started on the same
// socket and must fail without harming the first.
TEST_F(DevDaemon, ServesTheLocalApiAndRefusesASecondDaemon) {
  Running daemon({"run", "--dev"}, env);
  // This line is the sign that start-up is done; connecting earlier could find no socket yet.
  ASSERT_TRUE(daemon.wait_for_stderr("running in this console; press Ctrl+C to stop\n"))
      << daemon.err();
  EXPECT_NE(daemon.err().find("Z marrowind 0.1.0 starting (dev); device not registered\n"),
            std::string::npos);

  EXPECT_EQ(talk_to(socket, "{\"cmd\":\"status\"}\n"), fresh_reply("dev", true));
  // A daemon that has not talked to a server has not loaded the HTTP library.
  EXPECT_EQ(read_text("/proc/" + std::to_string(daemon.pid()) + "/maps").find("libcurl"),
            std::string::npos);
  // Two lines in one write are one status request; the down is discarded.
  EXPECT_EQ(talk_to(socket, "{\"cmd\":\"status\"}\n{\"cmd\":\"down\"}\n"),
            fresh_reply("dev", true));
  // No final line feed: read whole once the client stops writing.
  EXPECT_EQ(talk_to(socket, "[\"set\",true]"),
            fresh_reply("dev", true)
                .replace(fresh_reply("dev", true).find("\"unattended\":false"), 18,
                         "\"unattended\":true"));
  // A well-formed request with an unknown command gets the same answer as malformed text.
  EXPECT_EQ(talk_to(socket, "{\"cmd\":\"nope\"}\n"),
            "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"Unknown or "
            "malformed request\"}}\n");
  // One byte above the limit of 65536, and refused for its size even without a line feed.
  EXPECT_EQ(talk_to(socket, std::string(65537, ' ')),
            "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"request too "
            "large\"}}\n");
  // Exactly 65536 bytes before the line feed, which does not count towards the limit. The line is
  // read, and refused only because blanks are no request.
  EXPECT_EQ(talk_to(socket, std::string(65536, ' ') + "\n"),
            "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"Unknown or "
            "malformed request\"}}\n");

  // The set request above has already been saved, so there is a state file to compare with.
  const std::string state_before = read_text(data / "state.json");
  const std::string log_before = read_text(data / "marrowind.log");
  auto second = testing::run_marrowind({"run", "--dev"}, env);
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("marrowind: cannot open the local API (" + socket +
                            "): Address already in use (os error 98). Is another marrowind "
                            "running? Non-dev runs need an administrator.\n"),
            std::string::npos)
      << second.err;
  // The live daemon goes on, its state untouched; the failed one appended
  // its own start and stop lines.
  EXPECT_TRUE(daemon.alive());
  EXPECT_EQ(read_text(data / "state.json"), state_before);
  const std::string log = read_text(data / "marrowind.log");
  // The log may only grow: the old text must still be its beginning. The search for the stop line
  // starts behind it, so only the second daemon can have written that line.
  EXPECT_EQ(log.substr(0, log_before.size()), log_before);
  EXPECT_NE(log.find("Z stopping\n", log_before.size()), std::string::npos);
  EXPECT_TRUE(talk_to(socket, "{\"cmd\":\"status\"}\n"));

  struct stat st {};
  ASSERT_EQ(::stat((data / "state.json").c_str(), &st), 0);
  // The mask removes the file type bits from st_mode. Both files must be readable and writable by
  // their owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((data / "marrowind.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DevDaemon, SecondDaemonLeavesARegisteredStateUntouched) {
  // A registered device that the live daemon polls (the server does not
  // answer), in a compact form the daemon never writes: any save by the
  // second daemon would change the bytes.
  std::filesystem::create_directories(data);
  // Adjacent raw literals join into one line of JSON, in which the double backslash is the escape
  // for a single one.
  const std::string stored =
      R"({"server":"http://127.0.0.1:9","device_id":"dev-1","device_token":"tok-1",)"
      R"("node_private_key":null,"name":"pc","mesh_ip":"100.64.0.1","fqdn":null,)"
      R"("owner_sid":"S-1-22-1-0","owner_name":"HOST\\root","want_running":true,"unattended":false})";
  testing::write_text(data / "state.json", stored);
  Running daemon({"run", "--dev"}, env);
  // The live daemon has loaded the state and tried to reach its server once this appears, so the
  // second one starts beside a daemon that is really at work.
  ASSERT_TRUE(daemon.wait_for_stderr("poll failed: ")) << daemon.err();
  EXPECT_NE(daemon.err().find("starting (dev); device dev-1\n"), std::string::npos);

  auto second = testing::run_marrowind({"run", "--dev"}, env);
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("marrowind: cannot open the local API"), std::string::npos);
  EXPECT_TRUE(daemon.alive());
  // Byte equality also shows that the failed poll made the live daemon save nothing.
  EXPECT_EQ(read_text(data / "state.json"), stored);
  auto reply = talk_to(socket, "{\"cmd\":\"status\"}\n");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->find("\"device\":{\"id\":\"dev-1\""), std::string::npos) << *reply;
}

TEST_F(DevDaemon, QuarantinesAnUnreadableStateFileAtStart) {
  std::filesystem::create_directories(data);
  // A byte order mark in front of an empty object is enough to make the file unreadable as state.
  testing::write_text(data / "state.json", "\xEF\xBB\xBF{}");
  Running daemon({"run", "--dev"}, env);
  ASSERT_TRUE(daemon.wait_for_stderr("running in this console")) << daemon.err();
  EXPECT_NE(daemon.err().find("moved aside to state.corrupt-"), std::string::npos);
  // The bad file has been renamed, and start-up alone does not write a new one.
  EXPECT_FALSE(std::filesystem::exists(data / "state.json"));
}

TEST_F(DevDaemon, StartUpErrors) {
  // The data folder's place is taken by a file.
  testing::write_text(dir / "lad", "x");
  // Error 20 is ENOTDIR: a component of the path is a file. The message names the whole data
  // folder, not the component in the way.
  auto r = testing::run_marrowind({"run", "--dev"}, env);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "marrowind: cannot create " + data.string() + ": Not a directory (os error 20)\n");
}

// Opening a named pipe normally blocks until the other end is opened too, so a daemon that simply
// opened these paths would hang. Each pipe stands in for one of the files it uses.
TEST_F(DevDaemon, PlantedNamedPipesNeitherHangNorSilenceStartUp) {
  std::filesystem::create_directories(data);
  // As the state: start-up fails at once with the reason.
  ASSERT_EQ(::mkfifo((data / "state.json").c_str(), 0600), 0);
  auto r = testing::run_marrowind({"run", "--dev"}, env);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "marrowind: " + (data / "state.json").string() +
                       " is a named pipe, not a regular file\n");
  // With this pipe left in place the next start would fail as well and never reach the log.
  std::filesystem::remove(data / "state.json");

  // As the log: its lines are lost, and the daemon runs and answers.
  ASSERT_EQ(::mkfifo((data / "marrowind.log").c_str(), 0600), 0);
  Running daemon({"run", "--dev"}, env);
  ASSERT_TRUE(daemon.wait_for_stderr("running in this console")) << daemon.err();
  EXPECT_EQ(talk_to(socket, "{\"cmd\":\"status\"}\n"), fresh_reply("dev", ::geteuid() == 0));
  // As the next state being written: a change is refused with the reason,
  // and status still answers.
  ASSERT_EQ(::mkfifo((data / "state.json.tmp").c_str(), 0600), 0);
  const auto down = talk_to(socket, "{\"cmd\":\"down\"}\n");
  ASSERT_TRUE(down);
  EXPECT_NE(down->find("Could not save the device state: " + (data / "state.json.tmp").string() +
                       " is a named pipe, not a regular file"),
            std::string::npos)
      << *down;
  // The refused down has left the status as it was.
  EXPECT_EQ(talk_to(socket, "{\"cmd\":\"status\"}\n"), fresh_reply("dev", ::geteuid() == 0));
}

// The service-mode console run needs root; the owner rule is checked with a
// second real uid.
class ConsoleDaemon : public ::testing::Test {
 protected:
  TempDir dir;
  testing::Env env;
  // A fixed path outside the temporary folder, so these tests can't run beside each other or
  // beside a daemon that uses it.
  const std::string socket = "/run/marrowin/marrowind.sock";

  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    env.set = {{"ProgramData", dir.path().string()}};
  }
};

TEST_F(ConsoleDaemon, OwnerRuleWithTwoUsers) {
  std::filesystem::create_directory(dir / "Marrowin");
  std::filesystem::permissions(dir / "Marrowin", std::filesystem::perms::owner_all);
  // A registration owned by root, whose uid 0 ends the SID, written before the daemon starts so
  // that it finds an owner to enforce.
  State registered;
  registered.server = "https://c.example";
  registered.device_id = "dev1";
  registered.device_token = "tok";
  registered.owner_sid = "S-1-22-1-0";
  registered.owner_name = "HOST\\root";
  registered.want_running = true;
  ASSERT_TRUE(save_state(registered, dir / "Marrowin" / "state.json"));

  Running daemon({"run"}, env);
  ASSERT_TRUE(daemon.wait_for_stderr("running in this console")) << daemon.err();
  struct stat st {};
  ASSERT_EQ(::stat(socket.c_str(), &st), 0);
  // Mode 0666 lets other users connect. Whether they may change something is decided for each
  // request, as the refused down below shows.
  EXPECT_EQ(st.st_mode & 0777, 0666u);

  const auto nobody = testing::kNobody;
  auto status = talk_to(socket, "{\"cmd\":\"status\"}\n", nobody);
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("\"mode\":\"console\""), std::string::npos);
  EXPECT_NE(status->find("\"you_are_owner\":false,\"you_are_admin\":false"), std::string::npos);

  EXPECT_EQ(talk_to(socket, "{\"cmd\":\"down\"}\n", nobody),
            "{\"ok\":false,\"error\":{\"code\":\"forbidden\",\"message\":\"Another Windows user "
            "connected this device. Ask them or an administrator.\"}}\n");
  // Compared as parsed values, so the refused request must have changed no field, whatever the
  // layout of the file.
  EXPECT_EQ(*parse_state(read_text(dir / "Marrowin" / "state.json")), registered);

  auto down = talk_to(socket, "{\"cmd\":\"down\"}\n");
  ASSERT_TRUE(down);
  EXPECT_NE(down->find("\"state\":\"stopped\""), std::string::npos);
  // Logging out clears the owner along with the registration, which is what lets the next request
  // through.
  auto out = talk_to(socket, "{\"cmd\":\"logout\"}\n");
  ASSERT_TRUE(out);
  EXPECT_NE(out->find("\"state\":\"needs_login\""), std::string::npos);
  // With the owner gone the other user may change the device.
  auto set = talk_to(socket, "{\"cmd\":\"set\",\"unattended\":true}\n", nobody);
  ASSERT_TRUE(set);
  EXPECT_NE(set->find("\"ok\":true"), std::string::npos);
  // The change must be on disk too, not just in the reply.
  EXPECT_TRUE(parse_state(read_text(dir / "Marrowin" / "state.json"))->unattended);
}

// The temporary folder belongs to root, so the other user can't create a folder in it; error 13 is
// EACCES. Start-up stops there and leaves nothing behind.
TEST_F(ConsoleDaemon, NeedsAnAdministrator) {
  auto r = testing::run_marrowind({"run"}, env, testing::kNobody);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "marrowind: cannot prepare " + (dir / "Marrowin").string() +
                       ": Permission denied (os error 13)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "Marrowin"));
}

}  // namespace
}  // namespace marrowind
