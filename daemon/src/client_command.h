#pragma once

#include <string>

#include "cli.h"
#include "local_api.h"

namespace marrowind {

// Sends one request to the running daemon and prints the reply.
Result<void, std::string> run_client_command(const Options& options, const Request& request);

}  // namespace marrowind
