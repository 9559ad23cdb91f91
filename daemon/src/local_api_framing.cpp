#include "local_api_framing.h"

#include <algorithm>

namespace marrowind {

Result<std::string> read_line(PipeConnection& connection, Deadline deadline,
                              std::optional<Deadline> first_byte) {
  std::string buffer;
  char chunk[4096];
  bool first = true;
  for (;;) {
    auto n = connection.read(chunk, sizeof chunk,
                             first && first_byte ? std::min(*first_byte, deadline) : deadline);
    if (!n) {
      if (!first && n.error().broken_pipe) return buffer;
      return fail(n.error());
    }
    // A client that closed without writing is the broken pipe on every
    // transport (a socket reads 0 where a pipe fails), not an empty line.
    if (*n == 0) {
      if (first) return fail(broken_pipe_error());
      return buffer;
    }
    first = false;
    const std::size_t searched = buffer.size();
    buffer.append(chunk, *n);
    if (auto lf = buffer.find('\n', searched); lf != std::string::npos) {
      buffer.resize(lf);
      return buffer;
    }
    if (buffer.size() > kMaxRequestLine) return fail(OsError::custom("request too large"));
  }
}

void write_reply(PipeConnection& connection, const Response& response, Deadline deadline) {
  const std::string line = write_response(response);
  std::size_t done = 0;
  while (done < line.size()) {
    auto n = connection.write(line.data() + done, line.size() - done, deadline);
    if (!n || *n == 0) return;
    done += *n;
  }
}

}  // namespace marrowind
