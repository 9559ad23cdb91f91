#include "core/data/api_caller.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QThread>

#include <string>
#include <thread>
#include <vector>

#include "core/data/api_exception.h"
#include "fake_control_server/fake_http_server.h"
#include "qt_test_support.h"
#include "wait_for.h"

using namespace mwtest;
using namespace std::chrono_literals;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A GET's answer, read as an object, kept as it is.
const auto asIs = [](const json& object) { return object; };

class ApiCallerTest : public ::testing::Test {
 protected:
  std::shared_ptr<ApiCaller> make(const std::string& basePath = "",
                                  std::optional<QString> token = QStringLiteral("tok-1"),
                                  HttpTimeouts t = {2s, 2s}) {
    return std::make_shared<ApiCaller>(QUrl(QString::fromStdString(server.baseUrl() + basePath)),
                                       std::move(token), t);
  }

  ApiException failure(QCoro::Task<std::optional<json>> task,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    try {
      mwtest::await(std::move(task), limit);
    } catch (const ApiException& e) {
      return e;
    }
    ADD_FAILURE() << "no ApiException";
    return ApiException(QString(), QString());
  }

  FakeHttpServer server;
};

TEST_F(ApiCallerTest, SendsHeadersAndCompactOrderedBody) {
  server.script("*", "/sub/api/v1/rooms/{id}/join", Answer::json(200, "{\"id\":\"r\"}"));
  auto caller = make("/sub");
  ordered_json body = {{"zeta", 1}, {"alpha", "é"}};
  auto answer = mwtest::await(caller->post("/rooms/r1/join", body));
  EXPECT_EQ(answer, json({{"id", "r"}}));

  const auto req = *server.last();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.target, "/sub/api/v1/rooms/r1/join");
  EXPECT_EQ(req.version, "HTTP/1.1");
  EXPECT_EQ(req.header("Accept"), "application/json");
  EXPECT_EQ(req.header("Authorization"), "Bearer tok-1");
  EXPECT_EQ(req.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(req.body, "{\"zeta\":1,\"alpha\":\"\xc3\xa9\"}");

  // No body: no Content-Type; no token or an unauthenticated call: no Authorization.
  server.script("*", "/sub/api/v1/info", Answer::json(200, "{}"));
  mwtest::await(caller->getAs<json>("/info", {}, asIs, false));
  EXPECT_FALSE(server.last()->hasHeader("Authorization"));
  EXPECT_FALSE(server.last()->hasHeader("Content-Type"));
  EXPECT_TRUE(server.last()->body.empty());
  auto emptyToken = make("/sub", QString());
  mwtest::await(emptyToken->getAs<json>("/info", {}, asIs));
  EXPECT_FALSE(server.last()->hasHeader("Authorization"));
}

TEST_F(ApiCallerTest, BuildsQueriesAndSegments) {
  auto caller = make();
  const auto q = [&](QueryMap query) {
    return caller->uri(QStringLiteral("/shares"), query).toEncoded().toStdString();
  };
  const std::string base = server.baseUrl() + "/api/v1/shares";
  EXPECT_EQ(q({}), base);
  EXPECT_EQ(q({{"view_from", std::nullopt}, {"x", QString()}}), base);
  EXPECT_EQ(
      q({{"direction", QStringLiteral("in coming")}, {"status", QStringLiteral("pending,active")}}),
      base + "?direction=in+coming&status=pending%2Cactive");

  EXPECT_EQ(pathSegment(QStringLiteral("a/b c")), QStringLiteral("a%2Fb%20c"));
  EXPECT_EQ(pathSegment(QStringLiteral("Az09-_.!~*'()")), QStringLiteral("Az09-_.!~*'()"));
  EXPECT_EQ(pathSegment(QStringLiteral("ü?#%")), QStringLiteral("%C3%BC%3F%23%25"));
  for (const char* bad : {"", ".", ".."}) {
    try {
      pathSegment(QString::fromLatin1(bad));
      ADD_FAILURE() << "accepted id '" << bad << "'";
    } catch (const ApiException& e) {
      EXPECT_EQ(e.code(), QStringLiteral("bad_request"));
    }
  }
  EXPECT_EQ(pathSegment(QStringLiteral("...")), QStringLiteral("..."));
}

struct Failure {
  const char* name;
  Answer answer;
  const char* code;
  const char* message;  // nullptr: any text
  std::optional<int> status;
  int times = 1;  // Qt resends an idempotent request once or twice when the connection drops
};

TEST_F(ApiCallerTest, MapsEveryFailure) {
  Answer stall = Answer::json(200, "{\"friends\":[]}").with(Delivery::StallBody);
  const std::vector<Failure> cases = {
      {"code only", Answer::error(500, "boom"), "boom", "HTTP 500", 500},
      {"code and message", Answer::error(409, "name_taken", "Taken."), "name_taken", "Taken.", 409},
      {"html page", Answer::text(404, "<html><body>nope</body></html>", "text/html"), "not_found",
       "HTTP 404", 404},
      {"400", Answer::empty(400), "bad_request", "HTTP 400", 400},
      {"401", Answer::empty(401), "unauthorized", "HTTP 401", 401},
      {"403", Answer::json(403, "[1,2]"), "forbidden", "HTTP 403", 403},
      {"409", Answer::json(409, "{\"error\":\"x\"}"), "conflict", "HTTP 409", 409},
      {"502", Answer::json(502, "{\"error\":{\"code\":7,\"message\":null}}"), "internal",
       "HTTP 502", 502},
      {"redirect",
       [] {
         Answer a = Answer::empty(302);
         a.headers = {{"Location", "http://127.0.0.2:1/elsewhere"}};
         return a;
       }(),
       "internal", "HTTP 302", 302},
      {"not json", Answer::text(200, "ok"), "bad_response", "Invalid JSON from server", 200},
      {"bad utf-8", Answer::json(200, "{\"a\":\"\xff\"}"), "bad_response",
       "Invalid JSON from server", 200},
      {"closed", Answer::closed(), "network", nullptr, std::nullopt, -1},
      {"cut body", Answer::json(200, "{\"friends\":[1,2,3]}").with(Delivery::CutBody), "network",
       nullptr, std::nullopt},
      {"never answers", Answer::hang(), "timeout", "The server did not answer in time.",
       std::nullopt},
      {"stalled body", stall, "timeout", "The server did not answer in time.", std::nullopt},
  };
  // Answers that come at once get a wait long enough for a loaded machine
  // under sanitizers; only the cases that must run out of time get a short one.
  auto caller = make("", QStringLiteral("tok-1"), {10s, 10s});
  auto hasty = make("", QStringLiteral("tok-1"), {300ms, 300ms});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool expectsTimeout = std::string_view(c.code) == "timeout";
    server.clearJournal();
    server.clearScripts();
    server.script("GET", "/api/v1/friends", c.answer, c.times);
    const ApiException e =
        failure((expectsTimeout ? hasty : caller)->call("GET", QStringLiteral("/friends"), true));
    EXPECT_EQ(e.code().toStdString(), c.code);
    if (c.message) {
      EXPECT_EQ(e.message().toStdString(), c.message);
    }
    EXPECT_FALSE(e.message().contains(QStringLiteral("tok-1")));
    EXPECT_EQ(e.status(), c.status);
    // No redirect followed. A hasty caller may give up before its request
    // has even reached the server on a loaded machine.
    if (expectsTimeout) {
      EXPECT_LE(server.requestCount(), 1u);
    } else if (c.times == 1) {
      EXPECT_EQ(server.requestCount(), 1u);
    }
  }
}

TEST_F(ApiCallerTest, RefusesAnAnswerPastTheCapWhileItStreams) {
  // The server counts what its sockets took: what the client read plus what
  // the loopback's socket buffers hold in between. On Windows the client's
  // network thread can also read on past the cap until the abort reaches it
  // (48 MiB on one run under Wine).
#ifdef Q_OS_WIN
  constexpr std::size_t kBufferedBetween = 80u << 20;
#else
  constexpr std::size_t kBufferedBetween = 16u << 20;
#endif
  const std::size_t cap = kMaxAnswerBytes;
  struct Case {
    const char* name;
    std::optional<std::size_t> bytes;
    std::size_t streamedAtMost;
  };
  const std::vector<Case> cases = {
      // Refused on its length, before the body is read.
      {"100 MiB with its length", std::size_t(100) << 20, kBufferedBetween},
      {"endless, with no length", std::nullopt, cap + kBufferedBetween},
  };
  auto caller = make("", QStringLiteral("tok-1"), {60s, 60s});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.script("GET", "/api/v1/devices", Answer::stream(c.bytes), 1);
    const std::size_t before = server.streamedBytes();
    // Up to 80 MiB go through the loopback: allow for a loaded machine.
    const ApiException e = failure(caller->call("GET", QStringLiteral("/devices"), true), 90s);
    EXPECT_EQ(e.code(), QStringLiteral("bad_response"));
    EXPECT_EQ(e.message(), QStringLiteral("The server's answer is too large."));
    // The abort ends the body on the server side too.
    ASSERT_TRUE(mwtest::waitFor([&] { return server.inFlight() == 0; }));
    EXPECT_LE(server.streamedBytes() - before, c.streamedAtMost);
  }
}

TEST_F(ApiCallerTest, RefusedConnectionIsNetworkAndEmptyAnswersReadAsObjects) {
  FakeHttpServer gone;
  const std::string url = gone.baseUrl();
  gone.stop();
  auto caller = std::make_shared<ApiCaller>(QUrl(QString::fromStdString(url)), std::nullopt,
                                            HttpTimeouts{1s, 1s});
  EXPECT_EQ(failure(caller->call("GET", QStringLiteral("/info"), false)).code(),
            QStringLiteral("network"));

  auto live = make();
  server.script("GET", "/api/v1/friends", Answer::empty(204));
  EXPECT_EQ(mwtest::await(live->call("GET", QStringLiteral("/friends"), true)), std::nullopt);
  EXPECT_EQ(mwtest::await(live->getAs<json>(QStringLiteral("/friends"), {}, asIs)), json::object());
  server.script("GET", "/api/v1/friends", Answer::json(200, "[1]"));
  EXPECT_EQ(mwtest::await(live->getAs<json>(QStringLiteral("/friends"), {}, asIs)), json::object());
}

TEST_F(ApiCallerTest, AnUnchangedAnswerIsNotDecodedAgainAndAnyOtherIs) {
  // A small answer is read where it arrives, a large one on the decoding
  // thread: both remember.
  struct Size {
    const char* name;
    std::size_t pad;
  };
  for (const Size& size : {Size{"small", 0}, Size{"large", 64 * 1024}}) {
    SCOPED_TRACE(size.name);
    server.clearScripts();
    const auto body = [&](int n) {
      return "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(size.pad, 'x') + "\"}";
    };
    const auto answerWith = [&](int n) {
      server.script("GET", "/api/v1/list", Answer::json(200, body(n)));
    };
    auto caller = make();
    int reads = 0;
    const auto readN = [&reads](const json& object) {
      ++reads;
      return QStringList{QString::number(object.value("n", 0))};
    };
    const auto get = [&](QueryMap query = {}, bool auth = true) {
      return mwtest::await(
          caller->getAs<QStringList>(QStringLiteral("/list"), std::move(query), readN, auth));
    };
    const auto failsWith = [&](const char* code) {
      try {
        get();
        ADD_FAILURE() << "no failure";
      } catch (const ApiException& e) {
        EXPECT_EQ(e.code().toStdString(), code);
      }
    };

    answerWith(1);
    EXPECT_EQ(get(), QStringList{"1"});
    const quint64 decoded = caller->freshDecodes();
    EXPECT_EQ(get(), QStringList{"1"});
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(caller->freshDecodes(), decoded);

    answerWith(2);
    EXPECT_EQ(get(), QStringList{"2"});
    EXPECT_EQ(reads, 2);
    EXPECT_GT(caller->freshDecodes(), decoded);

    // An error in between: the same answer after it is read anew.
    server.script("GET", "/api/v1/list", Answer::error(500, "boom"), 1);
    failsWith("boom");
    EXPECT_EQ(get(), QStringList{"2"});
    EXPECT_EQ(reads, 3);

    // The same bytes said to be gzip are no longer the same answer.
    Answer mislabelled = Answer::json(200, body(2));
    mislabelled.headers = {{"Content-Encoding", "gzip"}};
    server.script("GET", "/api/v1/list", mislabelled, 1);
    failsWith("bad_response");
    EXPECT_EQ(get(), QStringList{"2"});
    EXPECT_EQ(reads, 4);

    // Another query and an unauthorised call are other requests; each keeps
    // its own result.
    EXPECT_EQ(get({{"view_from", QStringLiteral("d1")}}), QStringList{"2"});
    EXPECT_EQ(get({}, false), QStringList{"2"});
    EXPECT_EQ(reads, 6);
    get();
    get({{"view_from", QStringLiteral("d1")}});
    EXPECT_EQ(reads, 6);

    // Another account: nothing that was read for the last one is handed out.
    caller->setToken(QStringLiteral("tok-2"));
    EXPECT_EQ(get(), QStringList{"2"});
    EXPECT_EQ(reads, 7);
  }
}

TEST_F(ApiCallerTest, OnlyGetsAreRemembered) {
  server.script("*", "/api/v1/list", Answer::json(200, "{\"n\":1}"));
  auto caller = make();
  int reads = 0;
  const auto readN = [&reads](int, std::optional<json>&& v) {
    ++reads;
    return v->value("n", 0);
  };
  for (const char* method : {"POST", "PUT", "POST"}) {
    EXPECT_EQ(mwtest::await(caller->fetch<int>(method, QStringLiteral("/list"), true,
                                               ordered_json::object(), {}, readN)),
              1);
  }
  EXPECT_EQ(reads, 3);
  // A JSON result stays unremembered even for a GET.
  const quint64 decoded = caller->freshDecodes();
  mwtest::await(caller->getAs<json>(QStringLiteral("/list"), {}, asIs));
  mwtest::await(caller->getAs<json>(QStringLiteral("/list"), {}, asIs));
  EXPECT_EQ(caller->freshDecodes(), decoded + 2);
}

TEST_F(ApiCallerTest, UnauthorizedRunsTheCallbackOnceForAuthenticatedCallsOnly) {
  auto caller = make();
  int calls = 0;
  caller->setOnUnauthorized([&] { ++calls; });
  server.script("GET", "/api/v1/me", Answer::empty(401), 1);
  EXPECT_EQ(failure(caller->call("GET", QStringLiteral("/me"), true)).code(),
            QStringLiteral("unauthorized"));
  EXPECT_EQ(calls, 1);
  server.script("GET", "/api/v1/me", Answer::error(403, "unauthorized"), 1);
  failure(caller->call("GET", QStringLiteral("/me"), true));
  EXPECT_EQ(calls, 2);
  server.script("POST", "/api/v1/auth/login", Answer::empty(401), 1);
  EXPECT_EQ(
      failure(caller->call("POST", QStringLiteral("/auth/login"), false, ordered_json::object()))
          .status(),
      401);
  server.script("GET", "/api/v1/me", Answer::error(404, "gone"), 1);
  failure(caller->call("GET", QStringLiteral("/me"), true));
  EXPECT_EQ(calls, 2);
}

TEST_F(ApiCallerTest, DecodesLargeAnswersOffTheCallingThreadAndKeepsTheOrderOfArrival) {
  // The first answer is large and takes long to read; a small second and a
  // broken third arrive while it is read and must still come back after it.
  // Each request goes out once the one before has arrived, so the order of
  // arrival is fixed however loaded the machine is.
  const std::string large = "{\"n\":1,\"pad\":\"" + std::string(64 * 1024, 'x') + "\"}";
  server.script("GET", "/api/v1/slow", Answer::json(200, large));
  server.script("GET", "/api/v1/quick", Answer::json(200, "{\"n\":2}"));
  // The server reports an answer just before writing it: the broken one
  // waits a little so that the quick one is surely written first.
  server.script("GET", "/api/v1/broken", Answer::closed().after(100ms));
  server.script("GET", "/api/v1/alone", Answer::json(200, "{\"n\":4}"));
  std::atomic<bool> quickAnswered{false};
  server.observeAnswers([&](const mwtest::RecordedRequest& request, int) {
    if (request.rawPath == "/api/v1/quick") quickAnswered = true;
  });
  auto caller = make();
  const QThread* calling = QThread::currentThread();
  std::vector<std::string> order;
  std::vector<const QThread*> readers;
  std::atomic<int> reading{0};
  int done = 0;
  auto fetchOne = [&](QString path, std::chrono::milliseconds readFor) -> QCoro::Task<> {
    try {
      auto task = caller->getAs<int>(path, {}, [&, readFor](const json& object) {
        readers.push_back(QThread::currentThread());
        ++reading;
        std::this_thread::sleep_for(readFor);
        return object.value("n", 0);
      });
      const int n = co_await task;
      order.push_back(std::to_string(n));
    } catch (const ApiException& e) {
      order.push_back(e.code().toStdString());
    }
    ++done;
  };
  auto slow = fetchOne(QStringLiteral("/slow"), 300ms);
  EXPECT_TRUE(mwtest::waitFor([&] { return reading > 0; }));
  auto quick = fetchOne(QStringLiteral("/quick"), 0ms);
  EXPECT_TRUE(mwtest::waitFor([&] { return quickAnswered.load(); }));
  auto broken = fetchOne(QStringLiteral("/broken"), 0ms);
  EXPECT_TRUE(mwtest::waitForEq([&] { return done; }, 3));
  server.observeAnswers({});
  // With nothing ahead of it, a small answer is read where it arrives.
  auto alone = fetchOne(QStringLiteral("/alone"), 0ms);
  EXPECT_TRUE(mwtest::waitForEq([&] { return done; }, 4));
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "network", "4"}));
  ASSERT_EQ(readers.size(), 3u);
  EXPECT_NE(readers[0], calling);
  EXPECT_NE(readers[1], calling);
  EXPECT_EQ(readers[2], calling);
}

}  // namespace
