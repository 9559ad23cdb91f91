/*
 * Registers the device with a server, or switches an already registered one back on. Request
 * values are normalized or replaced by defaults, then handle_up works in two holds of state_lock:
 * the first checks the caller, picks the key pair and builds the body, the second writes the
 * server's answer into the state. The HTTP exchange runs between them without the lock, so the new
 * identity enters the state only in the second hold.
 */
#include "registration.h"

#include <fmt/format.h>

#include <array>

#include "control_client.h"
#include "owner_rule.h"
#include "text_escape.h"
#include "unicode_text.h"

namespace marrowind {
namespace {

constexpr std::size_t kMaxServerUrl = 300;
constexpr std::size_t kMaxDeviceName = 32;
constexpr std::size_t kMaxOsVersion = 64;
constexpr const char* kFallbackName = "windows-pc";
constexpr std::array<std::string_view, 7> kKinds = {"tv",     "phone",  "other",  "laptop",
                                                    "server", "tablet", "desktop"};

ErrorBody bad_server_url() {
  return ErrorBody{"bad_request", "server must be an http(s) URL"};
}

ErrorBody bad_device_key() {
  return ErrorBody{"internal", "Bad device key"};
}

// The match is exact and case-sensitive: "laptop" is kept, while "Laptop", an unknown word or no
// value gives "desktop".
std::string choose_kind(const std::optional<std::string>& kind) {
  for (auto k : kKinds)
    if (kind && *kind == k) return std::string(k);
  return "desktop";
}

// The limit counts bytes after trimming. A text of 65 bytes is not cut but dropped for the
// daemon's own, as is a blank one.
std::string choose_os_text(const std::optional<std::string>& given, const std::string& own) {
  if (given) {
    const std::string_view trimmed = trim_unicode_space(*given);
    if (!trimmed.empty() && trimmed.size() <= kMaxOsVersion) return std::string(trimmed);
  }
  return own;
}

}  // namespace

Result<std::string, ErrorBody> normalize_server_url(std::string_view text) {
  std::string_view url = trim_unicode_space(text);
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  std::string_view rest;
  if (url.substr(0, 8) == "https://") {
    rest = url.substr(8);
  } else if (url.substr(0, 7) == "http://") {
    rest = url.substr(7);
  } else {
    return bad_server_url();
  }
  if (rest.empty() || rest.front() == '/') return bad_server_url();
  if (url.size() > kMaxServerUrl) return bad_server_url();
  if (url.find_first_of(" #?@\\") != std::string_view::npos) return bad_server_url();
  return std::string(url);
}

// Each run of characters that yield no letter or digit becomes one "-": "Anna's PC" gives
// "anna-s-pc".
std::string device_name_slug(std::string_view text) {
  std::string out;
  auto separator = [&] {
    if (out.empty() || out.back() != '-') out.push_back('-');
  };
  for (char32_t c : decode_utf8(trim_unicode_space(text))) {
    // Lower-casing by the Unicode rules only matters where it yields ASCII
    // letters: A-Z, the Kelvin sign, and the dotted capital I (i + U+0307).
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (c == 0x212A) c = U'k';
    if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
      out.push_back(static_cast<char>(c));
    } else if (c == 0x0130) {
      out.push_back('i');
      separator();
    } else {
      separator();
    }
  }
  auto strip = [&out] {
    while (!out.empty() && out.back() == '-') out.pop_back();
  };
  strip();
  const std::size_t lead = out.find_first_not_of('-');
  out.erase(0, lead == std::string::npos ? out.size() : lead);
  if (out.size() > kMaxDeviceName) out.resize(kMaxDeviceName);
  // The cut at 32 can fall right after a "-", so the end is stripped once more.
  strip();
  return out.empty() ? kFallbackName : out;
}

Result<NodeKeyPair, ErrorBody> derive_node_key(const State& state, const std::string& server) {
  std::optional<std::string> kept;
  // The strings must match exactly, so `server` has to be in the normalized form that handle_up
  // stores.
  if (state.server == server && state.node_private_key) kept = state.node_private_key;
  auto pair = make_node_key_pair(kept);
  if (!pair) return bad_device_key();
  return std::move(*pair);
}

Result<void, ErrorBody> handle_up(DaemonShared& shared, const Request::Up& up,
                                  const Caller& caller) {
  auto server = normalize_server_url(up.server);
  if (!server) return server.error();

  RegisterBody body;
  std::string private_text;
  {
    std::unique_lock lock(shared.state_lock);
    if (auto allowed = check_owner(shared.state, caller); !allowed) return allowed.error();

    std::string auth_key;
    if (up.auth_key) auth_key = std::string(trim_unicode_space(*up.auth_key));
    // A key made only of spaces counts as none. Without a key the call can only resume a
    // registration with the same server; the name, kind and OS version sent are then ignored.
    if (auth_key.empty()) {
      if (shared.state.device_token && shared.state.server == *server) {
        shared.state.want_running = true;
        log_line(shared.logger, "up");
        return commit_state(shared);
      }
      return ErrorBody{"needs_login",
                       "This device is not registered with that server yet; an auth key is "
                       "needed."};
    }

    auto keys = derive_node_key(shared.state, *server);
    if (!keys) return keys.error();
    // The private half stays out of the body and waits here until the server has accepted the
    // registration.
    private_text = std::move(keys->private_text);

    body.name = device_name_slug(up.name ? *up.name : shared.host_name);
    body.kind = choose_kind(up.kind);
    body.os_version = choose_os_text(up.os_version, shared.os_text);
    body.node_key = std::move(keys->node_key);
    body.hostname = shared.host_name;
    body.auth_key = std::move(auth_key);
    ++shared.status.registrations_begun;
    ++shared.status.registrations_running;
  }
  // Until the exchange has ended the poll loop holds back: the server may
  // already have replaced the token that it polls with.
  struct Running {
    DaemonShared& shared;
    bool counted = true;
    // Covers the early returns and exceptions during the exchange, so a failed registration does
    // not stay counted as running.
    ~Running() {
      if (!counted) return;
      std::lock_guard lock(shared.state_lock);
      --shared.status.registrations_running;
      shared.notify_changed();
    }
  } running{shared};

  // No lock during the exchange: status requests and the poll loop go on.
  auto client = build_http_client(http_client_settings(shared.timings));
  if (!client) return ErrorBody{"network", client.error().text()};
  auto registered = register_device(*client.value(), *server, body);
  if (!registered) return map_client_error(shared, std::move(registered.error()));
  RegisterResponse& answer = registered.value();

  std::unique_lock lock(shared.state_lock);
  // The count falls in the same hold that stores the new identity. Clearing `counted` keeps the
  // destructor from lowering it a second time, which would wrap the unsigned value.
  --shared.status.registrations_running;
  running.counted = false;
  State& s = shared.state;
  s.server = *server;
  s.device_id = answer.device.id;
  s.device_token = std::move(answer.device_token);
  s.node_private_key = std::move(private_text);
  s.name = answer.device.name;
  s.mesh_ip = answer.device.mesh_ip;
  s.fqdn = answer.device.fqdn;
  // The caller who registers becomes the owner, replacing an earlier one.
  s.owner_sid = caller.sid;
  s.owner_name = caller.account_name;
  s.want_running = true;
  shared.status.approved = answer.device.approved;
  shared.status.last_error.reset();
  shared.status.last_contact.reset();
  log_line(shared.logger, fmt::format("registered as {} for {}", escape_control(answer.device.id),
                                      escape_control(caller.account_name)));
  return commit_state(shared);
}

}  // namespace marrowind
