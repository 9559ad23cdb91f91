#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The whole file; none when it does not exist. Other errors throw
// SecureStorageError.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes `bytes` to path + ".tmp", flushes it to disk, then renames it over
// `path`, so a crash leaves either the old file or the new one.
void replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);
