/*
 * Drives the browser sign-in end to end over real loopback sockets, with a recording launcher in
 * place of a browser. A test starts signIn(), waits for the launch, takes the port and state out
 * of the launched URL and then plays the browser's part with hand-written HTTP. The listener runs
 * on the test thread's event loop, so a blocking exchange has to happen on another thread, and
 * waits have to keep the loop turning. Covered are the good callback, failures, timeout,
 * cancelling, early disconnects, floods of idle connections and a listen that cannot get a socket.
 */
#include "core/auth/loopback_google_browser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cerrno>
#include <future>

#include "core/auth/loopback_attempt.h"
#include "core/auth/pkce.h"
#include "core/data/api_exception.h"
#include "qt_test_support.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace {

// Sends raw bytes from another thread while this one runs the event loop;
// returns everything the server wrote before closing, or "<refused>".
std::string exchange(int port, std::string bytes, const char* host = "127.0.0.1") {
  // Captures by copy, so the worker has its own bytes. These socket calls block, and on the test
  // thread they would stop the listener from ever answering.
  auto answer = std::async(std::launch::async, [=] {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host, &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return std::string("<refused>");
    }
    // Without a receive limit, a server that never closes would block the worker forever, and
    // get() below with it. After 5 silent seconds the text read so far is returned.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // With MSG_NOSIGNAL, sending to a connection the server has closed is an error and not a
    // SIGPIPE that kills the test program.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
  });
  // The event loop turns meanwhile: the listener answering is on it.
  EXPECT_TRUE(mwtest::waitFor([&] { return answer.wait_for(0ms) == std::future_status::ready; }));
  return answer.get();
}

// Connects to 127.0.0.1:port; -1 when refused.
int connectTo(int port) {
  // This may run on the test thread: the kernel completes a loopback connection into the listen
  // queue, before the event loop has accepted it.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends a request and goes away without reading the answer: closed, or
// reset when `reset`.
void sendAndLeave(int port, const std::string& bytes, bool reset) {
  const int fd = connectTo(port);
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_GE(fd, 0);
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (reset) {
    // Lingering switched on with a time of zero makes close() send a reset instead of an orderly
    // end.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  close(fd);
}

std::string get(int port, const std::string& target) {
  return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

bool isNotFound(const std::string& answer) {
  // rfind() with position 0 can match only at the start, so this is a prefix test.
  return answer.rfind("HTTP/1.1 404 Not Found\r\n", 0) == 0 &&
         answer.find("Content-Length: 0\r\n") != std::string::npos;
}

// One recorded launch, with the port and state a test needs to call back.
struct Launch {
  QUrl url;
  QUrlQuery query;
  int port = 0;
  std::string state;
};

class LoopbackGoogleBrowserTest : public ::testing::Test {
 protected:
  LoopbackGoogleBrowser make(std::chrono::milliseconds limit = 10s) {
    // The launcher captures the fixture and reads its flags when it is called, so a test can
    // change them after the browser was made.
    return LoopbackGoogleBrowser(
        [this](const QUrl& url) {
          // Recorded before the throw or the answer, so failed launches count too.
          launched.push_back(url);
          if (launcherThrows) throw std::runtime_error("no browser");
          return launcherAnswer;
        },
        limit);
  }

  // n is the total number of launches expected so far, starting at 1, and the n-th is returned. If
  // the wait runs out, at() throws instead of reading past the end.
  Launch waitForLaunch(std::size_t n = 1) {
    EXPECT_TRUE(mwtest::waitFor([&] { return launched.size() >= n; }));
    Launch l;
    l.url = launched.at(n - 1);
    l.query = QUrlQuery(l.url);
    // redirect_uri is itself a URL, percent-encoded inside the query, and must be fully decoded
    // before its port can be parsed.
    l.port =
        QUrl(l.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).port();
    l.state = l.query.queryItemValue(QStringLiteral("state")).toStdString();
    return l;
  }

  // Awaits the task and returns the code of its ApiException, whose message must be empty. Another
  // kind of exception passes through and fails the test.
  std::string failureCode(QCoro::Task<GoogleCode> task) {
    try {
      mwtest::await(std::move(task));
    } catch (const ApiException& e) {
      EXPECT_TRUE(e.message().isEmpty());
      return e.code().toStdString();
    }
    return "<no failure>";
  }

  std::vector<QUrl> launched;
  bool launcherAnswer = true;
  bool launcherThrows = false;
};

TEST_F(LoopbackGoogleBrowserTest, CallbackWithCodeAnswersThePageAndYieldsTheCode) {
  auto browser = make();
  auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test:8080/base")));
  const Launch l = waitForLaunch();

  // The server's own base path is kept in front of the sign-in path.
  EXPECT_EQ(l.url.path(), QStringLiteral("/base/auth/google"));
  QStringList names;
  for (const auto& item : l.query.queryItems()) names << item.first;
  // Comparing whole lists also fixes the order of the parameters and rules out extra ones.
  EXPECT_EQ(names,
            QStringList({"redirect_uri", "code_challenge", "code_challenge_method", "state"}));
  EXPECT_EQ(l.query.queryItemValue(QStringLiteral("code_challenge_method")),
            QStringLiteral("S256"));
  EXPECT_EQ(l.state.size(), 22u);
  const QString redirect = QStringLiteral("http://127.0.0.1:%1/callback").arg(l.port);
  EXPECT_EQ(l.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), redirect);

  // Bound to 127.0.0.1 alone, and nothing but GET /callback with the state counts.
  EXPECT_EQ(exchange(l.port, "GET / HTTP/1.1\r\n\r\n", "127.0.0.2"), "<refused>");
  EXPECT_TRUE(isNotFound(get(l.port, "/favicon.ico")));
  EXPECT_TRUE(isNotFound(get(l.port, "/callback?state=wrong&code=abc")));
  EXPECT_TRUE(isNotFound(get(l.port, "/callback?code=abc")));
  // The state is right here and in the POST below, so only the path and the method can be the
  // reason for the 404.
  EXPECT_TRUE(isNotFound(get(l.port, "/callback/?state=" + l.state + "&code=abc")));
  EXPECT_TRUE(isNotFound(
      exchange(l.port, "POST /callback?state=" + l.state + "&code=abc HTTP/1.1\r\n\r\n")));
  // A head beyond the cap is refused without ending the attempt.
  EXPECT_TRUE(isNotFound(
      exchange(l.port, "GET /callback?state=" + l.state + "&code=" + std::string(9000, 'a'))));

  // Form encoding in the code: "%2F" stands for "/" and "+" for a space, so the task must yield
  // "4/0Ab c". That this request still works shows that none of the refused ones ended the
  // attempt.
  const std::string page = get(l.port, "/callback?state=" + l.state + "&code=4%2F0Ab+c");
  // The 4 keeps the blank line with the head, so the body starts right after it.
  const std::string head = page.substr(0, page.find("\r\n\r\n") + 4);
  const std::string body = page.substr(head.size());
  // An exact match, so a header added, dropped or moved fails here. The length is taken from the
  // body actually received.
  EXPECT_EQ(head,
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: text/html; charset=utf-8\r\n"
            "cache-control: no-store\r\n"
            "Referrer-Policy: no-referrer\r\n"
            "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\n"
            "Content-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
  EXPECT_NE(body.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(body.find("<title>Marrowin</title>"), std::string::npos);
  EXPECT_NE(body.find("<h1>You are signed in</h1><p>Close this tab and go back to Marrowin.</p>"
                      "<p dir=\"rtl\" lang=\"ar\">"),
            std::string::npos);

  const GoogleCode code = mwtest::await(std::move(task));
  EXPECT_EQ(code.code, QStringLiteral("4/0Ab c"));
  EXPECT_EQ(code.redirectUri, redirect);
  // 43 characters is the shortest verifier PKCE allows.
  EXPECT_EQ(code.codeVerifier.size(), 43);
  // The verifier handed back must be the one whose challenge went out in the URL, or the code
  // could not be exchanged.
  EXPECT_EQ(pkceChallenge(code.codeVerifier),
            l.query.queryItemValue(QStringLiteral("code_challenge")));

  // A second tab finds the attempt over.
  const std::string again = get(l.port, "/callback?state=" + l.state + "&code=other");
  // Either outcome will do: the listener may be gone already or may still answer with a 404.
  EXPECT_TRUE(again == "<refused>" || isNotFound(again)) << again;
}

TEST_F(LoopbackGoogleBrowserTest, CallbackFailuresShowTheFailurePageAndNeverEchoTheError) {
  const std::string longCode(65, 'a');
  // Pairs of query tail and expected failure code. An error wins over a code sent with it. An
  // empty, capitalised, 65-letter or marked-up error, an empty code and a callback with neither
  // parameter all become "google_failed".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"&error=access_denied", "access_denied"},
      {"&code=abc&error=temporarily_unavailable", "temporarily_unavailable"},
      {"&code=", "google_failed"},
      {"", "google_failed"},
      {"&error=", "google_failed"},
      {"&error=Access_Denied", "google_failed"},
      {"&error=" + longCode, "google_failed"},
      {"&error=%3Cb%3Ebold%3C%2Fb%3E", "google_failed"},
  };
  // One browser serves all cases, so each round also shows that a new attempt can start after a
  // failed one. The launches add up, hence i + 1.
  auto browser = make();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
    const Launch l = waitForLaunch(i + 1);
    const std::string page = get(l.port, "/callback?state=" + l.state + cases[i].first);
    EXPECT_NE(page.find("<h1>Sign-in did not finish</h1><p>Go back to Marrowin to see why and "
                        "try again.</p>"),
              std::string::npos);
    // "bold" is the text between the encoded tags, so this finds an echo whether or not the markup
    // was escaped.
    EXPECT_EQ(page.find("bold"), std::string::npos);
    EXPECT_EQ(page.find(longCode), std::string::npos);
    EXPECT_EQ(failureCode(std::move(task)), cases[i].second);
  }
}

TEST_F(LoopbackGoogleBrowserTest, OtherEndings) {
  {
    // Nobody calls back, so the 100 ms limit ends the attempt.
    auto browser = make(100ms);
    EXPECT_EQ(failureCode(browser.signIn(QUrl(QStringLiteral("http://srv.test")))),
              "google_timeout");
  }
  {
    auto browser = make();
    auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
    // Counts on signIn() returning before the launcher is called. Had the launch been recorded
    // already, size() + 1 would wait for one launch too many.
    waitForLaunch(launched.size() + 1);
    browser.cancel();
    browser.cancel();  // nothing pending: no effect
    EXPECT_EQ(failureCode(std::move(task)), "google_cancelled");
  }
  {
    auto browser = make();
    auto first = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
    const Launch old = waitForLaunch(launched.size() + 1);
    auto second = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
    // Taken before get(), which turns the event loop and may let the second launch happen.
    // Counting afterwards could wait for a third.
    const std::size_t secondLaunch = launched.size() + 1;
    // Starting the second attempt has closed the first one's listener, so even the right old state
    // gets no connection.
    EXPECT_EQ(get(old.port, "/callback?state=" + old.state + "&code=x"), "<refused>");
    EXPECT_EQ(failureCode(std::move(first)), "google_cancelled");
    const Launch now = waitForLaunch(secondLaunch);
    // Each attempt has a state of its own, so a late callback for the old one cannot match the new
    // one.
    EXPECT_NE(now.state, old.state);
    get(now.port, "/callback?state=" + now.state + "&code=fresh");
    EXPECT_EQ(mwtest::await(std::move(second)).code, QStringLiteral("fresh"));
  }
  {
    auto browser = make();
    // A launcher that returns false and one that throws must look the same to the caller.
    launcherAnswer = false;
    EXPECT_EQ(failureCode(browser.signIn(QUrl(QStringLiteral("http://srv.test")))),
              "google_browser");
    launcherAnswer = true;
    launcherThrows = true;
    EXPECT_EQ(failureCode(browser.signIn(QUrl(QStringLiteral("http://srv.test")))),
              "google_browser");
  }
}

TEST_F(LoopbackGoogleBrowserTest, ABrowserThatLeavesEarlyStillEndsTheAttempt) {
  // The time limit is the only other ending here: a wait for a page that
  // can no longer be written would end in "google_timeout".
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "closed");
    // The limit is shorter than the default 10 s, so a hang shows up soon as "google_timeout".
    auto browser = make(3s);
    auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
    const Launch l = waitForLaunch(launched.size() + 1);
    // Runs on the test thread without turning the loop, so the request and the disconnect are both
    // under way before the listener handles either.
    sendAndLeave(l.port, "GET /callback?state=" + l.state + "&code=early HTTP/1.1\r\n\r\n", reset);
    EXPECT_EQ(mwtest::await(std::move(task)).code, QStringLiteral("early"));
  }
  auto browser = make(3s);
  auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
  const Launch l = waitForLaunch(launched.size() + 1);
  // The same with an error callback: the reason given must survive the reset.
  sendAndLeave(l.port, "GET /callback?state=" + l.state + "&error=access_denied HTTP/1.1\r\n\r\n",
               true);
  EXPECT_EQ(failureCode(std::move(task)), "access_denied");
}

TEST_F(LoopbackGoogleBrowserTest, IdleConnectionsAreCapped) {
  auto browser = make();
  auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
  const Launch l = waitForLaunch();
  // Connections that never send a request: past the cap the oldest are closed.
  const int opened = LoopbackAttempt::kIdleCap + 24;
  std::vector<int> idle;
  // The loop does not turn between these connects, so the listener meets them as a backlog.
  for (int i = 0; i < opened; ++i) idle.push_back(connectTo(l.port));
  // Counts the connections the server has ended. recv() returns 0 after an orderly close, EAGAIN
  // means still open, and another error such as a reset counts as closed. Nothing is ever sent to
  // these sockets, so no data can confuse the count, and it can be polled repeatedly.
  const auto closedByServer = [&] {
    int closed = 0;
    for (int fd : idle) {
      char c;
      const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ++closed;
    }
    return closed;
  };
  // With 24 more than the cap opened, exactly 24 must be closed, no more and no fewer.
  EXPECT_TRUE(
      mwtest::waitForEq([&] { return closedByServer(); }, opened - LoopbackAttempt::kIdleCap));
  // The oldest went first; the newest are still open.
  char c;
  EXPECT_EQ(recv(idle.front(), &c, 1, MSG_DONTWAIT), 0);
  // A negative result is the would-block answer of a connection that is still open.
  EXPECT_LT(recv(idle.back(), &c, 1, MSG_DONTWAIT), 0);

  get(l.port, "/callback?state=" + l.state + "&code=through");
  // A full set of idle connections must not keep the real callback out.
  EXPECT_EQ(mwtest::await(std::move(task)).code, QStringLiteral("through"));
  for (int fd : idle) close(fd);
}

TEST_F(LoopbackGoogleBrowserTest, AFloodOfIdleConnectionsNeverPushesOutTheCallback) {
  // Another local process keeps opening connections that send nothing. The
  // callbacks connect in the middle of the flood, so the listener meets them
  // in one batch with idle connections on either side, before it has read a
  // byte of theirs.
  const auto readToEnd = [](int fd, std::string& out) {
    // Appends what has arrived and returns true once the server has closed the connection. It
    // never blocks, so waitFor() can call it again and again while the loop turns, with the text
    // growing in out.
    char buf[4096];
    for (;;) {
      const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        out.append(buf, static_cast<size_t>(n));
        continue;
      }
      return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
  };
  const auto sendRequest = [](int fd, const std::string& target) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  };
  // Each round has its own browser, state and code, "c0" to "c99", so an answer left over from an
  // earlier round cannot pass.
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    auto browser = make();
    auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
    const Launch l = waitForLaunch(launched.size() + 1);
    std::vector<int> flood;
    // Brings the listener up to its cap, and the event loop then gets a turn to take these in
    // before the callbacks arrive.
    for (int i = 0; i < LoopbackAttempt::kIdleCap; ++i) flood.push_back(connectTo(l.port));
    mwtest::processPending();

    std::string wrongState = l.state;
    // Changes the last character only, to one that surely differs, so the forged state has the
    // right length and fails on its content.
    wrongState.back() = wrongState.back() == 'A' ? 'B' : 'A';
    const int wrong = connectTo(l.port);
    sendRequest(wrong, "/callback?state=" + wrongState + "&code=forged");
    // Connects before the next batch but sends after it. At that moment this connection is silent
    // and older than kIdleCap others, just what a plain oldest-first rule would drop.
    const int right = connectTo(l.port);
    for (int i = 0; i < LoopbackAttempt::kIdleCap; ++i) flood.push_back(connectTo(l.port));
    sendRequest(right, "/callback?state=" + l.state + "&code=c" + std::to_string(round));
    for (int i = 0; i < LoopbackAttempt::kIdleCap; ++i) flood.push_back(connectTo(l.port));

    std::string wrongAnswer, rightAnswer;
    ASSERT_TRUE(mwtest::waitFor([&] { return readToEnd(wrong, wrongAnswer); }));
    // The forged callback must get its 404 as well, and not simply be cut off.
    EXPECT_TRUE(isNotFound(wrongAnswer)) << wrongAnswer;
    ASSERT_TRUE(mwtest::waitFor([&] { return readToEnd(right, rightAnswer); }));
    EXPECT_EQ(rightAnswer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << rightAnswer;
    EXPECT_EQ(mwtest::await(std::move(task)).code,
              QString::fromStdString("c" + std::to_string(round)));
    close(wrong);
    close(right);
    // Closing the flood in each round keeps the descriptors from piling up over 100 rounds.
    for (int fd : flood) close(fd);
  }
}

TEST_F(LoopbackGoogleBrowserTest, AFailedListenIsPassedOnAsItCame) {
  // The sanitizers' type checks need a descriptor the first time they meet a
  // type: meet every type of the path (a whole attempt and the listen error)
  // before none is left.
  EXPECT_EQ(LoopbackListenError(QAbstractSocket::UnknownSocketError, {}).error(),
            QAbstractSocket::UnknownSocketError);
  auto browser = make();
  auto first = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
  const Launch before = waitForLaunch();
  get(before.port, "/callback?state=" + before.state + "&code=before");
  EXPECT_EQ(mwtest::await(std::move(first)).code, QStringLiteral("before"));
  // Emptied so that the later check can tell that the failed attempt launched nothing.
  launched.clear();

  // No descriptor left for the loopback server's socket.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  std::vector<int> held;
  rlimit low = saved;
  // Only the soft limit is lowered, so the saved value can be put back without special rights.
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  // Duplicates descriptor 0 until dup() fails, which uses up the free numbers below the new limit.
  for (int fd; (fd = dup(0)) >= 0;) held.push_back(fd);

  // The listen runs before the sign-in first waits.
  auto failed = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
  // The descriptors are given back before the task is awaited. Its listen has already failed, and
  // the attempt at the end needs sockets again.
  for (int fd : held) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  // Stays empty if nothing or something else is thrown, so the comparison below reports that as an
  // ordinary failure.
  std::optional<QAbstractSocket::SocketError> error;
  try {
    mwtest::await(std::move(failed));
  } catch (const LoopbackListenError& e) {
    error = e.error();
  } catch (...) {
  }

  // Qt's error for running out of sockets must arrive in its own exception type, not turned into
  // one of the sign-in failure codes.
  EXPECT_EQ(error, QAbstractSocket::SocketResourceError);
  EXPECT_TRUE(launched.empty());
  // The next attempt starts as usual.
  auto task = browser.signIn(QUrl(QStringLiteral("http://srv.test")));
  const Launch l = waitForLaunch();
  get(l.port, "/callback?state=" + l.state + "&code=later");
  // The same browser object is used again, so a failed listen must not leave an attempt pending in
  // it.
  EXPECT_EQ(mwtest::await(std::move(task)).code, QStringLiteral("later"));
}

}  // namespace
