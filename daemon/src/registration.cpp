#include "registration.h"

namespace marrowind {

Result<void, ErrorBody> handle_up(DaemonShared&, const Request::Up&, const Caller&) {
  return ErrorBody{"internal", "Connecting is not available in this build"};
}

}  // namespace marrowind
