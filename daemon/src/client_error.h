#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "local_api.h"

namespace marrowind {

struct DaemonShared;

// Why a control-server call failed. The four kinds and their text forms are
// what logs, the status and the local API show.
struct ClientError {
  enum class Kind { Unauthorized, Server, Network, BadResponse };

  Kind kind = Kind::Network;
  std::string code;          // Server only
  std::uint16_t status = 0;  // Server only
  std::string message;       // Unauthorized and Server: the server's message; else the detail

  static ClientError unauthorized(std::string message);
  static ClientError server(std::string code, std::uint16_t status, std::string message);
  static ClientError network(std::string text);
  static ClientError bad_response(std::string text);

  std::string text() const;
};

// The local API's error code for a failed registration.
std::string client_error_code(const ClientError& error);

// Logs "register failed: ..." and gives the local client the code and the
// error's text form.
ErrorBody map_client_error(DaemonShared& shared, ClientError error);

// A failure text without its timings ("after 12 ms", "after 10001
// milliseconds"), which change between attempts at one lasting failure.
std::string without_timings(std::string_view text);

// "502 Bad Gateway", or "599 <unknown status code>".
std::string http_status_text(int status);

}  // namespace marrowind
