// Which proxy the Windows HTTP client uses for a request, from the
// environment.

#include "proxy_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "pem_certificates.h"

namespace marrowind {
namespace {

using Env = std::map<std::string, std::string>;

std::string choose(const char* url, const Env& env) {
  auto got = proxy_for_url(url, [&](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
  if (std::holds_alternative<std::monostate>(got)) return "direct";
  if (auto* e = std::get_if<ProxyError>(&got)) return "error: " + e->text;
  const auto& p = std::get<ProxyServer>(got);
  std::string out = p.host + ":" + std::to_string(p.port);
  if (!p.user.empty() || !p.password.empty()) out = p.user + "/" + p.password + "@" + out;
  return out;
}

TEST(ProxyRules, VariablesByScheme) {
  struct Case {
    const char* url;
    Env env;
    const char* want;
  };
  const Case cases[] = {
      {"https://cs.example/api", {}, "direct"},
      {"https://cs.example/api", {{"https_proxy", "http://p.example:3128"}}, "p.example:3128"},
      {"https://cs.example/api", {{"HTTPS_PROXY", "p.example:8080"}}, "p.example:8080"},
      {"https://cs.example", {{"https_proxy", "a:1"}, {"HTTPS_PROXY", "b:2"}}, "a:1"},
      {"http://cs.example/", {{"http_proxy", "P.Example"}}, "p.example:1080"},
      // Upper-case HTTP_PROXY can come from a request header in CGI-style
      // environments and is not used.
      {"http://cs.example/", {{"HTTP_PROXY", "p:1"}}, "direct"},
      {"http://cs.example/", {{"https_proxy", "p:1"}}, "direct"},
      {"http://cs.example/", {{"ALL_PROXY", "all:9"}}, "all:9"},
      {"https://cs.example/", {{"all_proxy", "all:9"}, {"https_proxy", "s:1"}}, "s:1"},
      {"https://cs.example/", {{"https_proxy", "  "}, {"all_proxy", "all:9"}}, "all:9"},
      {"https://cs.example/", {{"https_proxy", "http://u%40x:p%3Aw@p:1/"}}, "u@x/p:w@p:1"},
      {"https://cs.example/", {{"https_proxy", "http://[::1]:8888"}}, "[::1]:8888"},
  };
  for (const auto& c : cases) EXPECT_EQ(choose(c.url, c.env), c.want) << c.url;
}

TEST(ProxyRules, NoProxyList) {
  const Env base = {{"https_proxy", "p:1"}};
  struct Case {
    const char* url;
    const char* no_proxy;
    const char* want;
  };
  const Case cases[] = {
      {"https://cs.example/", "*", "direct"},
      {"https://cs.example/", "other.example, cs.example", "direct"},
      {"https://api.cs.example/", ".cs.example", "direct"},
      {"https://api.cs.example/", "cs.example", "direct"},
      {"https://CS.Example:8443/", "cs.example", "direct"},
      {"https://notcs.example/", "cs.example", "p:1"},
      {"https://127.0.0.1:9/", "localhost,127.0.0.1", "direct"},
      {"https://[::1]:9/", "::1", "direct"},
      {"https://cs.example/", "", "p:1"},
  };
  for (const auto& c : cases) {
    Env env = base;
    env["NO_PROXY"] = c.no_proxy;
    EXPECT_EQ(choose(c.url, env), c.want) << c.url << " / " << c.no_proxy;
  }
}

TEST(ProxyRules, ProxiesTheClientCannotSpeakAreErrors) {
  struct Case {
    const char* value;
    const char* want;
  };
  const Case cases[] = {
      {"socks5://p:1080", "error: the proxy scheme socks5 is not supported"},
      {"https://p:443", "error: the proxy scheme https is not supported"},
      {"http://p:0", "error: the proxy setting is not a valid address"},
      {"http://p:70000", "error: the proxy setting is not a valid address"},
      {"http://p:80x", "error: the proxy setting is not a valid address"},
      {"http://:80", "error: the proxy setting is not a valid address"},
      {"http://[::1", "error: the proxy setting is not a valid address"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(choose("https://cs.example/", {{"https_proxy", c.value}}), c.want) << c.value;
}

TEST(PemCertificates, TakesEveryCertificateBlock) {
  const std::string text =
      "junk before\n"
      "-----BEGIN CERTIFICATE-----\r\nAQID\r\nBA==\r\n-----END CERTIFICATE-----\n"
      "-----BEGIN PRIVATE KEY-----\nBQY=\n-----END PRIVATE KEY-----\n"
      "-----BEGIN CERTIFICATE-----\n!!notbase64\n-----END CERTIFICATE-----\n"
      "-----BEGIN CERTIFICATE-----\nBwg=\n-----END CERTIFICATE-----\n"
      "-----BEGIN CERTIFICATE-----\nCQo=\n";  // cut off: no end line
  const auto got = pem_certificates(text);
  EXPECT_EQ(got, (std::vector<std::vector<std::uint8_t>>{{1, 2, 3, 4}, {7, 8}}));
  EXPECT_TRUE(pem_certificates("").empty());
}

}  // namespace
}  // namespace marrowind
