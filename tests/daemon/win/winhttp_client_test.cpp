// The WinHTTP client against a loopback server in the test itself.

#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h before windows.h.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"

namespace marrowind {
namespace {

using namespace std::chrono_literals;

// One request per connection; the answer function gets the raw request
// and the socket, and may write slowly.
class LoopbackServer {
 public:
  using Answer = std::function<void(const std::string& request, SOCKET client)>;

  // Port 0 lets the system pick a free one, which getsockname then reads back, so servers never
  // compete for a fixed port. The thread starts last, in the body, when the socket listens and the
  // members declared after thread_ are ready too.
  explicit LoopbackServer(Answer answer) : answer_(std::move(answer)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int size = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(addr.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  // Closing the listener is what wakes a blocked accept, so it must come before the join. An
  // answer still being written is waited for, which makes a slow answer function delay the end of
  // its test.
  ~LoopbackServer() {
    stopping_ = true;
    closesocket(listener_);
    thread_.join();
    WSACleanup();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // Returns a copy made under the lock, so the caller can index it while the server thread goes on
  // recording.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }

  // The result of send is dropped; an answer function that must notice a client leaving calls send
  // itself.
  static void write(SOCKET s, const std::string& bytes) {
    send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  static Answer fixed(std::string response) {
    return [response](const std::string&, SOCKET s) { write(s, response); };
  }

 private:
  // Connections are handled one after another on this single thread, so a second request waits
  // until the first has been answered.
  void serve() {
    while (!stopping_) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      std::string request = read_request(client);
      {
        // Recorded before the answer goes out: a test that has received its answer is sure to find
        // the request in requests().
        std::lock_guard<std::mutex> hold(lock_);
        requests_.push_back(request);
      }
      answer_(request, client);
      // Ends the sending side first, so the client sees an orderly end after the last byte.
      shutdown(client, SD_SEND);
      closesocket(client);
    }
  }
  // Reads until the headers and the announced body are complete. The target size is unknown until
  // the blank line arrives, then fixed: headers ending at offset 100 with a Content-Length of 30
  // give 100 + 4 + 30 = 134 bytes. If the client closes early, what came so far is returned.
  static std::string read_request(SOCKET s) {
    std::string data;
    char buffer[4096];
    std::size_t want = std::string::npos;
    while (data.size() < want) {
      const int n = recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      data.append(buffer, n);
      const auto head = data.find("\r\n\r\n");
      if (head != std::string::npos && want == std::string::npos) {
        std::size_t length = 0;
        const auto at = data.find("Content-Length: ");
        // The name with its colon and space is 16 characters long. A match beyond the headers is
        // body text and does not count; without a length the request ends at the blank line.
        if (at != std::string::npos && at < head) length = std::stoul(data.substr(at + 16));
        want = head + 4 + length;
      }
    }
    return data;
  }

  Answer answer_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  // Set by the destructor's thread and read by the serving one, hence atomic.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex lock_;
  // Guarded by lock_, as the serving thread appends while the test reads.
  std::vector<std::string> requests_;
};

// The length is computed from the body, and "Connection: close" matches the server, which closes
// each connection after one answer.
std::string ok_answer(const std::string& body, int status = 200, const char* reason = "OK") {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Creation gives either a client or an error. After a failed expectation std::get throws, which
// ends the test instead of letting it go on with no client.
std::unique_ptr<HttpClient> client(HttpClientSettings settings = {}) {
  auto made = make_platform_http_client(settings);
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<HttpClient>>(made));
  return std::move(std::get<std::unique_ptr<HttpClient>>(made));
}

// Turns an unexpected answer into "status 200" or the like, so one comparison with an expected
// failure text covers both outcomes and prints what really came.
std::string failure_of(const HttpResult& result) {
  if (auto* f = std::get_if<HttpFailure>(&result)) return f->text;
  return "status " + std::to_string(std::get<HttpResponse>(result).status);
}

// Sets (or, with nullptr, clears) a variable and restores it afterwards.
class EnvVar {
 public:
  // 32768 characters hold the longest value Windows allows together with its terminator. The
  // returned size leaves the terminator out, and zero is kept as "no earlier value".
  EnvVar(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t buffer[32768];
    const DWORD size = GetEnvironmentVariableW(name, buffer, 32768);
    if (size != 0 && size < 32768) old_ = std::wstring(buffer, size);
    SetEnvironmentVariableW(name, value);
  }
  ~EnvVar() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

// An empty variable counts as unset.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Widens byte by byte, which is right for ASCII only.
std::wstring wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

TEST(WinHttpClient, SendsTheRequestAsGivenAndReadsAnyStatus) {
  LoopbackServer server([](const std::string& request, SOCKET s) {
    if (request.rfind("POST", 0) == 0)
      LoopbackServer::write(
          s, ok_answer(R"({"error":{"code":"conflict","message":"m"}})", 409, "Conflict"));
    else
      LoopbackServer::write(s, ok_answer(R"({"version":1})"));
  });
  auto http = client();

  auto got = http->send({"GET",
                         server.url("/api/v1/machine/netmap?since=-5&timeout=25"),
                         {{"Authorization", "Bearer tok"}},
                         ""});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(got)) << failure_of(got);
  EXPECT_EQ(std::get<HttpResponse>(got).status, 200);
  EXPECT_EQ(std::get<HttpResponse>(got).body, R"({"version":1})");

  const std::string body = R"({"name":"desktop-1","auth_key":"k"})";
  auto posted = http->send({"POST",
                            server.url("/api/v1/machine/register"),
                            {{"Content-Type", "application/json"}},
                            body});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(posted)) << failure_of(posted);
  EXPECT_EQ(std::get<HttpResponse>(posted).status, 409);
  EXPECT_EQ(std::get<HttpResponse>(posted).body, R"({"error":{"code":"conflict","message":"m"}})");

  const auto seen = server.requests();
  // Stops the test here if a request is missing, as both entries are indexed below.
  ASSERT_EQ(seen.size(), 2u);
  // The query has to arrive exactly as given, including the negative number.
  EXPECT_EQ(seen[0].substr(0, seen[0].find("\r\n")),
            "GET /api/v1/machine/netmap?since=-5&timeout=25 HTTP/1.1");
  EXPECT_NE(seen[0].find("\r\nUser-Agent: marrowind/0.1.0\r\n"), std::string::npos) << seen[0];
  EXPECT_NE(seen[0].find("\r\nAuthorization: Bearer tok\r\n"), std::string::npos);
  EXPECT_EQ(seen[1].substr(0, seen[1].find("\r\n")), "POST /api/v1/machine/register HTTP/1.1");
  EXPECT_NE(seen[1].find("\r\nContent-Type: application/json\r\n"), std::string::npos);
  // The body begins four characters after the start of the blank line and must match byte for
  // byte.
  EXPECT_EQ(seen[1].substr(seen[1].find("\r\n\r\n") + 4), body);
}

TEST(WinHttpClient, RedirectsAreNotFollowed) {
  LoopbackServer server(LoopbackServer::fixed(
      "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nConnection: close\r\nContent-Length: "
      "0\r\n\r\n"));
  auto got = client()->send({"GET", server.url("/api/v1/machine/netmap"), {}, ""});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(got)) << failure_of(got);
  EXPECT_EQ(std::get<HttpResponse>(got).status, 302);
  // A single recorded request shows that the Location was reported to the caller but not fetched.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(WinHttpClient, TheRequestLimitBoundsTheWholeExchange) {
  // Headers at once, then a byte every 100 ms: no single wait is long, but
  // the whole answer takes far longer than the limit.
  LoopbackServer server([](const std::string&, SOCKET s) {
    LoopbackServer::write(s, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 100\r\n\r\n");
    for (int i = 0; i < 100; ++i) {
      // A failed send means the client has given up. Returning at once spares the server's
      // destructor the rest of the ten seconds.
      if (send(s, " ", 1, 0) != 1) return;
      std::this_thread::sleep_for(100ms);
    }
  });
  HttpClientSettings settings;
  settings.request_timeout = 800ms;
  const auto began = std::chrono::steady_clock::now();
  auto got = client(settings)->send({"GET", server.url("/slow"), {}, ""});
  const auto took = std::chrono::steady_clock::now() - began;
  // 12002 is WinHTTP's time-out code.
  EXPECT_NE(failure_of(got).find("(os error 12002)"), std::string::npos) << failure_of(got);
  // Well above the 800 ms limit, yet well below the ten seconds the full answer would take.
  EXPECT_LT(took, 5s);
}

TEST(WinHttpClient, AnAnswerThatNeverComesTimesOut) {
  LoopbackServer server([](const std::string&, SOCKET) { std::this_thread::sleep_for(3s); });
  HttpClientSettings settings;
  settings.request_timeout = 500ms;
  const auto began = std::chrono::steady_clock::now();
  auto got = client(settings)->send({"GET", server.url("/held"), {}, ""});
  EXPECT_NE(failure_of(got).find("(os error 12002)"), std::string::npos) << failure_of(got);
  // The server stays silent for 3 s and then closes, so ending within 2.5 s shows that the
  // client's own limit cut the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - began, 2500ms);
}

// The limit is inclusive: a body of exactly 4096 bytes is delivered, and one byte more turns the
// whole answer into a failure instead of a shortened body.
TEST(WinHttpClient, AnswersPastTheLimitAreRefused) {
  const std::string body(4096, 'x');
  LoopbackServer server([&](const std::string& request, SOCKET s) {
    LoopbackServer::write(s,
                          ok_answer(request.find("/big") != std::string::npos ? body + "x" : body));
  });
  HttpClientSettings settings;
  settings.max_body_bytes = 4096;
  auto http = client(settings);
  auto fits = http->send({"GET", server.url("/fits"), {}, ""});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(fits)) << failure_of(fits);
  EXPECT_EQ(std::get<HttpResponse>(fits).body.size(), 4096u);
  EXPECT_EQ(failure_of(http->send({"GET", server.url("/big"), {}, ""})),
            "the answer is larger than 4096 bytes");
}

TEST(WinHttpClient, RequestsThatCannotBeSentFailWithoutReachingTheServer) {
  LoopbackServer server(LoopbackServer::fixed(ok_answer("{}")));
  auto http = client();
  struct Case {
    HttpRequest request;
    const char* want;
  };
  const Case cases[] = {
      {{"GET", "ftp://127.0.0.1/x", {}, ""}, "only http and https addresses are supported"},
      {{"GET", "not a url", {}, ""}, "the server address is not a valid URL"},
      {{"GET", server.url("/x"), {{"Authorization", "Bearer a\r\nX-Injected: 1"}}, ""},
       "a request header holds a line break"},
      {{"DELETE", server.url("/x"), {}, ""}, "only GET and POST requests are sent"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_of(http->send(c.request)), c.want) << c.request.url;
  // The refusals must happen before a connection is used; the line break in particular would
  // otherwise put a second header on the wire.
  EXPECT_TRUE(server.requests().empty());

  // Nobody listens on a port that was just freed.
  int closed_port = 0;
  {
    LoopbackServer gone(LoopbackServer::fixed(""));
    closed_port = gone.port();
  }
  auto refused =
      http->send({"GET", "http://127.0.0.1:" + std::to_string(closed_port) + "/", {}, ""});
  // 12029 is WinHTTP's code for a connection that could not be made.
  EXPECT_NE(failure_of(refused).find("(os error 12029)"), std::string::npos) << failure_of(refused);
}

TEST(WinHttpClient, ProxyComesFromTheEnvironment) {
  LoopbackServer proxy(LoopbackServer::fixed(ok_answer(R"({"via":"proxy"})")));
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(proxy.port());
  EnvVar http_proxy(L"http_proxy", address.c_str());
  auto http = client();

  // Names under .invalid never resolve, so an answer can only have come through the proxy.
  auto got = http->send({"GET", "http://cs.invalid/api/v1/machine/netmap", {}, ""});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(got)) << failure_of(got);
  EXPECT_EQ(std::get<HttpResponse>(got).body, R"({"via":"proxy"})");
  // A plain-HTTP answer names the proxy that gave it.
  EXPECT_EQ(std::get<HttpResponse>(got).proxy, "127.0.0.1:" + std::to_string(proxy.port()));
  ASSERT_EQ(proxy.requests().size(), 1u);
  // requests() returns a temporary, so the string is copied out of it.
  const std::string seen = proxy.requests()[0];
  // The absolute form a proxy needs; the default port may be written out.
  const std::string line = seen.substr(0, seen.find("\r\n"));
  EXPECT_TRUE(line == "GET http://cs.invalid/api/v1/machine/netmap HTTP/1.1" ||
              line == "GET http://cs.invalid:80/api/v1/machine/netmap HTTP/1.1")
      << line;

  {
    // The client made earlier is used again, so this passes only if the variables are looked at
    // for each request. The direct attempt fails on the name, and the proxy's count stays at one.
    EnvVar no_proxy(L"no_proxy", L"cs.invalid");
    auto direct = http->send({"GET", "http://cs.invalid/x", {}, ""});
    EXPECT_TRUE(std::holds_alternative<HttpFailure>(direct));
    EXPECT_EQ(proxy.requests().size(), 1u);
  }
  // Replaces the value set by http_proxy above. The two objects end in reverse order, so the value
  // from before the test is what remains.
  EnvVar socks(L"http_proxy", L"socks5://127.0.0.1:1");
  EXPECT_EQ(failure_of(http->send({"GET", "http://cs.invalid/x", {}, ""})),
            "the proxy scheme socks5 is not supported");
}

TEST(WinHttpClient, AProxyThatIsDownIsNamed) {
  int port = 0;
  {
    LoopbackServer gone(LoopbackServer::fixed(ok_answer("{}")));
    port = gone.port();
  }
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(port);
  EnvVar http_proxy(L"http_proxy", address.c_str());
  auto got = client()->send({"GET", "http://cs.invalid/x", {}, ""});
  ASSERT_TRUE(std::holds_alternative<HttpFailure>(got));
  // A failure carries the proxy as well, as host and port without the scheme.
  EXPECT_EQ(std::get<HttpFailure>(got).proxy, "127.0.0.1:" + std::to_string(port))
      << std::get<HttpFailure>(got).text;
}

// Needs the HTTPS server the Windows job starts (tls_test_server.py) with a
// certificate for localhost from the test CA in MW_TLS_TEST_DIR.
TEST(WinHttpClient, TrustRootsComeFromTheCertificateVariables) {
  const auto port = env("MW_TLS_TEST_PORT");
  const auto dir = env("MW_TLS_TEST_DIR");
  if (!port || !dir) GTEST_SKIP() << "no TLS test server";
  const std::string base = "https://localhost:" + *port;
  // One client serves the four cases, so the trust roots have to follow the variables from one
  // request to the next.
  auto http = client();

  struct Case {
    const char* file;  // under dir, or nullptr
    const char* folder;
    bool trusted;
  };
  const Case cases[] = {
      {"ca.pem", nullptr, true},
      {nullptr, "ca-dir", true},
      {"other-ca.pem", nullptr, false},
      {nullptr, "other-dir", false},
  };
  for (const auto& c : cases) {
    const std::wstring file = c.file ? wide(*dir + "/" + c.file) : std::wstring();
    const std::wstring folder = c.folder ? wide(*dir + "/" + c.folder) : std::wstring();
    // The variable a case does not use is cleared, so exactly one source of roots is in force and
    // a value from outside cannot decide the result.
    EnvVar cert_file(L"SSL_CERT_FILE", c.file ? file.c_str() : nullptr);
    EnvVar cert_dir(L"SSL_CERT_DIR", c.folder ? folder.c_str() : nullptr);
    // The key's ending marks each request in the server's record: "key-sent" where the server is
    // trusted, "key-kept" where the body must not leave the client.
    auto got =
        http->send({"POST",
                    base + "/api/v1/machine/register",
                    {{"Content-Type", "application/json"}},
                    R"({"auth_key":"key-)" + std::string(c.trusted ? "sent" : "kept") + R"("})"});
    if (c.trusted) {
      ASSERT_TRUE(std::holds_alternative<HttpResponse>(got)) << failure_of(got);
      EXPECT_EQ(std::get<HttpResponse>(got).status, 200);
    } else {
      EXPECT_EQ(failure_of(got),
                "the server's certificate is not trusted by SSL_CERT_FILE or SSL_CERT_DIR");
    }
  }

  // A refused server never received the auth key. (Under Wine the abandoned
  // request's head still goes out, with an empty body.)
  const std::wstring file = wide(*dir + "/ca.pem");
  // The loop's variables are already restored, so the right CA is set again to reach the server
  // for its record.
  EnvVar cert_file(L"SSL_CERT_FILE", file.c_str());
  EnvVar cert_dir(L"SSL_CERT_DIR", nullptr);
  auto seen = http->send({"GET", base + "/seen", {}, ""});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(seen)) << failure_of(seen);
  const std::string bodies = std::get<HttpResponse>(seen).body;
  // Finding "key-sent" proves that the record works; without it the absence of "key-kept" would
  // mean nothing.
  EXPECT_NE(bodies.find("key-sent"), std::string::npos) << bodies;
  EXPECT_EQ(bodies.find("key-kept"), std::string::npos) << bodies;
}

}  // namespace
}  // namespace marrowind
