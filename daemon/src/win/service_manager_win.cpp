// Placeholder of the service control manager side until it is written:
// every service operation fails with the fixed error text.

#include <windows.h>

#include <fmt/format.h>

#include <vector>

#include "service_manager.h"

namespace marrowind::platform {

Result<std::unique_ptr<ServiceManager>, ServiceError> open_service_manager(ManagerAccess) {
  return fail(ServiceError{});
}

Result<void, std::string> run_service_dispatcher(ServiceRun&) {
  return fail(fmt::format("not started by the service manager: {}", kServiceManagerError));
}

Result<std::filesystem::path> current_executable() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return last_os_error();
    if (n < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string_view installed_executable_name() {
  return "marrowind.exe";
}

}  // namespace marrowind::platform
