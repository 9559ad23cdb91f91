#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "client_error.h"
#include "http_client.h"
#include "machine_api.h"
#include "result.h"
#include "timings.h"

namespace marrowind {

template <class T>
using ClientResult = Result<T, ClientError>;

// The server may hold a net-map request this many seconds before answering.
inline constexpr int kNetmapHoldSeconds = 25;

// The client settings the daemon's timings give.
HttpClientSettings http_client_settings(const Timings& timings);

// A new client with the product's settings, or a Network error.
ClientResult<std::shared_ptr<HttpClient>> build_http_client();
ClientResult<std::shared_ptr<HttpClient>> build_http_client(const HttpClientSettings& settings);

// server: a normalised URL ("http(s)://host[/path]", no trailing "/").
ClientResult<RegisterResponse> register_device(HttpClient& client, const std::string& server,
                                               const RegisterBody& body);

// `hold`: how long the server may hold a request that carries `since`.
ClientResult<NetMapLite> fetch_netmap(HttpClient& client, const std::string& server,
                                      const std::string& device_token,
                                      std::optional<std::int64_t> since,
                                      int hold = kNetmapHoldSeconds);

std::string netmap_url(const std::string& server, std::optional<std::int64_t> since,
                       int hold = kNetmapHoldSeconds);

}  // namespace marrowind
