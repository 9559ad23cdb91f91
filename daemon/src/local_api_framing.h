#pragma once
// The local API's framing: one line each way on a connection.

#include <optional>
#include <string>

#include "local_api.h"
#include "pipe_server.h"

namespace marrowind {

// Reads one line (without its line feed) from the connection; a second
// line is discarded. Fails with "request too large" past 64 KiB without a
// line feed, and with timed_out at the deadline, or at `first_byte` when
// nothing at all has arrived by then.
Result<std::string> read_line(PipeConnection& connection, Deadline deadline,
                              std::optional<Deadline> first_byte = std::nullopt);

// Writes the reply's line until the deadline; a reply that cannot be
// written is dropped.
void write_reply(PipeConnection& connection, const Response& response, Deadline deadline);

}  // namespace marrowind
