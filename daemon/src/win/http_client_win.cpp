// The HTTP client's Win32 side: WinHTTP, synchronous, one request at a time.

#include <windows.h>
// windows.h first.
#include <winhttp.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "http_client.h"
#include "proxy_rules.h"
#include "system_info.h"
#include "win/trust_roots_win.h"
#include "win/win_text.h"

namespace marrowind {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// WinHTTP's own message for its codes, else the system's, in the form
// "message (os error N)".
std::string error_text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
  HMODULE module = GetModuleHandleW(L"winhttp.dll");
  DWORD size = 0;
  if (module != nullptr)
    size = FormatMessageW(flags | FORMAT_MESSAGE_FROM_HMODULE, module, code, 0,
                          reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  if (size == 0)
    size = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::string message = size != 0 ? win::narrow(buffer) : std::string();
  LocalFree(buffer);
  while (!message.empty() &&
         (message.back() == ' ' || message.back() == '\n' || message.back() == '\r' ||
          message.back() == '\t' || message.back() == '.'))
    message.pop_back();
  if (message.empty()) {
    switch (code) {
      case ERROR_WINHTTP_TIMEOUT:
        message = "The operation timed out";
        break;
      case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        message = "The server name or address could not be resolved";
        break;
      case ERROR_WINHTTP_CANNOT_CONNECT:
        message = "A connection with the server could not be established";
        break;
      case ERROR_WINHTTP_CONNECTION_ERROR:
        message = "The connection with the server was reset or terminated";
        break;
      case ERROR_WINHTTP_SECURE_FAILURE:
        message = "A security error occurred";
        break;
      default:
        message = "WinHTTP error";
    }
  }
  return fmt::format("{} (os error {})", message, code);
}

HttpFailure last_failure() {
  return HttpFailure{error_text(GetLastError())};
}

class Handle {
 public:
  explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return handle_; }
  // For a close done elsewhere (the certificate check closes the request
  // handle to abort the send).
  void forget() { handle_ = nullptr; }

 private:
  HINTERNET handle_;
};

// The certificate check, run by WinHTTP once the TLS handshake is done and
// before the request is written, so that headers and body never reach a
// server the roots do not vouch for.
struct CertificateCheck {
  const win::TrustRoots* roots = nullptr;
  std::wstring host;
  bool checked = false;
  bool refused = false;
  bool closed = false;
};

void CALLBACK on_status(HINTERNET request, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
  if (status != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST || context == 0) return;
  auto* check = reinterpret_cast<CertificateCheck*>(context);
  if (check->checked) return;
  PCCERT_CONTEXT certificate = nullptr;
  DWORD size = sizeof certificate;
  const bool got =
      WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &certificate, &size) != FALSE;
  check->checked = true;
  check->refused = !got || !check->roots->verify(certificate, check->host);
  if (certificate != nullptr) CertFreeCertificateContext(certificate);
  if (check->refused) {
    // Closing the request handle is how a send is abandoned from here.
    check->closed = true;
    WinHttpCloseHandle(request);
  }
}

bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n", 0) != std::string_view::npos ||
         text.find('\0') != std::string_view::npos;
}

DWORD clamp_ms(milliseconds value) {
  return static_cast<DWORD>(std::clamp<long long>(value.count(), 1, 0x7fffffff));
}

std::string size_text(std::size_t limit) {
  constexpr std::size_t mib = 1024 * 1024;
  return limit % mib == 0 ? std::to_string(limit / mib) + " MiB" : std::to_string(limit) + " bytes";
}

using SharedHandle = std::shared_ptr<Handle>;

// One prepared request: everything checked and chosen before any I/O.
struct Prepared {
  HttpRequest request;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring object;
  std::wstring headers;
  bool secure = false;
  std::optional<ProxyServer> proxy;
  std::unique_ptr<win::TrustRoots> roots;
};

struct Outcome {
  std::mutex lock;
  std::condition_variable done_changed;
  bool done = false;
  bool cancelled = false;
  HttpResult result = HttpFailure{};
};

const char* const kUntrusted =
    "the server's certificate is not trusted by SSL_CERT_FILE or SSL_CERT_DIR";

// The blocking exchange. Each wait is bounded by what is left of the
// request's limit; the caller also stops waiting at the deadline.
HttpResult exchange(const SharedHandle& session, Prepared& p, const HttpClientSettings& settings,
                    Clock::time_point deadline) {
  auto remaining = [&] {
    return std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  };
  const HttpFailure timed_out{error_text(ERROR_WINHTTP_TIMEOUT)};

  Handle connection(WinHttpConnect(session->get(), p.host.c_str(), p.port, 0));
  if (connection.get() == nullptr) return last_failure();
  Handle handle(WinHttpOpenRequest(
      connection.get(), win::wide(p.request.method).c_str(), p.object.c_str(), L"HTTP/1.1",
      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, p.secure ? WINHTTP_FLAG_SECURE : 0));
  if (handle.get() == nullptr) return last_failure();
  HINTERNET h = handle.get();

  // Redirects are answers like any other; cookies are never kept.
  DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
  if (!WinHttpSetOption(h, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features))
    return last_failure();

  // Set on each request: the connect limit, and what is left of the
  // request's own limit for every other wait.
  const int left = static_cast<int>(clamp_ms(remaining()));
  if (!WinHttpSetTimeouts(
          h, left, static_cast<int>(clamp_ms(std::min(settings.connect_timeout, remaining()))),
          left, left))
    return last_failure();

  if (p.proxy && !p.proxy->user.empty()) {
    std::wstring user = win::wide(p.proxy->user);
    std::wstring password = win::wide(p.proxy->password);
    if (!WinHttpSetOption(h, WINHTTP_OPTION_PROXY_USERNAME, user.data(),
                          static_cast<DWORD>(user.size())) ||
        !WinHttpSetOption(h, WINHTTP_OPTION_PROXY_PASSWORD, password.data(),
                          static_cast<DWORD>(password.size())))
      return last_failure();
  }

  CertificateCheck check;
  if (p.roots) {
    // WinHTTP still checks the name and the dates; the roots are ours.
    DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    check.roots = p.roots.get();
    check.host = p.host;
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&check);
    if (!WinHttpSetOption(h, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags) ||
        !WinHttpSetOption(h, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) ||
        WinHttpSetStatusCallback(h, on_status, WINHTTP_CALLBACK_FLAG_SEND_REQUEST, 0) ==
            WINHTTP_INVALID_STATUS_CALLBACK)
      return last_failure();
  }

  const bool post = p.request.method == "POST";
  const DWORD body_size = post ? static_cast<DWORD>(p.request.body.size()) : 0;
  // With roots of our own the body follows only once the certificate
  // check has passed, so a refused server never receives it.
  const bool body_later = p.roots != nullptr && body_size != 0;
  LPVOID body = body_size != 0 && !body_later ? p.request.body.data() : nullptr;
  const BOOL sent = WinHttpSendRequest(
      h, p.headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : p.headers.c_str(),
      static_cast<DWORD>(p.headers.size()), body, body_later ? 0 : body_size, body_size, 0);
  if (check.closed) handle.forget();
  if (check.refused || (sent && p.roots && !check.checked)) return HttpFailure{kUntrusted};
  if (!sent) {
    // Through a proxy, the connection made is the one to the proxy.
    const DWORD err = GetLastError();
    HttpFailure failure{error_text(err)};
    if (p.proxy && (err == ERROR_WINHTTP_CANNOT_CONNECT || err == ERROR_WINHTTP_NAME_NOT_RESOLVED))
      failure.proxy = fmt::format("{}:{}", p.proxy->host, p.proxy->port);
    return failure;
  }
  if (body_later) {
    DWORD written = 0;
    for (DWORD at = 0; at < body_size; at += written) {
      if (!WinHttpWriteData(h, p.request.body.data() + at, body_size - at, &written))
        return last_failure();
      if (written == 0) return HttpFailure{error_text(ERROR_WINHTTP_CONNECTION_ERROR)};
    }
  }
  if (remaining().count() <= 0) return timed_out;

  const DWORD wait = clamp_ms(remaining());
  (void)WinHttpSetOption(h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, const_cast<DWORD*>(&wait),
                         sizeof wait);
  (void)WinHttpSetOption(h, WINHTTP_OPTION_RECEIVE_TIMEOUT, const_cast<DWORD*>(&wait), sizeof wait);
  if (!WinHttpReceiveResponse(h, nullptr)) return last_failure();

  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (!WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                           WINHTTP_NO_HEADER_INDEX))
    return last_failure();

  std::string answer;
  for (;;) {
    const auto left_ms = remaining();
    if (left_ms.count() <= 0) return timed_out;
    const DWORD read_wait = clamp_ms(left_ms);
    (void)WinHttpSetOption(h, WINHTTP_OPTION_RECEIVE_TIMEOUT, const_cast<DWORD*>(&read_wait),
                           sizeof read_wait);
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(h, &available)) return last_failure();
    if (available == 0) break;
    if (answer.size() + available > settings.max_body_bytes)
      return HttpFailure{"the answer is larger than " + size_text(settings.max_body_bytes)};
    const std::size_t at = answer.size();
    answer.resize(at + available);
    DWORD got = 0;
    if (!WinHttpReadData(h, answer.data() + at, available, &got)) return last_failure();
    answer.resize(at + got);
    if (got == 0) break;
  }
  std::string proxy;
  if (p.proxy && !p.secure) proxy = fmt::format("{}:{}", p.proxy->host, p.proxy->port);
  return HttpResponse{static_cast<int>(status), std::move(answer), std::move(proxy)};
}

class WinHttpClient final : public HttpClient {
 public:
  explicit WinHttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {}

  // Opens the direct session, so that a client that cannot be made fails
  // when it is built.
  std::optional<HttpFailure> open() {
    auto direct = session_for(std::nullopt);
    if (auto* failure = std::get_if<HttpFailure>(&direct)) return *failure;
    return std::nullopt;
  }

  HttpResult send(const HttpRequest& request) override;

  // The waiting send() returns; its worker finishes on its own and its
  // answer is dropped, as after a time-out.
  void cancel() override {
    std::lock_guard<std::mutex> hold(cancel_lock_);
    cancelled_ = true;
    if (auto outcome = current_.lock()) {
      std::lock_guard<std::mutex> o(outcome->lock);
      outcome->cancelled = true;
      outcome->done_changed.notify_all();
    }
  }
  void rearm() override {
    std::lock_guard<std::mutex> hold(cancel_lock_);
    cancelled_ = false;
  }

 private:
  // One session per route: WinHTTP takes the proxy from the session that a
  // connection is made in. Proxies come from the environment only, never
  // from the system's settings.
  std::variant<SharedHandle, HttpFailure> session_for(const std::optional<ProxyServer>& proxy) {
    const std::wstring route =
        proxy ? win::wide(fmt::format("{}:{}", proxy->host, proxy->port)) : std::wstring();
    if (auto it = sessions_.find(route); it != sessions_.end()) return it->second;
    HINTERNET session =
        proxy
            ? WinHttpOpen(win::wide(settings_.user_agent).c_str(), WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                          route.c_str(), WINHTTP_NO_PROXY_BYPASS, 0)
            : WinHttpOpen(win::wide(settings_.user_agent).c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY,
                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (session == nullptr) return last_failure();
    auto shared = std::make_shared<Handle>(session);
    sessions_.emplace(route, shared);
    return shared;
  }

  HttpClientSettings settings_;
  std::map<std::wstring, SharedHandle> sessions_;
  std::mutex cancel_lock_;
  bool cancelled_ = false;
  std::weak_ptr<Outcome> current_;  // the exchange that send() waits for
};

HttpResult WinHttpClient::send(const HttpRequest& request) {
  const Clock::time_point deadline = Clock::now() + settings_.request_timeout;

  if (request.method != "GET" && request.method != "POST")
    return HttpFailure{"only GET and POST requests are sent"};
  auto p = std::make_shared<Prepared>();
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || has_line_break(name) || has_line_break(value) ||
        name.find(':') != std::string::npos)
      return HttpFailure{"a request header holds a line break"};
    p->headers += win::wide(name + ": " + value + "\r\n");
  }

  const std::string_view address = request.url;
  const auto scheme_end = address.find("://");
  std::string scheme(address.substr(0, scheme_end == std::string_view::npos ? 0 : scheme_end));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme_end != std::string_view::npos && scheme != "http" && scheme != "https")
    return HttpFailure{"only http and https addresses are supported"};

  std::wstring url = win::wide(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
    return HttpFailure{"the server address is not a valid URL"};
  p->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!p->secure && parts.nScheme != INTERNET_SCHEME_HTTP)
    return HttpFailure{"only http and https addresses are supported"};
  p->host.assign(parts.lpszHostName, parts.dwHostNameLength);
  p->port = parts.nPort;
  p->object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  p->object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (p->object.empty()) p->object = L"/";

  auto proxy = proxy_for_url(request.url, [](const char* name) { return platform::env_var(name); });
  if (auto* error = std::get_if<ProxyError>(&proxy)) return HttpFailure{error->text};
  if (auto* server = std::get_if<ProxyServer>(&proxy)) p->proxy = *server;

  if (p->secure) {
    auto loaded = win::TrustRoots::from_environment();
    if (auto* error = std::get_if<std::string>(&loaded)) return HttpFailure{*error};
    if (auto* own = std::get_if<std::unique_ptr<win::TrustRoots>>(&loaded))
      p->roots = std::move(*own);
  }

  auto session = session_for(p->proxy);
  if (auto* failure = std::get_if<HttpFailure>(&session)) return *failure;
  p->request = request;

  // The exchange runs on a worker of its own so that the limit holds even
  // where a wait inside WinHTTP outlasts the time-out it was given; a late
  // worker finishes on its own and its answer is dropped.
  auto outcome = std::make_shared<Outcome>();
  {
    std::lock_guard<std::mutex> hold(cancel_lock_);
    if (cancelled_) return HttpFailure{kCancelledText};
    current_ = outcome;
  }
  std::thread([outcome, p, session = std::get<SharedHandle>(session), settings = settings_,
               deadline] {
    HttpResult result = exchange(session, *p, settings, deadline);
    std::lock_guard<std::mutex> hold(outcome->lock);
    outcome->result = std::move(result);
    outcome->done = true;
    outcome->done_changed.notify_all();
  }).detach();

  std::unique_lock<std::mutex> hold(outcome->lock);
  if (!outcome->done_changed.wait_until(hold, deadline,
                                        [&] { return outcome->done || outcome->cancelled; }))
    return HttpFailure{error_text(ERROR_WINHTTP_TIMEOUT)};
  if (!outcome->done) return HttpFailure{kCancelledText};
  return std::move(outcome->result);
}

}  // namespace

HttpClientOrFailure make_platform_http_client(const HttpClientSettings& settings) {
  auto client = std::make_unique<WinHttpClient>(settings);
  if (auto failure = client->open()) return *failure;
  return std::unique_ptr<HttpClient>(std::move(client));
}

}  // namespace marrowind
