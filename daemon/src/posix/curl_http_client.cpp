#include <atomic>
#include <cstdlib>
#include <string>

#include "../http_client.h"
#include "../proxy_rules.h"
#include "curl_library.h"

namespace marrowind {
namespace {

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// libcurl is loaded on the first request, not when the client is made: the
// poll thread makes its client at start, and a daemon that is not signed in
// never needs the library at all.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {}
  ~CurlHttpClient() override {
    if (handle_ != nullptr) curl_->easy_cleanup(handle_);
    if (multi_.load() != nullptr) curl_->multi_cleanup(multi_.load());
  }
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpResult send(const HttpRequest& request) override;

  void cancel() override {
    cancelled_.store(true);
    // curl_multi_wakeup is the one call that is safe from another thread.
    if (CURLM* multi = multi_.load()) curl_->multi_wakeup(multi);
  }
  void rearm() override { cancelled_.store(false); }

 private:
  struct Sink {
    std::string body;
    std::size_t limit = 0;
    bool too_large = false;
  };

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body.size() + bytes > sink->limit) {
      sink->too_large = true;
      return 0;  // makes libcurl abort the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
  }

  // Loads the library and makes the handles once; the failure text otherwise.
  bool ready(std::string& error);
  CURLcode perform();

  template <typename T>
  void set(CURLoption option, T value) {
    curl_->easy_setopt(handle_, option, value);
  }

  // Set before multi_, which cancel() reads from another thread.
  const CurlLibrary* curl_ = nullptr;
  // Holds the connection cache, so a long poll keeps its connection.
  std::atomic<CURLM*> multi_{nullptr};
  std::atomic<bool> cancelled_{false};
  CURL* handle_ = nullptr;
  HttpClientSettings settings_;
};

bool CurlHttpClient::ready(std::string& error) {
  if (handle_ != nullptr) return true;
  if (curl_ == nullptr) curl_ = shared_curl_library(error);
  if (curl_ == nullptr) return false;
  if (multi_.load() == nullptr) multi_.store(curl_->multi_init());
  if (multi_.load() != nullptr) handle_ = curl_->easy_init();
  if (handle_ == nullptr) {
    error = "the HTTP library cannot create a client";
    return false;
  }
  return true;
}

// The blocking easy interface wakes every second while a long poll is held;
// driving the transfer through a multi handle sleeps until curl's own next
// deadline instead, which keeps an idle daemon's CPU use near zero.
CURLcode CurlHttpClient::perform() {
  CURLM* multi_h = multi_.load();
  if (curl_->multi_add_handle(multi_h, handle_) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    if (cancelled_.load()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_->multi_perform(multi_h, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_->multi_info_read(multi_h, &queued)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == handle_) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    long wait_ms = -1;
    curl_->multi_timeout(multi_h, &wait_ms);
    if (wait_ms < 0) wait_ms = 1000;
    if (curl_->multi_poll(multi_h, nullptr, 0, static_cast<int>(wait_ms), nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  curl_->multi_remove_handle(multi_h, handle_);
  return result;
}

HttpResult CurlHttpClient::send(const HttpRequest& request) {
  std::string unusable;
  if (!ready(unusable)) return HttpFailure{unusable};
  CURL* h = handle_;
  // Options that belong to one request are reset each time; the handle keeps
  // its connection cache, so a long poll reuses its connection.
  curl_->easy_reset(h);

  char error_text[CURL_ERROR_SIZE] = {0};
  Sink sink;
  sink.limit = settings_.max_body_bytes;

  set(CURLOPT_ERRORBUFFER, error_text);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_USERAGENT, settings_.user_agent.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connect_timeout.count()));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.request_timeout.count()));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.max_body_bytes));
  set(CURLOPT_WRITEFUNCTION, &CurlHttpClient::on_body);
  set(CURLOPT_WRITEDATA, &sink);

  // libcurl does not look at these variables by itself; an explicit setting
  // replaces the built-in trust store, as it does for other programs.
  const std::string ca_file = env_or_empty("SSL_CERT_FILE");
  const std::string ca_dir = env_or_empty("SSL_CERT_DIR");
  if (!ca_file.empty()) set(CURLOPT_CAINFO, ca_file.c_str());
  if (!ca_dir.empty()) {
    set(CURLOPT_CAPATH, ca_dir.c_str());
    if (ca_file.empty()) set(CURLOPT_CAINFO, nullptr);
  }

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) {
    headers = curl_->slist_append(headers, (name + ": " + value).c_str());
  }
  headers = curl_->slist_append(headers, "Expect:");
  set(CURLOPT_HTTPHEADER, headers);

  if (request.method == "POST") {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, request.body.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else if (request.method != "GET") {
    set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  // libcurl reads the proxy variables by the same rules; named here for the
  // failure and answer texts only.
  std::string proxy;
  auto route = proxy_for_url(request.url, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
  if (auto* through = std::get_if<ProxyServer>(&route))
    proxy = through->host + ":" + std::to_string(through->port);

  const CURLcode code = perform();
  curl_->slist_free_all(headers);
  // The handle must not keep pointers into this frame.
  set(CURLOPT_ERRORBUFFER, nullptr);

  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    const std::size_t limit = settings_.max_body_bytes;
    const std::size_t mib = 1024 * 1024;
    return HttpFailure{"the answer is larger than " + (limit % mib == 0
                                                           ? std::to_string(limit / mib) + " MiB"
                                                           : std::to_string(limit) + " bytes")};
  }
  if (code == CURLE_ABORTED_BY_CALLBACK && cancelled_.load()) return HttpFailure{kCancelledText};
  if (code != CURLE_OK) {
    std::string text = error_text[0] != '\0' ? std::string(error_text) : curl_->easy_strerror(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Failure texts go to logs and to local clients; the URL stays out of them.
    for (auto at = text.find(request.url); !request.url.empty() && at != std::string::npos;
         at = text.find(request.url)) {
      text.replace(at, request.url.size(), "the server");
    }
    // Through a proxy, the connection made is the one to the proxy.
    const bool proxy_unreachable =
        code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT || code == CURLE_PROXY;
    return HttpFailure{text, proxy_unreachable ? proxy : std::string()};
  }
  long status = 0;
  curl_->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  const bool plain = request.url.rfind("http://", 0) == 0;
  return HttpResponse{static_cast<int>(status), std::move(sink.body), plain ? proxy : ""};
}

}  // namespace

HttpClientOrFailure make_platform_http_client(const HttpClientSettings& settings) {
  return std::unique_ptr<HttpClient>(new CurlHttpClient(settings));
}

}  // namespace marrowind
