/*
 * Drives FakeHttpServer with real httplib clients over loopback and checks what both sides see:
 * the answers that arrive and the requests the server recorded. The tests cover route matching,
 * scripted answers, deliberately broken deliveries and the count of simultaneous requests. Each
 * test has a server of its own, so journals, scripts and counters start fresh.
 */
#include "fake_control_server/fake_http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

using namespace mwtest;
using namespace std::chrono_literals;

namespace {

httplib::Client clientFor(const FakeHttpServer& s) {
  httplib::Client c("127.0.0.1", s.port());
  c.set_read_timeout(20, 0);  // a limit for a hung server, not a speed target
  return c;
}

}  // namespace

TEST(FakeHttpServer, RoutesMatchRawSegmentsAndJournalRawRequests) {
  FakeHttpServer server;
  server.route("POST", "/api/v1/devices/{id}/rename", [](const Call& call) {
    return Answer::json(201, "{\"id\":\"" + call.param(0) + "\"}");
  });
  auto c = clientFor(server);
  httplib::Headers h{{"X-Probe", "1"}};
  // The encoded slash must not split the segment: a%2Fb%20c matches {id} as one piece and reaches
  // the handler decoded as "a/b c". The body gets an explicit length of 4 because it begins with a
  // NUL byte, which would otherwise end the string at once.
  auto res = c.Post("/api/v1/devices/a%2Fb%20c/rename?x=1&y=a%2Cb", h, std::string("\x00\xff{}", 4),
                    "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 201);
  EXPECT_EQ(res->body, "{\"id\":\"a/b c\"}");

  auto miss = c.Get("/api/v1/devices/x");
  ASSERT_TRUE(miss);
  EXPECT_EQ(miss->status, 404);

  const auto j = server.journal();
  // The unmatched GET is journalled too, although it was answered 404.
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0].method, "POST");
  EXPECT_EQ(j[0].target, "/api/v1/devices/a%2Fb%20c/rename?x=1&y=a%2Cb");
  EXPECT_EQ(j[0].rawPath, "/api/v1/devices/a%2Fb%20c/rename");
  EXPECT_TRUE(j[0].hasQuery);
  EXPECT_EQ(parseQuery(j[0].query),
            (std::vector<std::pair<std::string, std::string>>{{"x", "1"}, {"y", "a,b"}}));
  EXPECT_EQ(j[0].body, std::string("\x00\xff{}", 4));
  EXPECT_EQ(j[0].header("x-probe"), "1");
  EXPECT_FALSE(j[0].hasHeader("REMOTE_ADDR"));
  EXPECT_FALSE(j[1].hasQuery);
}

TEST(FakeHttpServer, ScriptsWinOverRoutesForTheirCount) {
  FakeHttpServer server;
  server.route("GET", "/x", [](const Call&) { return Answer::json(200, "route"); });
  // With a count of 2, the first two GETs get the 500 and the third falls through to the route.
  server.script("GET", "/x", Answer::error(500, "boom"), 2);
  auto c = clientFor(server);
  EXPECT_EQ(c.Get("/x")->status, 500);
  EXPECT_EQ(c.Get("/x")->body, "{\"error\":{\"code\":\"boom\"}}");
  EXPECT_EQ(c.Get("/x")->body, "route");
  // The "*" method lets the script answer a POST, for which no route exists.
  server.script("*", "/x", Answer::empty(204));
  EXPECT_EQ(c.Post("/x", "", "text/plain")->status, 204);
  server.clearScripts();
  EXPECT_EQ(c.Get("/x")->body, "route");
}

TEST(FakeHttpServer, BrokenDeliveriesFailTheClient) {
  FakeHttpServer server;
  Answer stall = Answer::json(200, "{\"devices\":[]}").with(Delivery::StallBody);
  // Held far past the test: only stop() can end it.
  stall.stallFor = std::chrono::hours(1);
  server.script("GET", "/close", Answer::closed());
  server.script("GET", "/cut", Answer::json(200, "{\"devices\":[]}").with(Delivery::CutBody));
  server.script("GET", "/stall", stall);
  server.script("GET", "/hang", Answer::hang());
  for (const char* path : {"/close", "/cut", "/stall", "/hang"}) {
    httplib::Client c("127.0.0.1", server.port());
    // 0 s plus 300,000 microseconds: the stalled and hanging requests fail on the client's side
    // after 0.3 s while the server still holds them.
    c.set_read_timeout(0, 300'000);
    auto res = c.Get(path);
    EXPECT_FALSE(res) << path;
  }
  // Held requests end with stop() rather than at the end of their delay.
  auto stopped = std::async(std::launch::async, [&] { server.stop(); });
  ASSERT_EQ(stopped.wait_for(60s), std::future_status::ready);
}

TEST(FakeHttpServer, CountsRequestsInFlightTogether) {
  FakeHttpServer server;
  constexpr int kN = 16;
  server.route("GET", "/gate", [&](const Call&) {
    // No handler answers before all 16 requests have arrived, which makes the peak exactly kN
    // rather than a matter of timing.
    server.waitForRequests(kN, 20s);
    return Answer::json(200, "{}");
  });
  std::vector<std::future<int>> results;
  for (int i = 0; i < kN; ++i)
    results.push_back(std::async(std::launch::async, [&] {
      auto c = clientFor(server);
      auto r = c.Get("/gate");
      // A failed request becomes -1, so it shows up as a wrong status instead of a null
      // dereference.
      return r ? r->status : -1;
    }));
  for (auto& r : results) EXPECT_EQ(r.get(), 200);
  EXPECT_EQ(server.maxInFlight(), kN);
  EXPECT_EQ(server.inFlight(), 0);
}
