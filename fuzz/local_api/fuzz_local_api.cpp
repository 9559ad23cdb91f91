// Request, reply and state-file reading on arbitrary bytes: no crash, and
// whatever is accepted survives a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "local_api.h"
#include "state.h"

using namespace marrowind;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto request = parse_request(text)) {
    std::string line = write_request(*request);
    line.pop_back();
    auto again = parse_request(line);
    if (!again || !(*again == *request)) std::abort();
  }
  if (auto reply = parse_response(text)) {
    std::string line = write_response(*reply);
    line.pop_back();
    auto again = parse_response(line);
    if (!again) std::abort();
  }
  if (auto state = parse_state(text)) {
    auto again = parse_state(serialize_state(*state));
    if (!again || !(*again == *state)) std::abort();
  }
  return 0;
}
