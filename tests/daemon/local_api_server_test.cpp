#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "eventually.h"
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
  Result<std::size_t> write(const char*, std::size_t size, Deadline) override { return size; }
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

// What the fake connections below share with the test; it outlives the
// test, since the accept loop's threads never end.
struct Board {
  std::mutex m;
  std::condition_variable changed;
  bool released = false;  // the silent clients may go
  int reading = 0;        // silent clients whose read is waiting now
  int most_reading = 0;
  int started = 0;     // silent clients whose first read has begun
  int busy = 0;        // answered "busy" without a read
  int unanswered = 0;  // closed with neither a read nor a reply
  std::vector<Deadline> read_deadlines;
  Deadline write_deadline{};
  Deadline flush_deadline{};
  std::string reply;
  std::promise<void> answered;
};

// A client that connects and then sends nothing until released.
class SilentConnection : public PipeConnection {
 public:
  SilentConnection(std::shared_ptr<Board> b, std::string key) : b_(std::move(b)), key_(key) {}
  Result<std::size_t> read(char*, std::size_t, Deadline deadline) override {
    // Read after a reply (the busy one is given before the request is
    // read): nothing more comes.
    if (!written_.empty()) return std::size_t{0};
    std::unique_lock l(b_->m);
    if (!read_) ++b_->started;
    read_ = true;
    b_->most_reading = std::max(b_->most_reading, ++b_->reading);
    b_->changed.notify_all();
    const bool released = b_->changed.wait_until(l, deadline, [&] { return b_->released; });
    --b_->reading;
    if (!released) return os_error(ETIMEDOUT);
    return std::size_t{0};
  }
  Result<std::size_t> write(const char* data, std::size_t size, Deadline) override {
    written_.append(data, size);
    return size;
  }
  Result<Caller> identify_caller() override { return Caller{}; }
  std::string caller_key() override { return key_; }
  void close() override {
    std::lock_guard l(b_->m);
    if (!read_ && written_.find("\"code\":\"busy\"") != std::string::npos) ++b_->busy;
    if (!read_ && written_.empty()) ++b_->unanswered;
    b_->changed.notify_all();
  }

 private:
  std::shared_ptr<Board> b_;
  std::string key_;
  bool read_ = false;
  std::string written_;
};

// A client that sends a status request at once and takes its reply.
class StatusConnection : public PipeConnection {
 public:
  explicit StatusConnection(std::shared_ptr<Board> b) : b_(std::move(b)) {}
  Result<std::size_t> read(char* buffer, std::size_t, Deadline deadline) override {
    b_->read_deadlines.push_back(deadline);
    // The line in two pieces, so that a second read follows the first.
    const std::string piece = sent_ == 0 ? "{\"cmd\":" : sent_ == 1 ? "\"status\"}\n" : "";
    ++sent_;
    std::copy(piece.begin(), piece.end(), buffer);
    return piece.size();
  }
  Result<std::size_t> write(const char* data, std::size_t size, Deadline) override {
    b_->reply.append(data, size);
    return size;
  }
  Result<Caller> identify_caller() override { return Caller{"S-1-22-1-1000", "HOST\\ann", false}; }
  std::string caller_key() override { return "1000"; }
  void flush(Deadline) override { b_->answered.set_value(); }
  void close() override {}

 private:
  std::shared_ptr<Board> b_;
  int sent_ = 0;
};

// A client whose request has begun by the time it is accepted, then stalls
// until released.
class StalledConnection : public SilentConnection {
 public:
  using SilentConnection::SilentConnection;
  bool request_arrived() override { return true; }
};

// A status client whose request is all there when it is accepted.
class ArrivedStatusConnection : public StatusConnection {
 public:
  using StatusConnection::StatusConnection;
  bool request_arrived() override { return true; }
};

// Hands out the scripted connections in order, then waits for ever.
class ScriptedServer : public PipeServer {
 public:
  explicit ScriptedServer(std::deque<std::unique_ptr<PipeConnection>> clients,
                          bool parallel = false)
      : clients_(std::move(clients)), parallel_(parallel) {}
  Result<std::unique_ptr<PipeConnection>> wait_for_client() override {
    std::unique_lock l(m_);
    never_.wait(l, [&] { return !clients_.empty(); });
    auto next = std::move(clients_.front());
    clients_.pop_front();
    return next;
  }
  Result<void> create_next_instance() override { return {}; }
  bool accepts_in_parallel() const override { return parallel_; }

 private:
  std::mutex m_;
  std::condition_variable never_;
  std::deque<std::unique_ptr<PipeConnection>> clients_;
  const bool parallel_;
};

TEST(AcceptLoop, ConnectionsServedByTheAcceptingThreadKeepToTheirShareAndAcceptingGoesOn) {
  // Whether the transport lets several threads wait for clients or one.
  for (const bool parallel : {false, true}) {
    SCOPED_TRACE(parallel);
    testing::TempDir dir;
    auto shared = testing::make_shared_state(RunMode::Dev, dir.path());
    shared->timings.request_start_deadline = std::chrono::hours(1);
    shared->timings.request_line_deadline = std::chrono::hours(2);
    shared->timings.max_connections_per_caller = 2;
    auto board = std::make_shared<Board>();
    std::deque<std::unique_ptr<PipeConnection>> clients;
    // One user's requests that have begun and stall: each is served where
    // it was accepted, until the user's share is full.
    for (int i = 0; i < 3; ++i)
      clients.push_back(std::make_unique<StalledConnection>(board, "1001"));
    clients.push_back(std::make_unique<ArrivedStatusConnection>(board));
    std::thread(accept_loop, shared, std::make_unique<ScriptedServer>(std::move(clients), parallel))
        .detach();

    // The threads that serve the stalled ones left the accepting to others.
    auto answered = board->answered.get_future();
    ASSERT_EQ(answered.wait_for(60s), std::future_status::ready);
    std::unique_lock l(board->m);
    EXPECT_NE(board->reply.find("\"ok\":true"), std::string::npos) << board->reply;
    board->changed.wait_for(l, 60s, [&] { return board->reading >= 2; });
    EXPECT_EQ(board->reading, 2);
    EXPECT_EQ(board->started, 2);
    // The third waited for the user's room and is served once it frees.
    board->released = true;
    board->changed.notify_all();
    EXPECT_TRUE(board->changed.wait_for(l, 60s, [&] { return board->started == 3; }));
    EXPECT_EQ(board->most_reading, 2);
    EXPECT_EQ(board->unanswered, 0);
  }
}

TEST(AcceptLoop, SilentClientsOfOneUserHoldOnlyTheirShare) {
  // The waiting limit as the process's handles set it, and one so small
  // that most of the user's connections are past it.
  struct Case {
    std::size_t waiting_limit;
    int busy;
  };
  for (const Case c : {Case{0, 0}, Case{16, 68}}) {
    SCOPED_TRACE(c.waiting_limit);
    testing::TempDir dir;
    auto shared = testing::make_shared_state(RunMode::Dev, dir.path());
    // Long enough that a status that had to wait for them would never come.
    shared->timings.request_start_deadline = std::chrono::hours(1);
    shared->timings.request_line_deadline = std::chrono::hours(2);
    shared->timings.max_waiting_connections = c.waiting_limit;
    auto board = std::make_shared<Board>();
    std::deque<std::unique_ptr<PipeConnection>> clients;
    for (int i = 0; i < 100; ++i)
      clients.push_back(std::make_unique<SilentConnection>(board, "1001"));
    clients.push_back(std::make_unique<StatusConnection>(board));
    std::thread(accept_loop, shared, std::make_unique<ScriptedServer>(std::move(clients))).detach();

    auto answered = board->answered.get_future();
    ASSERT_EQ(answered.wait_for(60s), std::future_status::ready);
    std::unique_lock l(board->m);
    EXPECT_NE(board->reply.find("\"ok\":true"), std::string::npos) << board->reply;
    // The other user's connections were still held when the status came
    // (none was released); the last of their threads may only now reach
    // its read.
    board->changed.wait_for(l, 60s, [&] { return board->reading >= 16 && board->busy >= c.busy; });
    EXPECT_EQ(board->reading, 16);
    EXPECT_EQ(board->most_reading, 16);
    // The rest wait for one of those to end, up to the limit; past it they
    // are told the daemon is busy. None is closed unanswered.
    EXPECT_EQ(board->busy, c.busy);
    EXPECT_EQ(board->unanswered, 0);
    // The line's first byte had the short limit; the rest the full one.
    ASSERT_EQ(board->read_deadlines.size(), 2u);
    EXPECT_LT(board->read_deadlines[0], board->read_deadlines[1]);
    // Released, every waiting one is served in its turn.
    board->released = true;
    board->changed.notify_all();
    EXPECT_TRUE(board->changed.wait_for(
        l, 60s, [&] { return board->reading == 0 && board->started == 100 - c.busy; }));
    EXPECT_EQ(board->most_reading, 16);
  }
}

// A client that sends its request and then never reads: the write blocks
// until the deadline it is given, as the transports' writes do.
class NeverReadingConnection : public PipeConnection {
 public:
  // `silent`: sends nothing either, and its read times out at once.
  explicit NeverReadingConnection(std::shared_ptr<Board> b, bool silent = false)
      : b_(std::move(b)), silent_(silent) {}
  Result<std::size_t> read(char* buffer, std::size_t, Deadline deadline) override {
    b_->read_deadlines.push_back(deadline);
    if (silent_) return os_error(ETIMEDOUT);
    // The line in two pieces, so that a second read follows the first.
    const std::string piece = sent_ == 0 ? "{\"cmd\":" : sent_ == 1 ? "\"status\"}\n" : "";
    ++sent_;
    std::copy(piece.begin(), piece.end(), buffer);
    return piece.size();
  }
  Result<std::size_t> write(const char*, std::size_t, Deadline deadline) override {
    b_->write_deadline = deadline;
    std::unique_lock l(b_->m);
    b_->changed.wait_until(l, deadline, [] { return false; });
    return os_error(ETIMEDOUT);
  }
  Result<Caller> identify_caller() override { return Caller{}; }
  void flush(Deadline deadline) override { b_->flush_deadline = deadline; }
  void close() override {}

 private:
  std::shared_ptr<Board> b_;
  bool silent_;
  int sent_ = 0;
};

TEST(HandleConnection, ReplyAndFlushAreBoundByTheRequestDeadline) {
  testing::TempDir dir;
  auto shared = testing::make_shared_state(RunMode::Dev, dir.path());
  auto board = std::make_shared<Board>();
  NeverReadingConnection c(board);
  const auto before = std::chrono::steady_clock::now();
  handle_connection(shared, c);  // returns: the thread is free again
  ASSERT_EQ(board->read_deadlines.size(), 2u);
  EXPECT_EQ(board->write_deadline, board->read_deadlines[1]);
  EXPECT_EQ(board->flush_deadline, board->read_deadlines[1]);
  EXPECT_LE(board->write_deadline, before + shared->timings.request_line_deadline + 1s);
}

TEST(HandleConnection, ASilentClientsReplyHasNoMoreTimeThanItsFirstByteHad) {
  // Neither sends nor reads: it costs the first-byte limit twice at most,
  // never the line's time.
  testing::TempDir dir;
  auto shared = testing::make_shared_state(RunMode::Dev, dir.path());
  shared->timings.request_start_deadline = 200ms;
  shared->timings.request_line_deadline = 5s;
  auto board = std::make_shared<Board>();
  NeverReadingConnection c(board, true);
  const auto before = std::chrono::steady_clock::now();
  handle_connection(shared, c);
  const auto after = std::chrono::steady_clock::now();
  EXPECT_EQ(board->flush_deadline, board->write_deadline);
  EXPECT_GE(board->write_deadline, before + 200ms);
  EXPECT_LE(board->write_deadline, after + 200ms);
}

// An in-process daemon on a socket in a temporary runtime folder.
class ServedDaemon : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path().string()};
  std::shared_ptr<DaemonShared> shared;
  std::shared_ptr<ConnectionPool> workers;  // the serving threads, whose load tests watch
  std::string socket;
  std::function<void(Timings&)> tune;  // applied before the accept loop starts

  void start(std::size_t max_connections, std::chrono::milliseconds linger = 100ms) {
    shared = testing::make_shared_state(RunMode::Dev, dir.path());
    shared->timings.max_connections = max_connections;
    shared->timings.worker_linger = linger;
    if (tune) tune(shared->timings);
    auto server = open_pipe_server(RunMode::Dev);
    ASSERT_TRUE(server) << server.error().text();
    socket = pipe_name(RunMode::Dev);
    EXPECT_EQ(socket, (dir / "marrowind-dev.sock").string());
    // A second server on the same name is refused while this one lives.
    auto second = open_pipe_server(RunMode::Dev);
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.error().busy);
    workers = local_api_workers(shared);
    std::thread(accept_loop_on, shared, std::move(server.value()), workers).detach();
  }

  // The reply to one request, or an error once `give_up` passed without it.
  Result<std::string> ask(const std::string& request, Deadline give_up) {
    auto conn = connect_pipe(RunMode::Dev);
    if (!conn) return fail(conn.error());
    auto sent = conn.value()->write(request.data(), request.size(), give_up);
    if (!sent) return fail(sent.error());
    return read_line(*conn.value(), give_up);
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
  tune = [](Timings& t) {
    t.request_start_deadline = std::chrono::hours(1);
    t.request_line_deadline = std::chrono::hours(1);
  };
  start(1);
  // Holds the only slot once it has begun its line, until it ends it.
  auto hog = connect_pipe(RunMode::Dev);
  ASSERT_TRUE(hog);
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  const std::string begun = "{\"cmd\":";
  ASSERT_TRUE(hog.value()->write(begun.data(), begun.size(), give_up));
  ASSERT_TRUE(mwtest::eventually([&] { return workers->load().served == 1; }, 10s));
  auto status = std::async(std::launch::async,
                           [&] { return testing::talk_to(socket, "{\"cmd\":\"status\"}\n"); });
  // Waits, not served beside the hog.
  ASSERT_TRUE(mwtest::eventually([&] { return workers->load().waiting == 1; }, 10s));
  EXPECT_EQ(workers->load().served, 1u);
  EXPECT_EQ(status.wait_for(0s), std::future_status::timeout);
  const std::string rest = "\"status\"}\n";
  ASSERT_TRUE(hog.value()->write(rest.data(), rest.size(), give_up));
  auto hog_reply = read_line(*hog.value(), give_up);
  ASSERT_TRUE(hog_reply);
  hog.value()->close();
  auto reply = status.get();
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->find("\"ok\":true"), std::string::npos);
}

TEST_F(ServedDaemon, ParallelCallsOfOneUserAreAllAnswered) {
  start(64);
  // Sixteen times the user's share at once: the rest wait their turn.
  std::vector<std::future<std::optional<std::string>>> calls;
  for (int i = 0; i < 256; ++i)
    calls.push_back(std::async(std::launch::async,
                               [&] { return testing::talk_to(socket, "{\"cmd\":\"status\"}\n"); }));
  int answered = 0;
  for (auto& c : calls) {
    const auto reply = c.get();
    if (reply && reply->rfind("{\"ok\":true,", 0) == 0) ++answered;
  }
  EXPECT_EQ(answered, 256);
}

TEST_F(ServedDaemon, PastTheWaitingLimitTheCommandLineSaysTheDaemonIsBusy) {
  tune = [](Timings& t) {
    t.request_start_deadline = std::chrono::hours(1);
    t.request_line_deadline = std::chrono::hours(1);
    t.max_connections_per_caller = 1;
    t.max_waiting_connections = 1;
  };
  start(64);
  // One served and one waiting, both with their line begun and not ended.
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  const std::string begun = "{\"cmd\":";
  auto served = connect_pipe(RunMode::Dev);
  ASSERT_TRUE(served);
  ASSERT_TRUE(served.value()->write(begun.data(), begun.size(), give_up));
  auto waiting = connect_pipe(RunMode::Dev);
  ASSERT_TRUE(waiting);
  ASSERT_TRUE(waiting.value()->write(begun.data(), begun.size(), give_up));
  testing::Env env;
  env.set = {{"XDG_RUNTIME_DIR", dir.path().string()},
             {"LOCALAPPDATA", (dir / "lad").string()},
             {"MARROWIN_SYSTEMCTL", (dir / "absent").string()}};
  const auto r = testing::run_marrowind({"status", "--dev"}, env);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "marrowind: The daemon is busy; try again in a moment. (busy)\n");
  // The waiting one is served once the first is done. Which of the two was
  // taken first depends on whose bytes the daemon saw first.
  const std::string rest = "\"status\"}\n";
  ASSERT_TRUE(served.value()->write(rest.data(), rest.size(), give_up));
  ASSERT_TRUE(waiting.value()->write(rest.data(), rest.size(), give_up));
  for (auto* connection : {served.value().get(), waiting.value().get()}) {
    auto reply = read_line(*connection, give_up);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->rfind("{\"ok\":true,", 0), 0u) << *reply;
  }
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

TEST_F(ServedDaemon, ServingThreadsAreReusedAndLeaveWhenIdle) {
  // Idle threads wait long enough for the next call even on a loaded
  // machine, and not so long that the test waits for them to leave.
  start(64, 1s);
  constexpr int kClients = 16, kCalls = 25;
  std::atomic<std::size_t> most_threads{0};
  std::vector<std::future<int>> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.push_back(std::async(std::launch::async, [&] {
      int answered = 0;
      for (int i = 0; i < kCalls; ++i) {
        auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
        if (reply && reply->find("\"ok\":true") != std::string::npos) ++answered;
        const std::size_t now = workers->load().threads;
        for (std::size_t seen = most_threads.load(); now > seen;)
          if (most_threads.compare_exchange_weak(seen, now)) break;
      }
      return answered;
    }));
  }
  for (auto& c : clients) EXPECT_EQ(c.get(), kCalls);
  // Idle threads take the next calls: no more are started, nor there at
  // once, than may serve at once (one for each call would be hundreds).
  EXPECT_GT(most_threads.load(), 0u);
  EXPECT_LE(most_threads.load(), 64u + 2u);  // the serving ones and the two accepting
  EXPECT_LE(workers->load().started, 64u);
  // The idle ones leave; those still there accept.
  const auto left = [&] {
    const auto load = workers->load();
    return load.idle == 0 && load.served == 0 && load.threads <= 2;
  };
  EXPECT_TRUE(mwtest::eventually(left, 10s))
      << workers->load().threads << " threads, " << workers->load().idle << " idle";
  // A client after they left is served by a new thread.
  auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->find("\"ok\":true"), std::string::npos);
}

// A raw connection to the socket that sends nothing.
int connect_silent(const std::string& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, socket.c_str(), sizeof a.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(ServedDaemon, SilentConnectionsHoldNoRoomOfTheirUser) {
  // They are never answered here: a status call of theirs that waited for
  // a room they held would never be answered either.
  tune = [](Timings& t) {
    t.request_start_deadline = std::chrono::hours(1);
    t.request_line_deadline = std::chrono::hours(1);
  };
  start(64);
  std::vector<int> silent;
  for (int i = 0; i < 100; ++i) silent.push_back(connect_silent(socket));
  // The listen queue hands them to the daemon before the calls behind them.
  for (int i = 0; i < 20; ++i) {
    const auto reply = ask("{\"cmd\":\"status\"}\n", std::chrono::steady_clock::now() + 10s);
    ASSERT_TRUE(reply) << "call " << i << ": " << reply.error().text();
    EXPECT_EQ(reply->rfind("{\"ok\":true,", 0), 0u) << *reply;
  }
  EXPECT_EQ(workers->load().waiting, 0u);
  for (int fd : silent)
    if (fd >= 0) ::close(fd);
}

TEST_F(ServedDaemon, OneUsersSilentFloodDoesNotDelayTheirOwnStatus) {
  // The product's limits: a silent connection is answered after a second.
  tune = [](Timings& t) {
    t.request_start_deadline = 1s;
    t.request_line_deadline = 10s;
  };
  start(64);
  // A hundred silent connections of this same user, each opened again as
  // soon as it has its answer, until two rounds of them have timed out.
  constexpr int kSilent = 100;
  constexpr int kRounds = 2;
  const std::string timed_out =
      "{\"ok\":false,\"error\":{\"code\":\"bad_request\",\"message\":\"request timed out\"}}\n";
  std::atomic<int> answered{0};
  std::atomic<bool> done{false};
  std::vector<std::string> wrong;  // replies other than the time-out; read after the join
  std::thread flood([&] {
    std::vector<pollfd> open;
    std::vector<std::string> replies(kSilent);
    for (int i = 0; i < kSilent; ++i) open.push_back({connect_silent(socket), POLLIN, 0});
    while (!done.load()) {
      if (::poll(open.data(), open.size(), 50) < 0) break;
      for (int i = 0; i < kSilent; ++i) {
        if (open[i].revents == 0) continue;
        char buffer[512];
        const ssize_t n = open[i].fd < 0 ? 0 : ::read(open[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          replies[i].append(buffer, static_cast<std::size_t>(n));
          continue;
        }
        if (replies[i] == timed_out)
          ++answered;
        else
          wrong.push_back(replies[i]);
        replies[i].clear();
        if (open[i].fd >= 0) ::close(open[i].fd);
        open[i].fd = connect_silent(socket);
      }
    }
    for (const auto& p : open)
      if (p.fd >= 0) ::close(p.fd);
  });
  // Status calls one after the other all along, each answered.
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (answered.load() < kSilent * kRounds && std::chrono::steady_clock::now() < give_up) {
    const auto reply = testing::talk_to(socket, "{\"cmd\":\"status\"}\n");
    ASSERT_TRUE(reply && reply->rfind("{\"ok\":true,", 0) == 0) << reply.value_or("(none)");
  }
  done = true;
  flood.join();
  EXPECT_GE(answered.load(), kSilent * kRounds);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " other replies, the first: "
                             << (wrong.empty() ? "" : wrong.front());
}

TEST(DevSocket, EmptyRuntimeFolderVariableFallsBackToAPrivateTmpFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the server as another user";
  // As nobody, so that the fallback folder is that user's own.
  EXPECT_AS_NOBODY([] {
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
}

TEST_F(ServedDaemon, AnotherUsersFloodDoesNotDelayAStatus) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as a second user";
  tune = [](Timings& t) {
    t.request_start_deadline = std::chrono::hours(1);
    t.request_line_deadline = std::chrono::hours(1);
  };
  start(64);
  // The other user reaches the socket through the test's folder.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  // A hundred connections that begin a request and stop halfway, each
  // holding a serving thread until it goes, and behind them as many status
  // calls as the user's share sixteen times over. The child does it all on
  // one thread and allocates nothing: a child of a process with threads may
  // find the allocator's lock held by a thread it does not have.
  constexpr std::size_t kStalled = 100, kCalls = 256;
  const std::string halfway = "{\"cmd\":";
  const std::string request = "{\"cmd\":\"status\"}\n";
  const std::string answered = "{\"ok\":true,";
  std::vector<int> stalled(kStalled, -1);
  std::vector<pollfd> calls(kCalls, pollfd{-1, POLLIN, 0});
  // The first bytes of each reply, and how many came.
  std::vector<std::array<char, 16>> starts(kCalls);
  std::vector<std::size_t> got(kCalls, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(testing::kNobody) != 0 ||
        ::setuid(testing::kNobody) != 0)
      ::_exit(200);
    const auto connected = [&] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(201);
      return fd;
    };
    for (int& fd : stalled) {
      fd = connected();
      if (::write(fd, halfway.data(), halfway.size()) != static_cast<ssize_t>(halfway.size()))
        ::_exit(203);
    }
    for (pollfd& call : calls) {
      call.fd = connected();
      if (::write(call.fd, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
        ::_exit(203);
    }
    char c = 0;
    if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(202);
    for (int fd : stalled) ::close(fd);
    // Each reply read to its end, all at once, within a bound.
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    std::size_t left = kCalls;
    while (left > 0 && std::chrono::steady_clock::now() < give_up) {
      if (::poll(calls.data(), calls.size(), 1000) < 0) ::_exit(204);
      for (std::size_t i = 0; i < kCalls; ++i) {
        if (calls[i].fd < 0 || calls[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(calls[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          const std::size_t at = std::min(got[i], starts[i].size());
          std::memcpy(starts[i].data() + at, buffer,
                      std::min(static_cast<std::size_t>(n), starts[i].size() - at));
          got[i] += static_cast<std::size_t>(n);
          continue;
        }
        ::close(calls[i].fd);
        calls[i].fd = -1;
        --left;
      }
    }
    int unanswered = 0;
    for (std::size_t i = 0; i < kCalls; ++i) {
      const bool ok = got[i] >= answered.size() &&
                      std::memcmp(starts[i].data(), answered.data(), answered.size()) == 0;
      unanswered += ok ? 0 : 1;
    }
    ::_exit(std::min(unanswered, 199));
  }
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // The flood is in the pool: its user's share served, the stalled ones
  // beyond it waiting with the status calls.
  const std::size_t share = shared->timings.max_connections_per_caller;
  ASSERT_TRUE(mwtest::eventually(
      [&] {
        const auto load = workers->load();
        return load.served == share && load.waiting >= kStalled - share;
      },
      30s))
      << workers->load().served << " served, " << workers->load().waiting << " waiting";
  // This user's own share is untouched by the other's flood, whose stalled
  // connections are not served to their end while the test asks: a status
  // call that waited for them would never be answered.
  const auto reply = ask("{\"cmd\":\"status\"}\n", std::chrono::steady_clock::now() + 10s);
  EXPECT_TRUE(reply && reply->rfind("{\"ok\":true,", 0) == 0)
      << (reply ? *reply : reply.error().text());
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // Once the stalled ones went, every status call of the other user was
  // answered.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

TEST(ConnectPipe, NoDaemonIsNotFound) {
  testing::TempDir dir;
  testing::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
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
