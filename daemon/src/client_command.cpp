#include "client_command.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "local_api_server.h"
#include "pipe_server.h"
#include "service_manager.h"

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
  std::size_t written = 0;
  while (written < line.size()) {
    auto n = pipe.write(line.data() + written, line.size() - written);
    if (!n) {
      pipe.close();
      return fail(std::move(n).error());
    }
    written += n.value();
  }
  auto reply = read_line(pipe, std::chrono::steady_clock::now() + kReplyWait);
  pipe.close();
  return reply;
}

void print_status(const Status& s) {
  std::string out = fmt::format("state:          {}\n", s.state);
  if (s.device)
    out += fmt::format("device:         {} {} ({})\n", s.device->name,
                       s.device->mesh_ip.value_or("-"), s.device->id);
  out += fmt::format("server:         {}\n", s.server.value_or("-"));
  out += fmt::format("last contact:   {}\n", s.last_contact.value_or("never"));
  out += fmt::format("owner:          {}\n", s.owner.value_or("-"));
  out += fmt::format("before sign-in: {}\n", s.unattended ? "on" : "off");
  if (s.error) out += fmt::format("last error:     {}\n", *s.error);
  std::fwrite(out.data(), 1, out.size(), stdout);
}

void print_json(const Response& response) {
  // The compact writer already gives the keys in their order and absent
  // values as null; only the layout changes.
  const auto j = nlohmann::ordered_json::parse(write_response(response));
  const std::string out =
      j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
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
  if (!response) return fail(fmt::format("cannot reach the daemon: {}", response.error()));

  if (options.flag("json")) {
    print_json(response.value());
    return {};
  }
  if (response->error)
    return fail(fmt::format("{} ({})", response->error->message, response->error->code));
  if (response->status) print_status(*response->status);
  return {};
}

}  // namespace marrowind
