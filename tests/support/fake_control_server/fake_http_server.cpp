/*
 * Runs an httplib server on a loopback port and passes each request through Impl::handle, which
 * journals it, picks an answer, waits out the delay, tells the observer and writes the answer as
 * its delivery says. The newest matching script wins, then the newest matching route, else the
 * answer is a 404. Test threads and serving threads share the state in Impl under one mutex, and
 * one condition variable wakes every waiter. Handlers and observers run with the mutex released,
 * so they may read the journal or wait.
 */
#include "fake_http_server.h"

#include <httplib.h>
#ifndef _WIN32
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "listening_thread.h"

namespace mwtest {
namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The pieces are views into the argument, which must outlive them. "/a/b" gives "", "a" and "b";
// "/a/" ends in an empty piece and so does not match the pattern "/a".
std::vector<std::string_view> splitPath(std::string_view p) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const auto slash = p.find('/', start);
    out.push_back(p.substr(start, slash == std::string_view::npos ? p.npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

// The path is split before it is decoded, so "/devices/a%2Fb" matches "/devices/{id}" with the
// single value "a/b". Literal segments are compared still encoded. A match without placeholders is
// an empty list, not nullopt.
std::optional<std::vector<std::string>> matchPattern(std::string_view pattern,
                                                     std::string_view rawPath) {
  const auto ps = splitPath(pattern);
  const auto rs = splitPath(rawPath);
  if (ps.size() != rs.size()) return std::nullopt;
  std::vector<std::string> params;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].size() >= 2 && ps[i].front() == '{' && ps[i].back() == '}') {
      if (rs[i].empty()) return std::nullopt;
      params.push_back(decodeSegment(rs[i]));
    } else if (ps[i] != rs[i]) {
      return std::nullopt;
    }
  }
  return params;
}

bool methodMatches(const std::string& want, const std::string& got) {
  return want == "*" || want == got;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' without two hex digits after it is copied as it stands: "%41" becomes "A", while "%4" and
// "%zz" come out unchanged.
std::string percentDecode(std::string_view s, bool plusIsBlank) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hexValue(s[i + 1]);
      const int lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(plusIsBlank && s[i] == '+' ? ' ' : s[i]);
  }
  return out;
}

// Shuts down the accepted socket of one connection, found by its two ports,
// so the peer sees the connection end without any answer.
#ifdef _WIN32
// Socket handles are kernel handles, multiples of four.
void shutDownConnection(int localPort, int remotePort) {
  // Every connection of this server has the same local port, so the peer's port picks the right
  // one. The listening socket drops out at getpeername, and a client socket in this process has
  // the two ports the other way round.
  for (SOCKET fd = 4; fd < 65536; fd += 4) {
    sockaddr_in local{};
    sockaddr_in peer{};
    int len = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) continue;
    if (local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) continue;
    len = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    if (ntohs(peer.sin_port) != remotePort) continue;
    // Linger on with a time of zero makes the later close reset the connection instead of ending
    // it normally.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
    shutdown(fd, SD_BOTH);
    return;
  }
}
#else
void shutDownConnection(int localPort, int remotePort) {
  rlimit lim{};
  // A limit that is unreadable, unlimited or at least 65536 falls back to 4096, which keeps the
  // scan short.
  const int maxFd = getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < 65536
                        ? static_cast<int>(lim.rlim_cur)
                        : 4096;
  for (int fd = 0; fd < maxFd; ++fd) {
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t len = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) continue;
    if (local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) continue;
    len = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    if (ntohs(peer.sin_port) != remotePort) continue;
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    // Only shut down, not closed: httplib still holds the descriptor, and its number could
    // otherwise be reused meanwhile.
    shutdown(fd, SHUT_RDWR);
    return;
  }
}
#endif

// Exposes the listening socket so its accept queue can be deepened: the
// library listens with a backlog of 5, and a burst of connections beyond
// that would wait for the client's SYN retry.
class ListeningServer : public httplib::Server {
 public:
  // The "::" picks the socket call over Server's own listen. A second call on a listening socket
  // replaces its queue length, so this must come after the bind.
  void deepenBacklog() { ::listen(svr_sock_, 256); }
};

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (equalsNoCase(k, name)) return v;
  return std::nullopt;
}

std::string decodeSegment(std::string_view s) {
  return percentDecode(s, false);
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value. "a=1&&b" gives ("a",
// "1") and ("b", ""): empty items are dropped, repeated keys are kept.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view q) {
  std::vector<std::pair<std::string, std::string>> out;
  if (q.empty()) return out;
  std::size_t start = 0;
  while (start <= q.size()) {
    auto amp = q.find('&', start);
    if (amp == std::string_view::npos) amp = q.size();
    const auto item = q.substr(start, amp - start);
    if (!item.empty()) {
      const auto eq = item.find('=');
      out.emplace_back(
          percentDecode(item.substr(0, eq), true),
          eq == std::string_view::npos ? std::string() : percentDecode(item.substr(eq + 1), true));
    }
    start = amp + 1;
  }
  return out;
}

Answer Answer::json(int status, std::string body) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

Answer Answer::text(int status, std::string body, std::string contentType) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  a.contentType = std::move(contentType);
  return a;
}

Answer Answer::empty(int status) {
  Answer a;
  a.status = status;
  a.contentType.clear();
  return a;
}

Answer Answer::error(int status, std::string_view code, std::string_view message) {
  std::string inner;
  auto quoted = [](std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') out.push_back('\\');
      out.push_back(c);
    }
    return out + "\"";
  };
  if (!code.empty()) inner += "\"code\":" + quoted(code);
  if (!message.empty())
    inner += std::string(inner.empty() ? "" : ",") + "\"message\":" + quoted(message);
  return json(status, "{\"error\":{" + inner + "}}");
}

// The hour is spent in Impl::pause, which stop() cuts short, so a hung request does not hold up
// the shutdown.
Answer Answer::hang() {
  Answer a;
  a.delay = std::chrono::hours(1);
  return a;
}

Answer Answer::closed() {
  Answer a;
  a.delivery = Delivery::Close;
  return a;
}

Answer Answer::stream(std::optional<std::size_t> bytes) {
  Answer a;
  a.delivery = Delivery::Stream;
  a.streamBytes = bytes;
  return a;
}

struct FakeHttpServer::Impl {
  struct Route {
    std::string method;
    std::string pattern;
    Handler handler;
  };
  struct Script {
    std::string method;
    std::string pattern;
    Answer answer;
    int times;
  };

  // Counts one request as in flight for as long as any copy of it lives
  // (a stalled body keeps it alive past the handler).
  struct Flight {
    // Journals the request and counts it in one step, so a waiter that sees
    // the journal grow also sees the request in flight.
    Flight(Impl* impl, const RecordedRequest& rec) : impl(impl) {
      std::lock_guard lock(impl->mutex);
      if (impl->journalling) impl->journal.push_back(rec);
      ++impl->inFlight;
      impl->maxInFlight = std::max(impl->maxInFlight, impl->inFlight);
      impl->cv.notify_all();
    }
    // Takes the mutex, which is not recursive, so the last copy must not be dropped by code that
    // already holds it.
    ~Flight() {
      std::lock_guard lock(impl->mutex);
      --impl->inFlight;
      impl->cv.notify_all();
    }
    Impl* impl;
  };

  ListeningServer server;
  std::thread thread;
  int port = 0;

  // Guards the fields from stopping to maxInFlight. The two atomics after them are used by body
  // writers, which do not take the lock.
  mutable std::mutex mutex;
  std::condition_variable cv;
  bool stopping = false;
  std::vector<Route> routes;
  std::vector<Script> scripts;
  std::vector<RecordedRequest> journal;
  bool journalling = true;
  AnswerObserver observer;
  int inFlight = 0;
  int maxInFlight = 0;
  std::atomic<std::size_t> streamed{0};
  std::atomic<bool> ending{false};

  // Writes up to `count` blanks in one piece; false once the peer is gone.
  bool writeBlanks(httplib::DataSink& sink, std::size_t count) {
    // One call writes at most 64 KiB and httplib calls again for the rest: a stream of 100000
    // bytes goes out as 65536 and then 34464.
    static const std::string blanks(64 * 1024, ' ');
    count = std::min(count, blanks.size());
    if (ending || !sink.write(blanks.data(), count)) return false;
    streamed += count;
    return true;
  }

  // The deadline is fixed once, so wake-ups that leave the predicate false do not lengthen the
  // wait. The predicate is tested before stopping and again after the timeout, so a condition met
  // at the last moment still counts.
  bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
      if (stopping) return false;
      if (cv.wait_until(lock, deadline) == std::cv_status::timeout) return pred();
    }
    return true;
  }

  void pause(std::chrono::milliseconds d) {
    if (d.count() > 0) waitUntil([] { return false; }, d);
  }

  static RecordedRequest record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.target = req.target;
    const auto q = r.target.find('?');
    r.rawPath = r.target.substr(0, q);
    r.hasQuery = q != std::string::npos;
    if (r.hasQuery) r.query = r.target.substr(q + 1);
    r.version = req.version;
    for (const auto& [k, v] : req.headers) {
      // httplib adds these names to the headers itself; they did not come over the wire.
      if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT")
        continue;
      r.headers.emplace_back(k, v);
    }
    r.body = req.body;
    return r;
  }

  // Searches under the mutex, then releases it and runs a copy of the handler. A handler may block
  // in waitUntil or read the journal, which take the same mutex, and the copy survives a route()
  // call that replaces the entry.
  Answer resolve(const RecordedRequest& rec) {
    Handler handler;
    std::vector<std::string> params;
    {
      std::lock_guard lock(mutex);
      for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) {
        if (!methodMatches(it->method, rec.method)) continue;
        if (!matchPattern(it->pattern, rec.rawPath)) continue;
        Answer a = it->answer;
        // std::next(it).base() is the forward iterator to the current element, which erase needs.
        // With times at 2, the first use leaves 1 and the second erases the script; negative
        // counts are not lowered.
        if (it->times > 0 && --it->times == 0) scripts.erase(std::next(it).base());
        return a;
      }
      for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        if (!methodMatches(it->method, rec.method)) continue;
        if (auto m = matchPattern(it->pattern, rec.rawPath)) {
          handler = it->handler;
          params = std::move(*m);
          break;
        }
      }
    }
    if (!handler) return Answer::error(404, "not_found", "no such route");
    try {
      return handler(Call{rec, std::move(params)});
    } catch (const std::exception& e) {
      return Answer::error(500, "internal", e.what());
    }
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest rec = record(req);
    // The body writers below keep copies of this, because httplib runs them after this function
    // has returned and the request must count as in flight until its body ends.
    auto flight = std::make_shared<Flight>(this, rec);
    Answer a = resolve(rec);
    pause(a.delay);
    AnswerObserver observe;
    {
      std::lock_guard lock(mutex);
      observe = observer;
    }
    // A closed connection sends no status, so the observer gets 0.
    if (observe) observe(rec, a.delivery == Delivery::Close ? 0 : a.status);

    res.status = a.status;
    for (const auto& [k, v] : a.headers) res.set_header(k, v);
    switch (a.delivery) {
      case Delivery::Full:
        if (a.contentType.empty())
          res.body = a.body;
        else
          res.set_content(a.body, a.contentType);
        break;
      case Delivery::Close:
        // httplib still tries to send a response once this returns, but the socket is already shut
        // down.
        shutDownConnection(req.local_port, req.remote_port);
        break;
      case Delivery::Stream:
        if (a.streamBytes)
          res.set_content_provider(
              *a.streamBytes, a.contentType,
              [this, flight](std::size_t, std::size_t left, httplib::DataSink& sink) {
                return writeBlanks(sink, left);
              });
        else
          res.set_content_provider(a.contentType,
                                   [this, flight](std::size_t, httplib::DataSink& sink) {
                                     // writeBlanks cuts npos down to one block. Nothing marks the
                                     // body as done, so it runs until a write fails or stop() sets
                                     // ending.
                                     return writeBlanks(sink, std::string::npos);
                                   });
        break;
      case Delivery::StallBody:
      case Delivery::CutBody: {
        const bool stall = a.delivery == Delivery::StallBody;
        auto body = std::make_shared<std::string>(std::move(a.body));
        const auto stallFor = a.stallFor;
        // The full size is announced, but the writer sends half and returns false, which makes
        // httplib give up the connection: of 11 bytes, 5 are sent. The body is in a shared_ptr
        // because the local answer is gone by then.
        res.set_content_provider(body->size(),
                                 a.contentType.empty() ? "application/octet-stream" : a.contentType,
                                 [this, body, stall, stallFor, flight](std::size_t, std::size_t,
                                                                       httplib::DataSink& sink) {
                                   sink.write(body->data(), body->size() / 2);
                                   if (stall) pause(stallFor);
                                   return false;
                                 });
        break;
      }
    }
  }
};

FakeHttpServer::FakeHttpServer() : d_(std::make_unique<Impl>()) {
  auto& s = d_->server;
  // A connection keeps its worker while a request is held, so the pool must be large enough for
  // many held requests at once. httplib takes ownership of it.
  s.new_task_queue = [] { return new httplib::ThreadPool(64); };
  s.set_keep_alive_max_count(100000);
  s.set_tcp_nodelay(true);
  s.set_payload_max_length(16 * 1024 * 1024);
  auto h = [this](const httplib::Request& req, httplib::Response& res) { d_->handle(req, res); };
  s.Get(".*", h);
  s.Post(".*", h);
  s.Put(".*", h);
  s.Patch(".*", h);
  s.Delete(".*", h);
  s.Options(".*", h);
  d_->port = s.bind_to_any_port("127.0.0.1");
  if (d_->port <= 0) throw std::runtime_error("fake server: cannot bind 127.0.0.1");
  s.deepenBacklog();
  d_->thread = mwtest::listenOnThread(s, "fake server", d_->port);
}

FakeHttpServer::~FakeHttpServer() {
  stop();
}

// Waiters and streams are released first, because the join waits for handlers that may be held for
// minutes. For the same reason a handler must not call this. stopping is not reset, so a later
// waitUntil returns at once, and a second call finds the thread already joined.
void FakeHttpServer::stop() {
  {
    std::lock_guard lock(d_->mutex);
    d_->stopping = true;
    d_->cv.notify_all();
  }
  d_->ending = true;
  d_->server.stop();
  if (d_->thread.joinable()) d_->thread.join();
}

int FakeHttpServer::port() const {
  return d_->port;
}

std::string FakeHttpServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(d_->port);
}

// Patterns are compared as text: "/d/{a}" and "/d/{b}" are two routes, and the later one wins
// because resolve() searches from the back.
void FakeHttpServer::route(std::string method, std::string pattern, Handler handler) {
  std::lock_guard lock(d_->mutex);
  auto& routes = d_->routes;
  routes.erase(std::remove_if(routes.begin(), routes.end(),
                              [&](const Impl::Route& r) {
                                return r.method == method && r.pattern == pattern;
                              }),
               routes.end());
  routes.push_back({std::move(method), std::move(pattern), std::move(handler)});
}

void FakeHttpServer::script(std::string method, std::string pattern, Answer answer, int times) {
  // A stored zero would act as endless, since resolve() counts down only positive values.
  if (times == 0) return;
  std::lock_guard lock(d_->mutex);
  d_->scripts.push_back({std::move(method), std::move(pattern), std::move(answer), times});
}

void FakeHttpServer::clearScripts() {
  std::lock_guard lock(d_->mutex);
  d_->scripts.clear();
}

void FakeHttpServer::observeAnswers(AnswerObserver observer) {
  std::lock_guard lock(d_->mutex);
  d_->observer = std::move(observer);
}

void FakeHttpServer::setJournalling(bool on) {
  std::lock_guard lock(d_->mutex);
  d_->journalling = on;
}

std::vector<RecordedRequest> FakeHttpServer::journal() const {
  std::lock_guard lock(d_->mutex);
  return d_->journal;
}

std::vector<RecordedRequest> FakeHttpServer::journal(std::string_view method,
                                                     std::string_view rawPath) const {
  std::lock_guard lock(d_->mutex);
  std::vector<RecordedRequest> out;
  for (const auto& r : d_->journal)
    if (r.method == method && r.rawPath == rawPath) out.push_back(r);
  return out;
}

std::optional<RecordedRequest> FakeHttpServer::last() const {
  std::lock_guard lock(d_->mutex);
  if (d_->journal.empty()) return std::nullopt;
  return d_->journal.back();
}

std::size_t FakeHttpServer::requestCount() const {
  std::lock_guard lock(d_->mutex);
  return d_->journal.size();
}

void FakeHttpServer::clearJournal() {
  std::lock_guard lock(d_->mutex);
  d_->journal.clear();
}

std::size_t FakeHttpServer::streamedBytes() const {
  return d_->streamed;
}

int FakeHttpServer::inFlight() const {
  std::lock_guard lock(d_->mutex);
  return d_->inFlight;
}

int FakeHttpServer::maxInFlight() const {
  std::lock_guard lock(d_->mutex);
  return d_->maxInFlight;
}

void FakeHttpServer::resetMaxInFlight() {
  std::lock_guard lock(d_->mutex);
  d_->maxInFlight = d_->inFlight;
}

bool FakeHttpServer::waitUntil(const std::function<bool()>& pred,
                               std::chrono::milliseconds timeout) {
  return d_->waitUntil(pred, timeout);
}

// A waiter holds the mutex from testing its predicate until it sleeps, so taking it here keeps a
// wake-up from falling in between and being lost. The caller must not hold a lock that a predicate
// takes, or both can block.
void FakeHttpServer::notify() {
  std::lock_guard lock(d_->mutex);
  d_->cv.notify_all();
}

// The predicate reads the journal directly: waitUntil already holds the mutex, which
// requestCount() would lock again. With journalling off the count does not grow.
bool FakeHttpServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) {
  return d_->waitUntil([&] { return d_->journal.size() >= n; }, timeout);
}

}  // namespace mwtest
