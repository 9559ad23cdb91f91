/*
 * Asks Windows for the system folder in UTF-16 and converts it to UTF-8, giving none when a step
 * fails.
 */
#include "system_folder.h"

#include <windows.h>

#include <vector>

namespace mw::daemon_system {

std::optional<std::string> systemFolder() {
  std::vector<wchar_t> wide(MAX_PATH + 1);
  UINT n = GetSystemDirectoryW(wide.data(), static_cast<UINT>(wide.size()));
  // For a buffer that is too small the call returns the size needed with the terminating null; on
  // success, the length without it.
  if (n >= wide.size()) {
    wide.resize(n + 1);
    n = GetSystemDirectoryW(wide.data(), static_cast<UINT>(wide.size()));
  }
  if (n == 0 || n >= wide.size()) return std::nullopt;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(n), nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string folder(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(n), folder.data(), bytes, nullptr,
                      nullptr);
  return folder;
}

}  // namespace mw::daemon_system
