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

namespace marrowind {

// A value or the ClientError that prevented it.
template <class T>
class ClientResult {
 public:
  ClientResult(T value) : v_(std::move(value)) {}            // NOLINT: implicit on purpose
  ClientResult(ClientError error) : v_(std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  ClientError& error() { return std::get<1>(v_); }
  const ClientError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, ClientError> v_;
};

// The server may hold a net-map request this many seconds before answering.
inline constexpr int kNetmapHoldSeconds = 25;

// A new client with the product's settings, or a Network error.
ClientResult<std::shared_ptr<HttpClient>> build_http_client();
ClientResult<std::shared_ptr<HttpClient>> build_http_client(const HttpClientSettings& settings);

// server: a normalised URL ("http(s)://host[/path]", no trailing "/").
ClientResult<RegisterResponse> register_device(HttpClient& client, const std::string& server,
                                               const RegisterBody& body);

ClientResult<NetMapLite> fetch_netmap(HttpClient& client, const std::string& server,
                                      const std::string& device_token,
                                      std::optional<std::int64_t> since);

std::string netmap_url(const std::string& server, std::optional<std::int64_t> since);

}  // namespace marrowind
