/*
 * Drives device registration and net map fetches through the HTTP client and checks both the
 * request that goes out and the result or error text that comes back. Most tests script an answer
 * on an in-process server, build a client, call one of the two functions and then read the
 * server's journal. Proxy outcomes come from a canned client without any network, while trust is
 * tested over TLS with a CA made for the run. Client settings are fixed when the client is built,
 * so a test that needs other limits builds another one.
 */
#include "control_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"
#include "fake_control_server/fake_tls_server.h"
#include "test_support.h"

using namespace marrowind;
using namespace std::chrono_literals;
using mwtest::Answer;
using mwtest::Delivery;
using mwtest::FakeHttpServer;
using mwtest::FakeMachineApi;

namespace {

// Scripts and journal lookups use the path without a query. A script on kNetmap therefore also
// answers a fetch that adds `?since=3`.
constexpr const char* kNetmap = "/api/v1/machine/netmap";
constexpr const char* kRegister = "/api/v1/machine/register";
// A map that reads without error. Of its fields `version` is required: an answer without it is
// refused further down, while one with nothing but a version is accepted.
const char* kMap = R"({"version":7,"self":null,"peers":[]})";

HttpClientSettings quick() {
  HttpClientSettings s;
  // Generous: under ThreadSanitizer on a loaded machine a request takes seconds.
  s.connect_timeout = 10000ms;
  s.request_timeout = 10000ms;
  return s;
}

std::shared_ptr<HttpClient> client(const HttpClientSettings& s = quick()) {
  auto made = build_http_client(s);
  EXPECT_TRUE(made.ok());
  return made.value();
}

// A registration with fixed values, so the sent body can be compared byte for byte. Only the auth
// key varies, because it decides how the fake API answers.
RegisterBody sample_body(std::string key = "key-1") {
  RegisterBody b;
  b.name = "desktop-1";
  b.os_version = "10 (0)";
  b.kind = "desktop";
  b.node_key = "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=";
  b.hostname = "DESKTOP-1";
  b.auth_key = std::move(key);
  return b;
}

}  // namespace

// The key is added without approval, so the device comes back with approved false but still
// receives its token.
TEST(ControlClient, RegisterSendsTheBodyAndReadsTheAnswer) {
  FakeHttpServer server;
  FakeMachineApi api(server);
  api.addAuthKey("key-1", FakeMachineApi::KeyState::Valid, false);

  auto http = client();
  auto got = register_device(*http, server.baseUrl(), sample_body());
  ASSERT_TRUE(got.ok()) << got.error().text();
  EXPECT_EQ(got.value().device.id, "dev-1");
  EXPECT_EQ(got.value().device.name, "desktop-1");
  EXPECT_EQ(got.value().device.approved, false);
  EXPECT_FALSE(got.value().device_token.empty());

  auto sent = server.journal("POST", kRegister);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].version, "HTTP/1.1");
  EXPECT_EQ(sent[0].header("User-Agent"), "marrowind/0.1.0");
  EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
  // Registration is what yields the token, so the request can carry none; the auth key travels in
  // the body.
  EXPECT_FALSE(sent[0].hasHeader("Authorization"));
  // The comparison is on raw text, so field order counts. "os":"windows" is not part of the sample
  // body; the client adds it. The first piece needs the `js` delimiter because the value "10 (0)"
  // contains a parenthesis followed by a quote, which would end a plain raw string.
  const std::string expected =
      R"js({"name":"desktop-1","os":"windows","os_version":"10 (0)","kind":"desktop",)js"
      R"("node_key":"hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=","hostname":"DESKTOP-1",)"
      R"("auth_key":"key-1"})";
  EXPECT_EQ(sent[0].body, expected);
}

// Each key state gives its own answer, and "nope" was never added. The 401 text leaves out the
// status number that the 409 and 403 texts carry.
TEST(ControlClient, RegisterWithUsedOrExpiredKeysFails) {
  FakeHttpServer server;
  FakeMachineApi api(server);
  api.addAuthKey("used", FakeMachineApi::KeyState::Used);
  api.addAuthKey("old", FakeMachineApi::KeyState::Expired);
  auto http = client();
  EXPECT_EQ(register_device(*http, server.baseUrl(), sample_body("used")).error().text(),
            "conflict (409): auth key already used");
  EXPECT_EQ(register_device(*http, server.baseUrl(), sample_body("old")).error().text(),
            "forbidden (403): auth key expired");
  EXPECT_EQ(register_device(*http, server.baseUrl(), sample_body("nope")).error().text(),
            "unauthorized: invalid auth key");
}

// No known version means no query at all, so the server can answer at once with its map. Any given
// number is passed on as `since`, even -5: absence is expressed only by nullopt, not by a special
// value.
TEST(ControlClient, NetmapRequestsCarryTheTokenAndTheVersion) {
  FakeHttpServer server;
  server.script("GET", kNetmap, Answer::json(200, kMap));
  // The second script covers a base URL with a path of its own; without it the "/mesh" request
  // would have no answer prepared.
  server.script("GET", std::string("/mesh") + kNetmap, Answer::json(200, kMap));
  auto http = client();

  auto first = fetch_netmap(*http, server.baseUrl() + "/mesh", "tok", std::nullopt);
  ASSERT_TRUE(first.ok()) << first.error().text();
  EXPECT_EQ(first.value().version, 7);
  ASSERT_TRUE(fetch_netmap(*http, server.baseUrl(), "tok", -5).ok());

  auto sent = server.journal();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].target, "/mesh/api/v1/machine/netmap");  // the server's own path is kept
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok");
  EXPECT_EQ(sent[0].header("User-Agent"), "marrowind/0.1.0");
  EXPECT_EQ(sent[1].target, "/api/v1/machine/netmap?since=-5&timeout=25");
}

// A readable error body supplies code and message. Without one, the code becomes `http_` plus the
// status and the text is the reason phrase, so an empty 502 gives "http_502 (502): 502 Bad
// Gateway". A 401 has its own kind, and a success status whose body is not a usable map is
// BadResponse. A 304 gets no special handling and counts as a server error.
TEST(ControlClient, ErrorAnswersGiveTheirCodesAndTexts) {
  struct Case {
    Answer answer;
    ClientError::Kind kind;
    std::string text;
  };
  // The position in the last text can be checked by hand: `{"peers":[]}` is 12 characters long,
  // and the missing field is noticed at the closing brace, column 12.
  const std::vector<Case> cases = {
      {Answer::error(400, "bad_request", "name too long"), ClientError::Kind::Server,
       "bad_request (400): name too long"},
      {Answer::error(401, "unauthorized", "token revoked"), ClientError::Kind::Unauthorized,
       "unauthorized: token revoked"},
      {Answer::empty(401), ClientError::Kind::Unauthorized, "unauthorized: 401 Unauthorized"},
      {Answer::error(403, "forbidden", "no"), ClientError::Kind::Server, "forbidden (403): no"},
      {Answer::text(404, "<html><body>gone</body></html>", "text/html"), ClientError::Kind::Server,
       "http_404 (404): 404 Not Found"},
      {Answer::error(404, "not_found", "no device"), ClientError::Kind::Server,
       "not_found (404): no device"},
      {Answer::error(409, "conflict", "name taken"), ClientError::Kind::Server,
       "conflict (409): name taken"},
      {Answer::error(500, "internal", "db down"), ClientError::Kind::Server,
       "internal (500): db down"},
      {Answer::empty(502), ClientError::Kind::Server, "http_502 (502): 502 Bad Gateway"},
      // An error body without a message does not read.
      {Answer::error(500, "internal"), ClientError::Kind::Server,
       "http_500 (500): 500 Internal Server Error"},
      {Answer::empty(304), ClientError::Kind::Server, "http_304 (304): 304 Not Modified"},
      {Answer::empty(599), ClientError::Kind::Server, "http_599 (599): 599 <unknown status code>"},
      {Answer::empty(204), ClientError::Kind::BadResponse,
       "unexpected answer from the server: parse error at line 1, column 1: syntax error while "
       "parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {Answer::json(200, R"({"peers":[]})"), ClientError::Kind::BadResponse,
       "unexpected answer from the server: missing field `version` at line 1 column 12"},
  };
  FakeHttpServer server;
  auto http = client();
  for (const auto& c : cases) {
    // Drops the previous case's script so that it cannot answer in place of the new one.
    server.clearScripts();
    server.script("GET", kNetmap, c.answer);
    auto got = fetch_netmap(*http, server.baseUrl(), "tok", 3);
    ASSERT_FALSE(got.ok()) << c.text;
    EXPECT_EQ(got.error().kind, c.kind) << c.text;
    EXPECT_EQ(got.error().text(), c.text);
  }
}

// The target holds a valid map, so a client that followed the redirect would succeed and fail the
// test. The empty journal also shows that the target was not even asked, and so did not see the
// token.
TEST(ControlClient, RedirectsAreNotFollowed) {
  FakeHttpServer server;
  server.script("GET", "/elsewhere", Answer::json(200, kMap));
  Answer moved = Answer::empty(302);
  // The Location needs the server's port, so this answer can be put together only once the server
  // exists.
  moved.headers.emplace_back("Location", server.baseUrl() + "/elsewhere");
  server.script("GET", kNetmap, moved);
  auto http = client();
  auto got = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().text(), "http_302 (302): 302 Found");
  EXPECT_TRUE(server.journal("GET", "/elsewhere").empty());
}

TEST(ControlClient, TransportFailuresAreNetworkErrorsWithoutTheUrl) {
  FakeHttpServer server;
  HttpClientSettings s = quick();
  // Two of the faults end only when this time-out does, so it is kept far below the ten seconds of
  // quick(). The connect time-out stays long.
  s.request_timeout = 600ms;
  auto http = client(s);
  const std::vector<Answer> faults = {
      Answer::json(200, kMap).with(Delivery::CutBody), Answer::closed(),
      Answer::hang(),                                     // past the request time-out
      Answer::json(200, kMap).with(Delivery::StallBody),  // body stalls past it
  };
  for (const auto& fault : faults) {
    server.clearScripts();
    server.script("GET", kNetmap, fault);
    auto got = fetch_netmap(*http, server.baseUrl(), "secret-token", 12);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind, ClientError::Kind::Network) << got.error().text();
    // The trailing slash matters: host and port alone may appear in the transport's message, but
    // not with a path behind them.
    EXPECT_EQ(got.error().text().find("127.0.0.1:" + std::to_string(server.port()) + "/"),
              std::string::npos)
        << got.error().text();
    EXPECT_EQ(got.error().text().find("secret-token"), std::string::npos);
  }
  // With the server stopped nothing listens on its port, so this last request is refused at
  // connect instead of failing midway. Nothing after this point may rely on the server answering.
  server.stop();
  auto refused = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, ClientError::Kind::Network);
  EXPECT_EQ(refused.error().text().rfind("cannot reach the server: ", 0), 0u);
}

// Gives one canned outcome to every request.
class CannedClient final : public HttpClient {
 public:
  // Takes the outcome by value, so a case can pass a failure or a response alike. The request is
  // ignored and the outcome is copied out on each send, which lets one object serve repeated
  // calls.
  explicit CannedClient(HttpResult result) : result_(std::move(result)) {}
  HttpResult send(const HttpRequest&) override { return result_; }

 private:
  HttpResult result_;
};

// The second field of a failure and the third of a response name the proxy that was used; empty or
// absent means a direct connection. A proxy is mentioned when it could not be reached, or when an
// error status came through it without the server's error body. With a readable body the refusal
// is the server's own, so the text is just "forbidden (403): no".
TEST(ControlClient, WhatAProxyDidIsSaid) {
  struct Case {
    HttpResult outcome;
    std::string text;
  };
  const std::string refused =
      "Failed to connect to 127.0.0.1 port 3999 after 0 ms: Connection refused";
  const std::vector<Case> cases = {
      {HttpFailure{refused, "127.0.0.1:3999"},
       "cannot reach the server: cannot connect to the proxy 127.0.0.1:3999: " + refused},
      {HttpFailure{refused}, "cannot reach the server: " + refused},
      // A plain-HTTP answer without the server's error body.
      {HttpResponse{403, "<html>Access Denied</html>", "127.0.0.1:3128"},
       "http_403 (403): 403 Forbidden from the proxy 127.0.0.1:3128"},
      {HttpResponse{407, "", "127.0.0.1:3128"},
       "http_407 (407): 407 Proxy Authentication Required from the proxy 127.0.0.1:3128"},
      // The server's own refusal, through the proxy; and a gateway's, direct.
      {HttpResponse{403, R"({"error":{"code":"forbidden","message":"no"}})", "127.0.0.1:3128"},
       "forbidden (403): no"},
      {HttpResponse{403, "<html>Forbidden</html>", ""}, "http_403 (403): 403 Forbidden"},
  };
  for (const auto& c : cases) {
    CannedClient http(c.outcome);
    // The address is never contacted, since the canned client answers without looking at it.
    auto got = fetch_netmap(http, "http://10.1.2.3", "tok", 3);
    ASSERT_FALSE(got.ok()) << c.text;
    EXPECT_EQ(got.error().text(), c.text);
  }
}

TEST(ControlClient, AProxyThatIsDownIsNamed) {
  FakeHttpServer server;
  FakeHttpServer proxy;
  const int port = proxy.port();
  // Starting and stopping a server yields a port that was free a moment ago and now refuses
  // connections.
  proxy.stop();
  marrowind::testing::ScopedEnv http_proxy("http_proxy",
                                           "http://127.0.0.1:" + std::to_string(port));
  marrowind::testing::ScopedEnv no_proxy("no_proxy", std::nullopt);
  marrowind::testing::ScopedEnv no_proxy_upper("NO_PROXY", std::nullopt);
  auto http = client();
  auto got = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  ASSERT_FALSE(got.ok());
  // Only the start is compared, because the rest is the connection error, which can contain a
  // timing.
  EXPECT_EQ(
      got.error().text().rfind("cannot reach the server: cannot connect to the proxy 127.0.0.1:" +
                                   std::to_string(port) + ": ",
                               0),
      0u)
      << got.error().text();
}

// The key drops " after N ms" or " after N milliseconds" and keeps everything around it, so
// failures after 0 ms and after 1203 ms compare equal. The unit has to match as a whole word:
// "after 5 msgs" and "after 5 minutes" stay as they are.
TEST(ClientError, FailuresCompareWithoutTheirTimings) {
  struct Case {
    std::string text;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"cannot reach the server: Failed to connect to 127.0.0.1 port 3999 after 0 ms: Connection "
       "refused",
       "cannot reach the server: Failed to connect to 127.0.0.1 port 3999: Connection refused"},
      {"cannot reach the server: Failed to connect to 127.0.0.1 port 3999 after 1203 ms: "
       "Connection "
       "refused",
       "cannot reach the server: Failed to connect to 127.0.0.1 port 3999: Connection refused"},
      {"cannot reach the server: Connection timed out after 10001 milliseconds",
       "cannot reach the server: Connection timed out"},
      {"cannot reach the server: Operation timed out after 45000 milliseconds with 0 bytes "
       "received",
       "cannot reach the server: Operation timed out with 0 bytes received"},
      // Only a timing: other numbers stay.
      {"http_502 (502): 502 Bad Gateway", "http_502 (502): 502 Bad Gateway"},
      {"internal (500): retry after 5 minutes", "internal (500): retry after 5 minutes"},
      {"internal (500): after 5 msgs", "internal (500): after 5 msgs"},
  };
  for (const auto& c : cases) EXPECT_EQ(without_timings(c.text), c.key) << c.text;
}

TEST(ControlClient, AnswersLargerThanTheLimitAreRefused) {
  constexpr std::size_t kLimit = 16u * 1024 * 1024;
  const std::string map = R"({"version":1})";
  FakeHttpServer server;
  HttpClientSettings s = quick();
  // A body of over 16 MiB takes longer to pass, so the limit on time is raised to keep it from
  // ending the request before the limit on size does.
  s.request_timeout = 20000ms;
  auto http = client(s);

  // The map text is 13 bytes, so 16777204 spaces bring the body to 16777217, one byte over. Spaces
  // after a JSON value are allowed, which leaves size as the only reason to refuse it.
  server.script("GET", kNetmap, Answer::json(200, map + std::string(kLimit - map.size() + 1, ' ')));
  auto got = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().text(), "cannot reach the server: the answer is larger than 16 MiB");

  // The boundary itself, with a smaller limit: exactly the limit still reads.
  s.max_body_bytes = 4096;
  // The new limit needs a new client; the first one was built with the default.
  auto small = client(s);
  server.clearScripts();
  // 4083 spaces make a body of exactly 4096 bytes and 4084 make 4097. The longer one is scripted
  // last but expected first, so the pair relies on the newest script being served first, once
  // each.
  server.script("GET", kNetmap, Answer::json(200, map + std::string(4096 - map.size(), ' ')), 1);
  server.script("GET", kNetmap, Answer::json(200, map + std::string(4097 - map.size(), ' ')), 1);
  EXPECT_EQ(fetch_netmap(*small, server.baseUrl(), "tok", std::nullopt).error().text(),
            "cannot reach the server: the answer is larger than 4096 bytes");
  auto fits = fetch_netmap(*small, server.baseUrl(), "tok", std::nullopt);
  EXPECT_TRUE(fits.ok()) << fits.error().text();
}

TEST(ControlClient, OnlyTheNumberOfPeersIsKept) {
  std::string body = R"({"version":1,"peers":[)";
  for (int i = 0; i < 100000; ++i) body += R"({"name":"p","addresses":["100.64.0.1"]},)";
  // The loop leaves a trailing comma, and the null after it makes the array valid JSON. It counts
  // as an entry too, hence 100001, which shows that peers are counted without looking at their
  // content.
  body += "null]}";
  auto got = read_netmap(body);
  ASSERT_TRUE(got.value) << got.error;
  EXPECT_EQ(got.value->peers, 100001u);
}

// Shares one test CA among the suite's tests. Its files sit in a folder named after the process
// id, so test programs running side by side do not overwrite each other's.
class ControlClientTls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("mw-tls-" + std::to_string(::getpid())));
    ca_ = new mwtest::TestCa(mwtest::makeTestCa(*folder_));
  }
  static void TearDownTestSuite() {
    // The folder has to be removed while folder_ still points to its path.
    std::filesystem::remove_all(*folder_);
    delete ca_;
    delete folder_;
  }
  // Each test starts without the variables and leaves them as they were.
  marrowind::testing::ScopedEnv cert_file{"SSL_CERT_FILE", std::nullopt};
  marrowind::testing::ScopedEnv cert_dir{"SSL_CERT_DIR", std::nullopt};
  // Set in SetUpTestSuite and deleted in TearDownTestSuite, so both pointers are valid only while
  // the suite's tests run.
  static std::filesystem::path* folder_;
  static mwtest::TestCa* ca_;
};
std::filesystem::path* ControlClientTls::folder_ = nullptr;
mwtest::TestCa* ControlClientTls::ca_ = nullptr;

// One client makes all three requests while the variables change between them, so they must take
// effect per request and not just when the client is built. The server answers any path with a
// valid map, which leaves the certificate check to decide each outcome.
TEST_F(ControlClientTls, TrustComesFromTheCertificateVariables) {
  mwtest::FakeTlsServer server(
      *ca_, [](const mwtest::RecordedRequest&) { return Answer::json(200, kMap); });
  auto http = client();

  // The system's roots do not hold the test CA.
  auto untrusted = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  ASSERT_FALSE(untrusted.ok());
  EXPECT_EQ(untrusted.error().kind, ClientError::Kind::Network);

  ::setenv("SSL_CERT_FILE", ca_->ca_file.c_str(), 1);
  auto by_file = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  EXPECT_TRUE(by_file.ok()) << by_file.error().text();

  ::unsetenv("SSL_CERT_FILE");
  ::setenv("SSL_CERT_DIR", ca_->ca_dir.c_str(), 1);
  // SSL_CERT_FILE was cleared first, so this success can come only from the folder.
  auto by_dir = fetch_netmap(*http, server.baseUrl(), "tok", std::nullopt);
  EXPECT_TRUE(by_dir.ok()) << by_dir.error().text();
}
