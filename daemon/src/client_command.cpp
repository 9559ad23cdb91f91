#include "client_command.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "local_api_framing.h"
#include "pipe_server.h"
#include "service_manager.h"
#include "text_escape.h"

namespace marrowind {

namespace {

// The daemon answers within its own limits; this only keeps a stuck peer
// from holding the command line forever.
constexpr auto kReplyWait = std::chrono::minutes(2);

Result<std::string> exchange(RunMode mode, const Request& request) {
  auto connection = connect_pipe(mode);
  if (!connection) return fail(std::move(connection).error());
  auto& pipe = *connection.value();
  const std::string line = write_request(request);
  const auto deadline = std::chrono::steady_clock::now() + kReplyWait;
  std::size_t written = 0;
  while (written < line.size()) {
    auto n = pipe.write(line.data() + written, line.size() - written, deadline);
    if (!n) {
      pipe.close();
      return fail(std::move(n).error());
    }
    written += n.value();
  }
  auto reply = read_line(pipe, deadline);
  pipe.close();
  return reply;
}

void print_status(const Status& s) {
  // Names, addresses and errors come from the server or another user: a
  // control character in them must not reach the terminal as one.
  const auto shown = [](const std::optional<std::string>& v, std::string_view none) {
    return v ? escape_control(*v) : std::string(none);
  };
  std::string out = fmt::format("state:          {}\n", escape_control(s.state));
  if (s.device)
    out += fmt::format("device:         {} {} ({})\n", escape_control(s.device->name),
                       shown(s.device->mesh_ip, "-"), escape_control(s.device->id));
  out += fmt::format("server:         {}\n", shown(s.server, "-"));
  out += fmt::format("last contact:   {}\n", shown(s.last_contact, "never"));
  out += fmt::format("owner:          {}\n", shown(s.owner, "-"));
  out += fmt::format("before sign-in: {}\n", s.unattended ? "on" : "off");
  if (s.error) out += fmt::format("last error:     {}\n", escape_control(*s.error));
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// The JSON writer escapes only the controls below 0x20; DEL, the C1
// controls (U+0080 to U+009F, such as the terminal's CSI U+009B), the
// bidirectional controls and the line and paragraph separators get the
// same \u form. The text is valid UTF-8, so those bytes occur only as
// these characters.
std::string escape_other_controls(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  const auto byte = [&](std::size_t k) {
    return k < json.size() ? static_cast<unsigned char>(json[k]) : static_cast<unsigned char>(0);
  };
  for (std::size_t i = 0; i < json.size(); ++i) {
    const unsigned char c = byte(i);
    const unsigned char next = byte(i + 1);
    if (c == 0x7F) {
      out += "\\u007f";
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += fmt::format("\\u{:04x}", next);
      ++i;
    } else if (c == 0xD8 && next == 0x9C) {  // U+061C
      out += "\\u061c";
      ++i;
    } else if (c == 0xE2 && next == 0x80 &&
               (byte(i + 2) == 0x8E || byte(i + 2) == 0x8F ||
                (byte(i + 2) >= 0xA8 && byte(i + 2) <= 0xAE))) {  // U+200E-F, U+2028-E
      out += fmt::format("\\u20{:02x}", byte(i + 2) - 0x80);
      i += 2;
    } else if (c == 0xE2 && next == 0x81 && byte(i + 2) >= 0xA6 &&
               byte(i + 2) <= 0xA9) {  // U+2066-9
      out += fmt::format("\\u20{:02x}", byte(i + 2) - 0x80 + 0x40);
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void print_json(const Response& response) {
  // The compact writer already gives the keys in their order and absent
  // values as null; only the layout changes.
  const auto j = nlohmann::ordered_json::parse(write_response(response));
  const std::string out = escape_other_controls(j.dump(
                              2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) +
                          "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace

Result<void, std::string> run_client_command(const Options& options, const Request& request) {
  const RunMode mode = options.flag("dev") ? RunMode::Dev : RunMode::Console;
  auto line = exchange(mode, request);
  if (!line) {
    if (line.error().not_found)
      return fail(fmt::format("the Marrowin daemon is not running (service: {})",
                              platform::service_state_text(platform::query_service_state())));
    return fail(fmt::format("cannot reach the daemon: {}", line.error().text()));
  }
  auto response = parse_response(line.value());
  if (!response)
    return fail(fmt::format("cannot reach the daemon: {}", escape_control(response.error())));

  if (options.flag("json")) {
    print_json(response.value());
    return {};
  }
  if (response->error)
    return fail(fmt::format("{} ({})", escape_control(response->error->message),
                            escape_control(response->error->code)));
  if (response->status) print_status(*response->status);
  return {};
}

}  // namespace marrowind
