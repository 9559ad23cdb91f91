/*
 * Chooses the proxy for a URL from the environment variables that common command-line tools use.
 * The URL's scheme picks the variable, the bypass list is checked against the URL's host, and only
 * then is the proxy setting parsed, by the same splitter as the URL. An empty result means a
 * direct connection, while a setting that is present but unusable gives an error, so that a
 * mistyped proxy does not silently send traffic direct.
 */
#include "proxy_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace marrowind {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::string> first_set(const EnvLookup& env,
                                     std::initializer_list<const char*> names) {
  // A value of only blanks counts as unset, and the next name is tried.
  for (const char* name : names) {
    auto value = env(name);
    if (value && !trim(*value).empty()) return std::string(trim(*value));
  }
  return std::nullopt;
}

struct Authority {
  std::string userinfo;
  std::string host;  // lower case, brackets kept
  std::string port;  // digits or empty
};

// "scheme://userinfo@host:port/path" -> the parts between "//" and the path.
std::optional<Authority> split_authority(std::string_view rest) {
  // The path is cut off first, so an @ or a colon in it cannot be taken for a separator.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  Authority out;
  // The last @ separates, so "me:p@ss@proxy:3128" gives the userinfo "me:p@ss", the host "proxy"
  // and the port "3128".
  if (auto at = rest.rfind('@'); at != std::string_view::npos) {
    out.userinfo = std::string(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  std::string_view port;
  // An IPv6 address has colons of its own, so the port is looked for only after the closing
  // bracket.
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = lower(rest.substr(0, close + 1));
    rest.remove_prefix(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
    }
  } else {
    const auto colon = rest.find(':');
    out.host = lower(rest.substr(0, colon));
    if (colon != std::string_view::npos) port = rest.substr(colon + 1);
  }
  if (out.host.empty() || out.host == "[]") return std::nullopt;
  // An empty port passes, so "host:" is the same as "host".
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  out.port = std::string(port);
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned value = 0;
    // Both digits must be present, or the percent sign is kept as text: "%40" becomes "@", while
    // "%4" and "%zz" stay unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const char* begin = text.data() + i + 1;
      auto [end, ec] = std::from_chars(begin, begin + 2, value, 16);
      if (ec == std::errc() && end == begin + 2) {
        out += static_cast<char>(value);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string without_brackets(const std::string& host) {
  if (host.size() >= 2 && host.front() == '[') return host.substr(1, host.size() - 2);
  return host;
}

bool bypassed(const std::string& host, std::string_view list) {
  const std::string bare = without_brackets(host);
  while (!list.empty()) {
    const auto cut = list.find_first_of(", ");
    std::string entry = lower(trim(list.substr(0, cut)));
    list = cut == std::string_view::npos ? std::string_view() : list.substr(cut + 1);
    if (entry.empty()) continue;
    if (entry == "*") return true;
    // A leading dot makes no difference: ".example.com" and "example.com" both cover the domain
    // itself and its subdomains.
    if (entry.front() == '.') entry.erase(0, 1);
    entry = without_brackets(entry);
    if (entry.empty()) continue;
    if (bare == entry) return true;
    // The character before the suffix must be a dot, so "example.com" covers "a.example.com" but
    // not "badexample.com".
    if (bare.size() > entry.size() && bare.ends_with(entry) &&
        bare[bare.size() - entry.size() - 1] == '.')
      return true;
  }
  return false;
}

}  // namespace

std::variant<std::monostate, ProxyServer, ProxyError> proxy_for_url(std::string_view url,
                                                                    const EnvLookup& env) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) return std::monostate{};
  const std::string scheme = lower(url.substr(0, sep));
  auto target = split_authority(url.substr(sep + 3));
  if (!target) return std::monostate{};

  std::optional<std::string> value;
  // Upper-case HTTP_PROXY is left alone: a CGI-style environment can set it
  // from a request header.
  if (scheme == "http") value = first_set(env, {"http_proxy"});
  if (scheme == "https") value = first_set(env, {"https_proxy", "HTTPS_PROXY"});
  // The general variable is read only when the scheme's own gave nothing, and it also serves
  // schemes other than http and https.
  if (!value) value = first_set(env, {"all_proxy", "ALL_PROXY"});
  if (!value) return std::monostate{};
  if (auto skip = first_set(env, {"no_proxy", "NO_PROXY"}); skip && bypassed(target->host, *skip))
    return std::monostate{};

  std::string_view rest = *value;
  // A setting without a scheme, such as "proxy:3128", is taken as an http proxy.
  if (const auto at = rest.find("://"); at != std::string_view::npos) {
    const std::string proxy_scheme = lower(rest.substr(0, at));
    if (proxy_scheme != "http")
      return ProxyError{"the proxy scheme " + proxy_scheme + " is not supported"};
    rest.remove_prefix(at + 3);
  }
  auto proxy = split_authority(rest);
  if (!proxy) return ProxyError{"the proxy setting is not a valid address"};
  ProxyServer out;
  out.host = proxy->host;
  if (!proxy->port.empty()) {
    unsigned port = 0;
    auto [end, ec] =
        std::from_chars(proxy->port.data(), proxy->port.data() + proxy->port.size(), port);
    // The digits were checked during the split, so this catches overflow and range: 0 and 70000
    // are both refused.
    if (ec != std::errc() || end != proxy->port.data() + proxy->port.size() || port == 0 ||
        port > 65535)
      return ProxyError{"the proxy setting is not a valid address"};
    out.port = static_cast<std::uint16_t>(port);
  }
  if (!proxy->userinfo.empty()) {
    const auto colon = proxy->userinfo.find(':');
    // Split before decoding, so an encoded colon stays in the name: "a%3Ab:c" gives the user "a:b"
    // and the password "c". Without a colon the whole text is the user.
    out.user = percent_decode(std::string_view(proxy->userinfo).substr(0, colon));
    if (colon != std::string::npos)
      out.password = percent_decode(std::string_view(proxy->userinfo).substr(colon + 1));
  }
  return out;
}

}  // namespace marrowind
