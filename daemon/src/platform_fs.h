#pragma once
// File primitives of the platform layer. Files are created private to the
// daemon's account and links are never followed when opening.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "os_error.h"
#include "result.h"

namespace marrowind::platform {

namespace fs = std::filesystem;

// The file's bytes, at most `limit` + 1 of them, so that a longer result
// tells a file larger than the limit without reading it all; fails with
// not_found when it does not exist.
Result<std::string> read_file(const fs::path& path, std::size_t limit);
// Opening never waits (a named pipe, a device) and never follows a link;
// anything but a regular file is refused with this error.
inline OsError not_a_regular_file(const fs::path& path, std::string_view kind) {
  return OsError::custom(path.string() + " is " + std::string(kind) + ", not a regular file");
}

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
