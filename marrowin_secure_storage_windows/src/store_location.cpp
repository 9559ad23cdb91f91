/*
 * Works out where the store file and the POSIX key file live by trying environment variables in a
 * fixed order. The lookup is passed in as a function, so the path rules can run without the real
 * environment.
 */
#include "marrowin_secure_storage_windows/store_location.h"

#include <cstdlib>
#include <string>

EnvLookup processEnvironment() {
  return [](std::string_view name) -> std::optional<std::filesystem::path> {
#ifdef _WIN32
    // Widens character by character, which is right only for ASCII names.
    const std::wstring wide(name.begin(), name.end());
    const wchar_t* value = _wgetenv(wide.c_str());
#else
    const char* value = std::getenv(std::string(name).c_str());
#endif
    // An empty variable counts as unset, so the next candidate gets its turn.
    if (value == nullptr || *value == 0) return std::nullopt;
    return std::filesystem::path(value);
  };
}

namespace {
std::optional<std::filesystem::path> xdgConfigFolder(const EnvLookup& env) {
  if (auto xdg = env("XDG_CONFIG_HOME")) return xdg;
  if (auto home = env("HOME")) return *home / ".config";
  return std::nullopt;
}
}  // namespace

std::filesystem::path secureStoragePath(const EnvLookup& env,
                                        const std::filesystem::path& tempFolder) {
  // APPDATA is asked first on POSIX too. With only HOME=/home/u set, the result is
  // /home/u/.config/Marrowin/secure_storage.json.
  std::optional<std::filesystem::path> folder = env("APPDATA");
  if (!folder) folder = env("LOCALAPPDATA");
#ifndef _WIN32
  if (!folder) folder = xdgConfigFolder(env);
#endif
  if (!folder) folder = tempFolder;
  return *folder / "Marrowin" / "secure_storage.json";
}

std::filesystem::path defaultSecureStoragePath() {
  std::error_code ec;
  // If the system names no temporary folder, the current directory takes its place.
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return secureStoragePath(processEnvironment(), ec ? std::filesystem::path(".") : temp);
}

std::optional<std::filesystem::path> secureStorageKeyPath(const EnvLookup& env) {
  auto folder = xdgConfigFolder(env);
  // There is no temporary-folder fallback for the key, unlike for the store file.
  if (!folder) return std::nullopt;
  return *folder / "Marrowin" / "secure_storage.key";
}
