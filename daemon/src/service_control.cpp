#include "service_control.h"

namespace marrowind {

Result<void, std::string> install_service() {
  return fail(std::string("this build cannot install the service yet"));
}

Result<void, std::string> uninstall_service(bool) {
  return fail(std::string("this build cannot remove the service yet"));
}

Result<void, std::string> run_service_dispatcher() {
  return fail(std::string("this build cannot run as a service yet"));
}

}  // namespace marrowind
