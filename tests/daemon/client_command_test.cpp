// The command-line client against a socket that answers a chosen line, and
// against a real development daemon.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "process.h"
#include "test_support.h"

namespace marrowind {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Serves one connection on the dev socket path: reads the request line and
// answers `reply`.
class OneReplyServer {
 public:
  // The socket is bound and listening before the thread starts, so a client launched right after
  // construction can connect even if the thread has not reached accept yet. The path must not
  // exist beforehand, because bind refuses a name that is already taken.
  OneReplyServer(const fs::path& path, std::string reply) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    // The thread takes one connection and ends. It keeps the request without its newline, and also
    // stops reading when the client closes early, which leaves whatever came so far. MSG_NOSIGNAL
    // turns a send to a closed peer into an error instead of a SIGPIPE that would end the test
    // program.
    thread_ = std::thread([this, reply = std::move(reply)] {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char ch;
      while (::read(c, &ch, 1) == 1 && ch != '\n') request_ += ch;
      (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
    });
  }
  // The thread must be joined before the members go, since it uses fd_ and request_. If a client
  // was already served, the extra connection made here just waits in the listen queue and the join
  // returns at once.
  ~OneReplyServer() {
    // A connection of our own ends an accept that no client reached.
    if (!served_) {
      const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strcpy(addr.sun_path, path_.c_str());
      (void)::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      ::close(c);
    }
    thread_.join();
    ::close(fd_);
  }
  // Gives the request line once the serving thread has ended; the join is what makes reading
  // request_ without a lock correct. It blocks until some client has connected, so call it after
  // the client ran.
  std::string request() {
    thread_.join();
    served_ = true;
    // An empty thread keeps thread_ joinable. Without it the destructor's join, or a second call
    // of this method, would throw.
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  fs::path path_;
  bool served_ = false;
  int fd_ = -1;
  std::thread thread_;
  std::string request_;
};

// Gives each test its own folder and an environment that points the command at it. XDG_RUNTIME_DIR
// is the folder that holds `socket`, which is how the client finds the server a test puts there.
class ClientCommand : public ::testing::Test {
 protected:
  TempDir dir;
  testing::Env env;
  fs::path socket;

  void SetUp() override {
    // bind creates the socket file but no folders, so this one has to exist before a server is
    // constructed.
    fs::create_directory(dir / "run");
    socket = dir / "run" / "marrowind-dev.sock";
    env.set = {{"LOCALAPPDATA", (dir / "lad").string()},
               {"XDG_RUNTIME_DIR", (dir / "run").string()},
               {"MARROWIN_SYSTEMCTL", (dir / "absent").string()}};
  }
};

// A status with each printed line filled. mesh_ip is null, so the device line shows a dash in its
// place: "pc - (d1)". The doubled backslash is JSON's escape and prints as one.
const std::string kFullStatus =
    R"({"ok":true,"status":{"version":"0.1.0","mode":"dev","state":"connected","server":"https://c.example","device":{"id":"d1","name":"pc","mesh_ip":null,"fqdn":null,"approved":true},"online":true,"last_contact":"2026-01-02T03:04:05Z","peers":2,"unattended":true,"owner":"HOST\\ann","you_are_owner":true,"you_are_admin":false,"error":"net down"}})";

// Runs the client once per case against a fixed reply and compares exit status and both streams. A
// refusal exits with 1 and goes to stderr, but with --json the same kind of reply is printed to
// stdout and exits with 0. A reply that cannot be read, such as two values on one line, counts as
// an unreachable daemon.
TEST_F(ClientCommand, RepliesAsPrinted) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string reply;
    int status;
    // `out` must match completely, while `err` is only the expected start of stderr. An empty
    // `err` means stderr must be empty.
    std::string out, err;
  };
  const Case cases[] = {
      {"all lines",
       {"status", "--dev"},
       kFullStatus + "\n",
       0,
       "state:          connected\n"
       "device:         pc - (d1)\n"
       "server:         https://c.example\n"
       "last contact:   2026-01-02T03:04:05Z\n"
       "owner:          HOST\\ann\n"
       "before sign-in: on\n"
       "last error:     net down\n",
       ""},
      {"refused",
       {"down", "--dev"},
       R"({"ok":false,"error":{"code":"forbidden","message":"Another Windows user connected this device. Ask them or an administrator."}})"
       "\n",
       1,
       "",
       "marrowind: Another Windows user connected this device. Ask them or an administrator. "
       "(forbidden)\n"},
      {"refused as json",
       {"down", "--dev", "--json"},
       R"({"ok":false,"error":{"code":"forbidden","message":"no"}})"
       "\n",
       0,
       "{\n  \"ok\": false,\n  \"error\": {\n    \"code\": \"forbidden\",\n    \"message\": "
       "\"no\"\n  }\n}\n",
       ""},
      {"neither status nor error", {"status", "--dev"}, "{\"ok\":false}\n", 0, "", ""},
      {"second value",
       {"status", "--dev"},
       "{\"ok\":true} {}\n",
       1,
       "",
       "marrowind: cannot reach the daemon: "},
      {"empty", {"status", "--dev"}, "", 1, "", "marrowind: cannot reach the daemon: Broken pipe"},
      {"byte order mark",
       {"status", "--dev"},
       "\xEF\xBB\xBF{\"ok\":false}\n",
       1,
       "",
       "marrowind: cannot reach the daemon: the reply starts with a byte order mark\n"},
      // Text from the server or another user reaches the terminal escaped.
      {"controls in the status",
       {"status", "--dev"},
       R"({"ok":true,"status":{"version":"0.1.0","mode":"dev","state":"connected","server":"https://c\u001b[2J","device":{"id":"d\u0007","name":"p\u001b]0;x\u0007c","mesh_ip":"\r","fqdn":null,"approved":true},"online":true,"last_contact":null,"peers":2,"unattended":false,"owner":"HOST\\a\u007fnn","you_are_owner":true,"you_are_admin":false,"error":"net\ndown\u009b"}})"
       "\n",
       0,
       "state:          connected\n"
       "device:         p\\u{1b}]0;x\\u{7}c \\r (d\\u{7})\n"
       "server:         https://c\\u{1b}[2J\n"
       "last contact:   never\n"
       "owner:          HOST\\a\\u{7f}nn\n"
       "before sign-in: off\n"
       "last error:     net\\ndown\\u{9b}\n",
       ""},
      {"controls in the error",
       {"down", "--dev"},
       R"({"ok":false,"error":{"code":"x\u001b","message":"no\u009b2J"}})"
       "\n",
       1,
       "",
       "marrowind: no\\u{9b}2J (x\\u{1b})\n"},
      // Direction controls and separators would reorder or break the line.
      {"bidi controls and separators",
       {"down", "--dev"},
       R"({"ok":false,"error":{"code":"x","message":"\u202egpj.exe\u202c a\u2028b\u2029 \u2066i\u2069 \u200e\u200f\u061c \u202a\u202b\u202d\u2067\u2068 \u2027\u202f\u2065"}})"
       "\n",
       1,
       "",
       "marrowind: \\u{202e}gpj.exe\\u{202c} a\\u{2028}b\\u{2029} \\u{2066}i\\u{2069} "
       "\\u{200e}\\u{200f}\\u{61c} \\u{202a}\\u{202b}\\u{202d}\\u{2067}\\u{2068} "
       "\u2027\u202f\u2065 (x)\n"},
      {"bidi controls in json",
       {"down", "--dev", "--json"},
       R"({"ok":false,"error":{"code":"x","message":"\u202ea\u2028\u2069\u200f\u061c\u2027"}})"
       "\n",
       0,
       "{\n  \"ok\": false,\n  \"error\": {\n    \"code\": \"x\",\n    \"message\": "
       "\"\\u202ea\\u2028\\u2069\\u200f\\u061c\u2027\"\n  }\n}\n",
       ""},
      {"DEL and C1 in json",
       {"down", "--dev", "--json"},
       R"({"ok":false,"error":{"code":"\u007f","message":"a\u009bb\u0080\u00a0é"}})"
       "\n",
       0,
       "{\n  \"ok\": false,\n  \"error\": {\n    \"code\": \"\\u007f\",\n    \"message\": "
       "\"a\\u009bb\\u0080\u00a0é\"\n  }\n}\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's server closes its descriptor but leaves the socket file, and bind would
    // fail on it. In the first round there is nothing to remove, which is not an error.
    fs::remove(socket);
    OneReplyServer server(socket, c.reply);
    auto r = testing::run_marrowind(c.args, env);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // Comparing only the start lets a case leave out the parser's or the system's own wording, as
    // "second value" does after "cannot reach the daemon: ".
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    // An empty prefix matches any text, so silence on stderr needs its own check.
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    }
  }
}

// Checks the exact bytes sent, including field order. Options that were not given travel as null
// instead of being dropped: `set` without --unattended sends null, while `--unattended off` sends
// false.
TEST_F(ClientCommand, RequestLines) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"status", "--dev"}, R"({"cmd":"status"})"},
      {{"set", "--dev", "--unattended", "off"}, R"({"cmd":"set","unattended":false})"},
      {{"set", "--dev"}, R"({"cmd":"set","unattended":null})"},
      {{"up", "--dev", "--server", "https://c.example"},
       R"({"cmd":"up","server":"https://c.example","auth_key":null,"name":null,"kind":null,"os_version":null})"},
  };
  for (const auto& [args, line] : cases) {
    fs::remove(socket);
    OneReplyServer server(socket, "{\"ok\":true}\n");
    EXPECT_EQ(testing::run_marrowind(args, env).status, 0);
    // The client has finished by now, so the server thread has its line and the join inside
    // request() returns.
    EXPECT_EQ(server.request(), line);
  }
}

// Runs the same commands against a real daemon in the fixture's folder. Waiting for its console
// line first keeps the status command from running before the daemon is up.
TEST_F(ClientCommand, RealDevDaemon) {
  testing::Running daemon({"run", "--dev"}, env);
  ASSERT_TRUE(daemon.wait_for_stderr("press Ctrl+C to stop\n")) << daemon.err();
  auto r = testing::run_marrowind({"status", "--dev"}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  // Without a device the "device:" line is left out altogether, whereas a missing server or owner
  // still prints its line with a dash.
  EXPECT_EQ(r.out,
            "state:          needs_login\n"
            "server:         -\n"
            "last contact:   never\n"
            "owner:          -\n"
            "before sign-in: off\n");
  auto json = testing::run_marrowind({"set", "--dev", "--json", "--unattended", "on"}, env);
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\n  \"ok\": true,\n  \"status\": {\n    \"version\": \"0.1.0\",\n"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("    \"device\": null,\n"), std::string::npos);
  // The reply to `set` already carries the new value; the status before it printed "before
  // sign-in: off".
  EXPECT_NE(json.out.find("    \"unattended\": true,\n"), std::string::npos);
}

TEST_F(ClientCommand, PeerOfAnotherUserIsRefused) {
  // A dev socket served by another user (here root, for a client running as
  // nobody) must not be talked to: nothing is sent.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the client as another user";
  // The other user must be able to reach and open the socket. Otherwise connect itself would fail
  // with error 13, the same text expected below, and the test would pass without the client's own
  // check of its peer.
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(dir / "run", fs::perms::all);
  OneReplyServer server(socket, "{\"ok\":true}\n");
  // The socket file exists only after the server's constructor has bound it, so its mode can be
  // changed only here.
  fs::permissions(socket, fs::perms::all);
  auto r = testing::run_marrowind({"status", "--dev"}, env, testing::kNobody);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "marrowind: cannot reach the daemon: Permission denied (os error 13)\n");
  // request() returns only after a connection was accepted, so this shows both that the client got
  // through and that it sent nothing.
  EXPECT_EQ(server.request(), "");
}

}  // namespace
}  // namespace marrowind
