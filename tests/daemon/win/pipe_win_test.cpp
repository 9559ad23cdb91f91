// The daemon's named-pipe server answering the app's pipe transport and the
// daemon's own client, in one process. The development pipe is served once
// for the whole suite: only one first instance of a name can exist.

#include <windows.h>

#include <gtest/gtest.h>

#include <sddl.h>

#include <future>
#include <thread>
#include <vector>

#include "../test_support.h"
#include "local_api.h"
#include "local_api_server.h"
#include "pipe_exchange.h"
#include "pipe_server.h"

namespace marrowind {
namespace {

using namespace std::chrono_literals;

class DevPipe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TempDir;
    // Kept to the end of the process, as the accept thread is.
    auto* shared =
        new std::shared_ptr<DaemonShared>(testing::make_shared_state(RunMode::Dev, dir_->path()));
    shared_ = shared->get();
    // A line deadline well apart from the first byte's, so that which of
    // the two bounds a connection shows in its time.
    shared_->timings.request_start_deadline = kFirstByte;
    shared_->timings.request_line_deadline = kLine;
    auto server = open_pipe_server(RunMode::Dev);
    ASSERT_TRUE(server) << server.error().text();
    std::thread(accept_loop, *shared, std::move(server).value()).detach();
  }

  static Response exchange_through_app(const std::string& line) {
    mw::daemon_pipe::ExchangeLimits limits;
    limits.deadline = 10s;
    auto reply = mw::daemon_pipe::exchange(pipe_name(RunMode::Dev), line, limits);
    EXPECT_TRUE(reply.has_value()) << line;
    auto response = parse_response(reply.value_or("").substr(0, reply.value_or("").find('\n')));
    EXPECT_TRUE(response) << response.error();
    return response ? response.value() : Response{};
  }

  // The daemon's command-line client side: connect, write, read one line.
  static Result<std::string> exchange_through_client(const std::string& bytes) {
    auto connection = connect_pipe(RunMode::Dev);
    if (!connection) return fail(connection.error());
    auto& pipe = *connection.value();
    if (!bytes.empty()) {
      auto n = pipe.write(bytes.data(), bytes.size(), std::chrono::steady_clock::now() + 10s);
      if (!n) return fail(n.error());
      EXPECT_EQ(n.value(), bytes.size());
    }
    auto line = read_line(pipe, std::chrono::steady_clock::now() + 10s);
    pipe.close();
    return line;
  }

  // Opens the pipe as a client would, and writes `bytes` when given; the
  // reply is never read.
  static HANDLE connect_raw(const std::string& bytes) {
    const std::wstring name = L"\\\\.\\pipe\\marrowind-dev";
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 50 && h == INVALID_HANDLE_VALUE; ++tries) {
      h = CreateFileW(name.c_str(), GENERIC_READ | FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, 0,
                      nullptr);
      if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY)
        WaitNamedPipeW(name.c_str(), 5000);
    }
    if (h != INVALID_HANDLE_VALUE && !bytes.empty()) {
      DWORD written = 0;
      EXPECT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
      EXPECT_EQ(written, bytes.size());
    }
    return h;
  }

  // How long until the server has let the connection go (disconnected its
  // end), seen without reading from it.
  static std::chrono::milliseconds until_let_go(HANDLE h) {
    const auto start = std::chrono::steady_clock::now();
    const auto give_up = start + 60s;
    while (std::chrono::steady_clock::now() < give_up) {
      DWORD available = 0;
      if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) break;
      std::this_thread::sleep_for(10ms);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  static constexpr std::chrono::milliseconds kFirstByte{400};
  static constexpr std::chrono::milliseconds kLine{4000};
  static testing::TempDir* dir_;
  static DaemonShared* shared_;
};

testing::TempDir* DevPipe::dir_ = nullptr;
DaemonShared* DevPipe::shared_ = nullptr;

TEST_F(DevPipe, AppTransportGetsTheStatusOfAnIdentifiedCaller) {
  const Response r = exchange_through_app(R"({"cmd":"status"})");
  ASSERT_TRUE(r.ok) << (r.error ? r.error->message : "");
  ASSERT_TRUE(r.status);
  EXPECT_EQ(r.status->mode, "dev");
  EXPECT_EQ(r.status->state, "needs_login");
}

TEST_F(DevPipe, DaemonClientChangesAndSavesTheState) {
  auto line = exchange_through_client(R"({"cmd":"set","unattended":true})"
                                      "\n");
  ASSERT_TRUE(line) << line.error().text();
  auto r = parse_response(line.value());
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->ok);
  EXPECT_TRUE(r->status->unattended);
  // Written through the temporary file and the replacing rename.
  const std::string saved = testing::read_text(dir_->path() / "state.json");
  EXPECT_NE(saved.find("\"unattended\": true"), std::string::npos) << saved;
  EXPECT_FALSE(std::filesystem::exists(dir_->path() / "state.json.tmp"));
}

TEST_F(DevPipe, MalformedAndSilentRequestsAreAnsweredAsBadRequests) {
  struct Case {
    std::string sent;
    std::string message;
  };
  const Case cases[] = {
      {"nonsense\n", "Unknown or malformed request"},
      // Nothing sent: the server's read ends at its deadline.
      {"", "request timed out"},
  };
  for (const auto& c : cases) {
    auto line = exchange_through_client(c.sent);
    ASSERT_TRUE(line) << line.error().text();
    auto r = parse_response(line.value());
    ASSERT_TRUE(r) << r.error();
    ASSERT_TRUE(r->error) << c.sent;
    EXPECT_EQ(r->error->code, "bad_request");
    EXPECT_EQ(r->error->message, c.message);
  }
}

TEST_F(DevPipe, ClientsAtOnceAreAllServedOneInstanceAfterTheOther) {
  constexpr int kClients = 12;
  std::vector<std::thread> clients;
  std::vector<int> answered(kClients, 0);
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&answered, i] {
      mw::daemon_pipe::ExchangeLimits limits;
      limits.deadline = 20s;
      limits.tries = 50;
      auto reply =
          mw::daemon_pipe::exchange(pipe_name(RunMode::Dev), R"({"cmd":"status"})", limits);
      answered[i] = reply && reply->rfind("{\"ok\":true", 0) == 0;
    });
  for (auto& t : clients) t.join();
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(answered[i], 1) << i;
}

TEST_F(DevPipe, ClientsThatNeverReadHoldTheirThreadOnlyToTheirDeadline) {
  // The flush waits for the client to read; it is cancelled at the
  // deadline. A reply larger than the pipe's buffer blocks the write
  // itself, which is cancelled the same way.
  struct Case {
    const char* name;
    std::string sent;
    std::size_t device_name;  // bytes of the device's name in the reply
    std::chrono::milliseconds at_least, at_most;
  };
  const Case cases[] = {
      // Nothing sent: let go after the first byte's limit and as long
      // again for its reply, not the line's time.
      {"silent", "", 0, kFirstByte, 2 * kFirstByte + 1000ms},
      {"sends, small reply", "{\"cmd\":\"status\"}\n", 0, kLine - 500ms, kLine + 2000ms},
      {"sends, reply past the buffer", "{\"cmd\":\"status\"}\n", 256 * 1024, kLine - 500ms,
       kLine + 2000ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> l(shared_->state_lock);
      shared_->state.device_id = c.device_name ? std::optional<std::string>("d1") : std::nullopt;
      shared_->state.name = std::string(c.device_name, 'n');
    }
    const HANDLE h = connect_raw(c.sent);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto took = until_let_go(h);
    CloseHandle(h);
    EXPECT_GE(took, c.at_least - 200ms);
    EXPECT_LE(took, c.at_most);
  }
  std::lock_guard<std::mutex> l(shared_->state_lock);
  shared_->state.device_id.reset();
  shared_->state.name.reset();
}

TEST_F(DevPipe, SilentClientsHoldNoServingThread) {
  // Every connection here is of one account, three times its share of
  // serving threads, and none sends a byte: a status of that same account
  // does not wait behind them, and each of them still gets its time-out.
  std::vector<HANDLE> silent;
  for (std::size_t i = 0; i < 3 * shared_->timings.max_connections_per_caller; ++i)
    silent.push_back(connect_raw(""));
  const auto start = std::chrono::steady_clock::now();
  auto line = exchange_through_client("{\"cmd\":\"status\"}\n");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(line) << line.error().text();
  EXPECT_EQ(line->rfind("{\"ok\":true", 0), 0u) << *line;
  EXPECT_LT(took, kFirstByte);
  for (HANDLE h : silent) {
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::string reply;
    char buffer[256];
    DWORD n = 0;
    while (reply.find('\n') == std::string::npos &&
           ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0)
      reply.append(buffer, n);
    EXPECT_NE(reply.find("\"request timed out\""), std::string::npos) << reply;
    CloseHandle(h);
  }
}

TEST(PipeClient, NoServerIsNotFound) {
  auto connection = connect_pipe(RunMode::Console);
  ASSERT_FALSE(connection);
  EXPECT_TRUE(connection.error().not_found) << connection.error().text();
  EXPECT_NE(connection.error().text().find("(os error 2)"), std::string::npos);
}

}  // namespace
}  // namespace marrowind
