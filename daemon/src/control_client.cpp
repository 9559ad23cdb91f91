/*
 * Makes the daemon's calls to the control server, registering the device and fetching its net map.
 * Both build an HttpRequest, send it through the given client and hand the outcome to
 * read_answer(), which yields either the parsed record or a ClientError. The build_http_client()
 * overloads make that client and report a failure in the same error type.
 */
#include "control_client.h"

namespace marrowind {
namespace {

// The one rule by which both calls read an answer.
template <class T, class Reader>
ClientResult<T> read_answer(HttpResult sent, Reader read_record) {
  if (auto* failure = std::get_if<HttpFailure>(&sent)) {
    if (!failure->proxy.empty())
      return ClientError::network("cannot connect to the proxy " + failure->proxy + ": " +
                                  failure->text);
    return ClientError::network(std::move(failure->text));
  }
  auto& response = std::get<HttpResponse>(sent);
  if (response.status >= 200 && response.status <= 299) {
    auto record = read_record(response.body);
    // A 2xx answer whose body cannot be read is a failure of its own kind, not a Server error.
    if (!record.value) return ClientError::bad_response(std::move(record.error));
    return std::move(*record.value);
  }
  // Defaults for an answer without a readable error envelope: a bare 502 gives code "http_502" and
  // message "502 Bad Gateway".
  std::string code = "http_" + std::to_string(response.status);
  std::string message = http_status_text(response.status);
  if (auto envelope = read_error_envelope(response.body); envelope.value) {
    code = std::move(envelope.value->error.code);
    message = std::move(envelope.value->error.message);
  } else if (!response.proxy.empty() && (response.status == 403 || response.status == 407)) {
    // Without the server's error body, the proxy's own refusal: said so,
    // or it reads as the server's.
    message += " from the proxy " + response.proxy;
  }
  // Tested after the envelope is read, so the server's own message is kept; its code is dropped,
  // as this kind has none.
  if (response.status == 401) return ClientError::unauthorized(std::move(message));
  return ClientError::server(std::move(code), static_cast<std::uint16_t>(response.status),
                             std::move(message));
}

}  // namespace

HttpClientSettings http_client_settings(const Timings& timings) {
  HttpClientSettings s;
  s.connect_timeout = timings.http_connect_timeout;
  s.request_timeout = timings.http_request_timeout;
  return s;
}

ClientResult<std::shared_ptr<HttpClient>> build_http_client() {
  return build_http_client(HttpClientSettings{});
}

ClientResult<std::shared_ptr<HttpClient>> build_http_client(const HttpClientSettings& settings) {
  auto made = make_platform_http_client(settings);
  if (auto* failure = std::get_if<HttpFailure>(&made)) {
    return ClientError::network(std::move(failure->text));
  }
  return std::shared_ptr<HttpClient>(std::move(std::get<std::unique_ptr<HttpClient>>(made)));
}

// Without since, the hold is left out as well. With since 7 and hold 25 the URL ends in
// "?since=7&timeout=25".
std::string netmap_url(const std::string& server, std::optional<std::int64_t> since, int hold) {
  std::string url = server + "/api/v1/machine/netmap";
  if (since) {
    url += "?since=" + std::to_string(*since) + "&timeout=" + std::to_string(hold);
  }
  return url;
}

ClientResult<RegisterResponse> register_device(HttpClient& client, const std::string& server,
                                               const RegisterBody& body) {
  HttpRequest request;
  request.method = "POST";
  // server is joined as it is, so a trailing "/" would give a double one.
  request.url = server + "/api/v1/machine/register";
  request.headers.emplace_back("Content-Type", "application/json");
  request.body = body.to_json();
  return read_answer<RegisterResponse>(client.send(request), read_register_response);
}

ClientResult<NetMapLite> fetch_netmap(HttpClient& client, const std::string& server,
                                      const std::string& device_token,
                                      std::optional<std::int64_t> since, int hold) {
  HttpRequest request;
  request.method = "GET";
  // hold only goes into the URL; the client's own request timeout is not changed to match.
  request.url = netmap_url(server, since, hold);
  request.headers.emplace_back("Authorization", "Bearer " + device_token);
  return read_answer<NetMapLite>(client.send(request), read_netmap);
}

}  // namespace marrowind
