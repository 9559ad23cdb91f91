#pragma once
// Which proxy a request goes through, from the usual environment variables:
// http_proxy (lower case only) for http URLs, https_proxy or HTTPS_PROXY for
// https URLs, all_proxy or ALL_PROXY for both, and no_proxy or NO_PROXY to
// go direct ("*", or host names matched with their subdomains).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace marrowind {

struct ProxyServer {
  std::string host;  // an IPv6 address keeps its brackets
  std::uint16_t port = 1080;
  std::string user;  // decoded; empty when the value names none
  std::string password;

  friend bool operator==(const ProxyServer&, const ProxyServer&) = default;
};

struct ProxyError {
  std::string text;
};

// nullopt when the variable is not set.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// No value means a direct connection. Only plain HTTP proxies are spoken
// to; any other proxy scheme, or a value that does not parse, is an error.
std::variant<std::monostate, ProxyServer, ProxyError> proxy_for_url(std::string_view url,
                                                                    const EnvLookup& env);

}  // namespace marrowind
