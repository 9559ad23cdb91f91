#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "local_api_server.h"
#include "os_error.h"
#include "pipe_server.h"
#include "process.h"
#include "test_support.h"

namespace marrowind {
namespace {

using namespace std::chrono_literals;

// Replays scripted reads: a chunk of bytes or an error.
class ScriptedConnection : public PipeConnection {
 public:
  std::deque<Result<std::string>> reads;
  Result<std::size_t> read(char* buffer, std::size_t size, Deadline) override {
    if (reads.empty()) return std::size_t{0};
    auto next = std::move(reads.front());
    reads.pop_front();
    if (!next) return fail(next.error());
    const std::string& chunk = next.value();
    EXPECT_LE(chunk.size(), size);
    std::copy(chunk.begin(), chunk.end(), buffer);
    return chunk.size();
  }
  Result<std::size_t> write(const char*, std::size_t size) override { return size; }
  Result<Caller> identify_caller() override { return Caller{}; }
  void close() override {}
};

OsError broken_pipe() {
  return os_error(EPIPE);
}

TEST(ReadLine, FramingRules) {
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  {
    ScriptedConnection c;
    c.reads = {std::string("{\"cmd\":"), std::string("\"status\"}\nrest"), std::string("never")};
    auto line = read_line(c, deadline);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "{\"cmd\":\"status\"}");
    EXPECT_EQ(c.reads.size(), 1u);  // nothing read after the line feed
  }
  {
    // A later broken pipe ends the message; a first one is the error.
    ScriptedConnection c;
    c.reads = {std::string("abc"), broken_pipe()};
    EXPECT_EQ(*read_line(c, deadline), "abc");
    ScriptedConnection first;
    first.reads = {broken_pipe()};
    auto r = read_line(first, deadline);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "Broken pipe (os error 32)");
    // A socket reads 0 where a pipe fails: the same error, not an empty line.
    ScriptedConnection closed;
    auto e = read_line(closed, deadline);
    ASSERT_FALSE(e);
    EXPECT_TRUE(e.error().broken_pipe);
    EXPECT_EQ(e.error().text(), "Broken pipe (os error 32)");
    ScriptedConnection later;
    later.reads = {std::string("abc")};
    EXPECT_EQ(*read_line(later, deadline), "abc");
  }
  {
    ScriptedConnection c;
    c.reads = {std::string("abc"), os_error(EIO)};
    EXPECT_FALSE(read_line(c, deadline));
  }
  {
    // 65,536 bytes pass; one more without a line feed does not, unless the
    // line feed arrives in the same read.
    ScriptedConnection exact, over, late_lf;
    for (int i = 0; i < 16; ++i) {
      exact.reads.push_back(std::string(4096, 'x'));
      over.reads.push_back(std::string(4096, 'x'));
      late_lf.reads.push_back(std::string(4096, 'x'));
    }
    exact.reads.push_back(std::string("\n"));
    over.reads.push_back(std::string("x"));
    late_lf.reads.push_back(std::string("xx\n"));
    EXPECT_EQ(read_line(exact, deadline)->size(), 65536u);
    auto r = read_line(over, deadline);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "request too large");
    EXPECT_EQ(read_line(late_lf, deadline)->size(), 65538u);
  }
}

// An in-process daemon on a socket in a temporary runtime folder.
class ServedDaemon : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::shared_ptr<DaemonShared> shared;
  std::string socket;

  void start(std::size_t max_connections, std::chrono::milliseconds linger = 100ms) {
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    shared = testing::make_shared_state(RunMode::Dev, dir.path());
    shared->timings.max_connections = max_connections;
    shared->timings.worker_linger = linger;
    auto server = open_pipe_server(RunMode::Dev);
    ASSERT_TRUE(server) << server.error().text();
    socket = pipe_name(RunMode::Dev);
    EXPECT_EQ(socket, (dir / "marrowind-dev.sock").string());
    // A second server on the same name is refused while this one lives.
    auto second = open_pipe_server(RunMode::Dev);
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.error().busy);
    std::thread(accept_loop, shared, std::move(server.value())).detach();
  }
};

TEST_F(ServedDaemon, SilentClientIsAnsweredAtTheDeadline) {
  start(64);
  auto conn = connect_pipe(RunMode::Dev);
  ASSERT_TRUE(conn) << conn.error().text();
  std::string reply;
  char buf[512];
  const auto give_up = std::chrono::steady_clock::now() + 5s;
  while (reply.find('\n') == std::string::npos) {
    auto n = conn.value()->read(buf, sizeof buf, give_up);
    ASSERT_TRUE(n && *n > 0);
    reply.append(buf, *n);
  }
  EXPECT_EQ(reply,
            "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"request timed "
            "out\"}}\n");
}

TEST_F(ServedDaemon, ConnectionsBeyondTheLimitWaitTheirTurn) {
  start(1);
  auto hog = connect_pipe(RunMode::Dev);  // holds the only slot until its deadline
  ASSERT_TRUE(hog);
  std::this_thread::sleep_for(50ms);
  const auto t0 = std::chrono::steady_clock::now();
  auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
  const auto waited = std::chrono::steady_clock::now() - t0;
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->find("\"ok\":true"), std::string::npos);
  EXPECT_GE(waited, 200ms);  // served only after the silent one timed out (300 ms)
}

TEST_F(ServedDaemon, ClientThatHangsUpDoesNotStopTheServer) {
  start(64);
  for (int i = 0; i < 20; ++i) {
    auto c = connect_pipe(RunMode::Dev);
    ASSERT_TRUE(c);
    c.value()->close();
  }
  auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->find("\"ok\":true"), std::string::npos);
}

int threads_named(const std::string& name) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    if (testing::read_text(task.path() / "comm") == name + "\n") ++n;
  return n;
}

TEST_F(ServedDaemon, ServingThreadsAreReusedAndLeaveWhenIdle) {
  start(64);
  std::vector<std::future<int>> clients;
  for (int c = 0; c < 16; ++c) {
    clients.push_back(std::async(std::launch::async, [&] {
      int answered = 0;
      for (int i = 0; i < 25; ++i) {
        auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
        if (reply && reply->find("\"ok\":true") != std::string::npos) ++answered;
      }
      return answered;
    }));
  }
  for (auto& c : clients) EXPECT_EQ(c.get(), 25);
  EXPECT_GT(threads_named("pipe-client"), 0);
  EXPECT_LE(threads_named("pipe-client"), 64);
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  while (threads_named("pipe-client") > 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(threads_named("pipe-client"), 0);
  // A client after they left is served by a new thread.
  auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->find("\"ok\":true"), std::string::npos);
}

TEST(DevSocket, EmptyRuntimeFolderVariableFallsBackToAPrivateTmpFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the server as another user";
  // In a child as nobody, so that the fallback folder is that user's own.
  const int rc = testing::run_as_nobody([] {
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    const std::filesystem::path folder = "/tmp/marrowind-dev-65534";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (pipe_name(RunMode::Dev) != (folder / "marrowind-dev.sock").string()) return 1;
    auto server = open_pipe_server(RunMode::Dev);
    if (!server) return 2;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != 65534 ||
        (st.st_mode & 0777) != 0700)
      return 3;
    std::filesystem::remove_all(folder, ignored);
    return 0;
  });
  EXPECT_EQ(rc, 0);
}

TEST(ConnectPipe, NoDaemonIsNotFound) {
  testing::TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  auto c = connect_pipe(RunMode::Dev);
  ASSERT_FALSE(c);
  EXPECT_TRUE(c.error().not_found);
  // A stale socket file without a listener counts the same.
  testing::write_text(dir / "marrowind-dev.sock", "");
  auto stale = connect_pipe(RunMode::Dev);
  ASSERT_FALSE(stale);
  EXPECT_TRUE(stale.error().not_found);
}

}  // namespace
}  // namespace marrowind
