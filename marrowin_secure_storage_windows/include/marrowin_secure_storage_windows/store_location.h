#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// Reads one environment variable; none when it is unset or empty.
using EnvLookup = std::function<std::optional<std::filesystem::path>(std::string_view name)>;

EnvLookup processEnvironment();

// "<folder>/Marrowin/secure_storage.json", the folder being APPDATA, else
// LOCALAPPDATA, else (POSIX only) the XDG config folder, else `tempFolder`.
std::filesystem::path secureStoragePath(const EnvLookup& env,
                                        const std::filesystem::path& tempFolder);
std::filesystem::path defaultSecureStoragePath();

// POSIX only: the per-user key of the stand-in protection,
// "${XDG_CONFIG_HOME:-$HOME/.config}/Marrowin/secure_storage.key"; none when
// neither variable is set.
std::optional<std::filesystem::path> secureStorageKeyPath(const EnvLookup& env);
