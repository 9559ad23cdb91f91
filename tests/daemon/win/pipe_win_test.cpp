// The daemon's named-pipe server answering the app's pipe transport and the
// daemon's own client, in one process. The development pipe is served once
// for the whole suite: only one first instance of a name can exist.

#include <gtest/gtest.h>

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

TEST(PipeClient, NoServerIsNotFound) {
  auto connection = connect_pipe(RunMode::Console);
  ASSERT_FALSE(connection);
  EXPECT_TRUE(connection.error().not_found) << connection.error().text();
  EXPECT_NE(connection.error().text().find("(os error 2)"), std::string::npos);
}

}  // namespace
}  // namespace marrowind
