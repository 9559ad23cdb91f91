#pragma once

// An in-process HTTP server on 127.0.0.1 for tests: routes registered by
// pattern, answers that can be scripted per route (status, body, delay, a
// stalled or cut body, an abrupt close), a journal of the raw requests and
// a counter of requests in flight. Qt-free, so daemon tests can use it too.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mwtest {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as it arrived.
struct RecordedRequest {
  std::string method;
  std::string target;   // the request-target exactly as sent, query included
  std::string rawPath;  // target up to '?', still percent-encoded
  std::string query;    // target after '?', empty when there is none
  bool hasQuery = false;
  std::string version;  // "HTTP/1.1"
  HeaderList headers;   // names as sent
  std::string body;     // raw body bytes

  // First value of a header, compared without case; nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
  bool hasHeader(std::string_view name) const { return header(name).has_value(); }
};

// How an answer is written to the socket.
enum class Delivery {
  Full,       // status, headers and the whole body
  StallBody,  // headers and the first half of the body, then nothing until `stallFor` ends
  CutBody,    // headers and the first half of the body, then the connection is closed
  Close,      // the connection is closed without a byte of answer
  Stream,     // `streamBytes` blank bytes with their Content-Length, or with none an endless
              // body of blanks with no length; counted in FakeHttpServer::streamedBytes()
};

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";  // empty: no Content-Type header
  HeaderList headers;
  std::chrono::milliseconds delay{0};  // before anything is written
  Delivery delivery = Delivery::Full;
  std::chrono::milliseconds stallFor{std::chrono::minutes(10)};
  std::optional<std::size_t> streamBytes;

  static Answer json(int status, std::string body);
  static Answer text(int status, std::string body, std::string contentType = "text/plain");
  static Answer empty(int status);
  // {"error":{"code":..,"message":..}}; an empty code or message leaves that key out.
  static Answer error(int status, std::string_view code, std::string_view message = {});
  // Accepts the request and never answers (until the server stops).
  static Answer hang();
  static Answer closed();
  // A 200 whose body is `bytes` blanks, or never ends when there is no count.
  static Answer stream(std::optional<std::size_t> bytes);

  Answer& after(std::chrono::milliseconds d) {
    delay = d;
    return *this;
  }
  Answer& with(Delivery d) {
    delivery = d;
    return *this;
  }
};

// What a route handler sees: the request and the percent-decoded text of
// each "{...}" segment of the pattern, in order.
struct Call {
  const RecordedRequest& request;
  std::vector<std::string> params;
  const std::string& param(std::size_t i) const { return params.at(i); }
};

class FakeHttpServer {
 public:
  using Handler = std::function<Answer(const Call&)>;

  // Binds 127.0.0.1 on a port the system picks and serves on its own thread.
  FakeHttpServer();
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  int port() const;
  std::string baseUrl() const;  // "http://127.0.0.1:<port>"

  // Patterns are raw paths whose segments are literal or "{name}" (one
  // non-empty segment). "*" as method matches any method. A later route
  // with the same method and pattern replaces the earlier one.
  void route(std::string method, std::string pattern, Handler handler);

  // Scripted answers take precedence over routes. `times` < 0: until
  // cleared; otherwise used that many times. The newest script wins.
  void script(std::string method, std::string pattern, Answer answer, int times = -1);
  void clearScripts();

  // Called after each answer is chosen, with the request and its status, on
  // the thread that serves it. Set it before the first request.
  using AnswerObserver = std::function<void(const RecordedRequest&, int status)>;
  void observeAnswers(AnswerObserver observer);
  // A long-running server turns the journal off so it does not grow.
  void setJournalling(bool on);

  std::vector<RecordedRequest> journal() const;
  std::vector<RecordedRequest> journal(std::string_view method, std::string_view rawPath) const;
  std::optional<RecordedRequest> last() const;
  std::size_t requestCount() const;
  void clearJournal();

  // Bytes of streamed bodies the sockets have taken so far.
  std::size_t streamedBytes() const;

  int inFlight() const;
  int maxInFlight() const;
  void resetMaxInFlight();

  // Blocks until `pred` holds (checked at each arrival, completion and
  // notify()), the time runs out or the server stops. Route handlers use it
  // to hold a request, e.g. a long poll. `pred` runs under the server's
  // lock: it must not call back into the server.
  bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout);
  // Wakes every waitUntil after a change of state that a predicate reads.
  void notify();
  // Waits until at least `n` requests have been journalled.
  bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout);

  // Ends every held request and stops serving; the destructor calls it.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Percent-decodes one path segment ("+" stays "+").
std::string decodeSegment(std::string_view s);
// Splits "a=1&b=2" into decoded pairs ("+" is a blank, as in a form).
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q);

}  // namespace mwtest
