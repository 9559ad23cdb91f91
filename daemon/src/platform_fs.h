#pragma once
// File primitives of the platform layer. Files are created private to the
// daemon's account and links are never followed when opening.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "result.h"

namespace marrowind::platform {

namespace fs = std::filesystem;

// The whole file; fails with not_found when it does not exist.
Result<std::string> read_file(const fs::path& path);
// Creates or truncates, writes every byte and flushes it to disk.
Result<void> write_file_synced(const fs::path& path, std::string_view bytes);
// Appends the bytes with one write, creating the file when missing.
Result<void> append_file(const fs::path& path, std::string_view bytes);
// Size in bytes, following links.
Result<std::uint64_t> file_size(const fs::path& path);
Result<void> rename_replace(const fs::path& from, const fs::path& to);
// Fails with already_exists when `to` exists.
Result<void> rename_no_replace(const fs::path& from, const fs::path& to);
// Makes a completed rename in the folder durable.
Result<void> sync_folder(const fs::path& folder);
// The folder and any missing parents, with default security.
Result<void> create_folders(const fs::path& folder);

}  // namespace marrowind::platform
