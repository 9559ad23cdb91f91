#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace marrowind {

// What every control-server request of the daemon is bound by. The values are
// the product's; tests shrink the time-outs.
struct HttpClientSettings {
  std::string user_agent = "marrowind/0.1.0";
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds request_timeout{45'000};
  // Answers past this size are refused as a transport failure, so a broken or
  // hostile server cannot make the daemon hold arbitrary amounts of memory.
  std::size_t max_body_bytes = 16u * 1024u * 1024u;
};

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent only for POST
};

struct HttpResponse {
  int status = 0;
  std::string body;
  // "host:port" of the proxy that gave this answer to a plain-HTTP request
  // (which may be its own); empty when the request went direct or through
  // a tunnel.
  std::string proxy = {};
};

// A transport failure: the request could not be sent or the whole answer was
// not received. The text never holds the request URL or any header value.
struct HttpFailure {
  std::string text;
  // "host:port" of the proxy when it was the proxy that could not be
  // reached; empty otherwise.
  std::string proxy = {};
};

using HttpResult = std::variant<HttpResponse, HttpFailure>;

// A blocking HTTP/1.1 client that never follows redirects. One thread uses a
// client at a time; the POSIX side is libcurl, the Windows side WinHTTP.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResult send(const HttpRequest& request) = 0;
  // From any thread: the request under way ends at once with a failure, and
  // so does every later one until rearm(), which the sending thread calls.
  virtual void cancel() {}
  virtual void rearm() {}
};

// The failure text of a cancelled request.
inline constexpr const char* kCancelledText = "the request was cancelled";

using HttpClientOrFailure = std::variant<std::unique_ptr<HttpClient>, HttpFailure>;

// The platform's client with these settings, or the library's reason why it
// cannot be made.
HttpClientOrFailure make_platform_http_client(const HttpClientSettings& settings);

}  // namespace marrowind
