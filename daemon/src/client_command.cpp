#include "client_command.h"

namespace marrowind {

Result<void, std::string> run_client_command(const Options&, const Request&) {
  return fail(std::string("this build cannot talk to the daemon yet"));
}

}  // namespace marrowind
