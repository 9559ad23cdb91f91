
/*
 * Reads, writes, appends, measures and renames files and creates folders through Win32, returning
 * failures as Result errors. Reading, writing and appending share one path: open without following
 * a link, check that the handle is a plain file, then transfer the bytes. The check runs on the
 * open handle rather than the path, so what was checked is what gets used.
 */
#include <windows.h>

#include <algorithm>

#include "platform_fs.h"

namespace marrowind::platform {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  // Reports a failed close, which the destructor would drop. The member is invalidated first so
  // that the destructor cannot close the same handle again.
  Result<void> close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) return last_os_error();
    return {};
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The reparse point itself is opened, never what it points to.
HANDLE open_no_follow(const fs::path& path, DWORD access, DWORD disposition) {
  return CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// What was opened must be a plain file on a disk: a link or junction (its
// reparse point was opened, not followed), a folder, a device or a pipe is
// refused. A folder keeps the system's own error.
Result<void> check_regular(const fs::path& path, HANDLE h) {
  const DWORD type = GetFileType(h);
  if (type == FILE_TYPE_PIPE) return not_a_regular_file(path, "a named pipe");
  if (type != FILE_TYPE_DISK) return not_a_regular_file(path, "a device");
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return last_os_error();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return not_a_regular_file(path, "a link");
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return os_error(ERROR_ACCESS_DENIED);
  return {};
}

Result<void> write_all(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB: 2.5 GiB takes
    // three full writes of 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr)) return last_os_error();
    // Without this, a write that succeeds but takes no bytes would repeat forever.
    if (written == 0) return os_error(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
  return {};
}

// MOVEFILE_COPY_ALLOWED is not passed, so a file cannot be moved to another volume.
Result<void> move(const fs::path& from, const fs::path& to, DWORD flags) {
  if (!MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH))
    return last_os_error();
  return {};
}

}  // namespace

Result<std::string> read_file(const fs::path& path, std::size_t limit) {
  Handle h(open_no_follow(path, GENERIC_READ, OPEN_EXISTING));
  if (!h.valid()) return last_os_error();
  if (auto r = check_regular(path, h.get()); !r) return fail(r.error());
  std::string out;
  char buf[16384];
  while (out.size() <= limit) {
    // Reads up to one byte past the limit, so the caller can tell a file that is too long: with
    // limit 10, a 50-byte file returns 11 bytes and a 10-byte file returns 10.
    const DWORD want = static_cast<DWORD>(std::min(sizeof buf, limit + 1 - out.size()));
    DWORD n = 0;
    if (!ReadFile(h.get(), buf, want, &n, nullptr)) return last_os_error();
    if (n == 0) break;
    out.append(buf, n);
  }
  return out;
}

Result<void> write_file_synced(const fs::path& path, std::string_view bytes) {
  // Opened without truncating, so that what is not a file is refused
  // untouched; emptied once it is known to be one.
  Handle h(open_no_follow(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_ALWAYS));
  if (!h.valid()) return last_os_error();
  if (auto r = check_regular(path, h.get()); !r) return r;
  // A new handle is positioned at offset 0, so this cuts the file to nothing. A later failure
  // leaves it empty or partly written.
  if (!SetEndOfFile(h.get())) return last_os_error();
  if (auto r = write_all(h.get(), bytes); !r) return r;
  if (!FlushFileBuffers(h.get())) return last_os_error();
  return h.close();
}

Result<void> append_file(const fs::path& path, std::string_view bytes) {
  // Append access without FILE_WRITE_DATA makes each write land at the current end of the file.
  // Nothing is flushed here, unlike in write_file_synced.
  Handle h(
      open_no_follow(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_ALWAYS));
  if (!h.valid()) return last_os_error();
  if (auto r = check_regular(path, h.get()); !r) return r;
  if (auto r = write_all(h.get(), bytes); !r) return r;
  return h.close();
}

Result<std::uint64_t> file_size(const fs::path& path) {
  // Follows links, so the size is that of the target. Backup semantics let a folder be opened too.
  Handle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return last_os_error();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h.get(), &size)) return last_os_error();
  return static_cast<std::uint64_t>(size.QuadPart);
}

Result<void> rename_replace(const fs::path& from, const fs::path& to) {
  return move(from, to, MOVEFILE_REPLACE_EXISTING);
}

Result<void> rename_no_replace(const fs::path& from, const fs::path& to) {
  // With no replace flag, an existing target makes the move fail.
  return move(from, to, 0);
}

Result<void> sync_folder(const fs::path&) {
  // Renames are made with MOVEFILE_WRITE_THROUGH; a folder handle cannot be
  // flushed on its own.
  return {};
}

Result<void> create_folders(const fs::path& folder) {
  if (folder.empty()) return {};
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
    return os_error(ERROR_ALREADY_EXISTS);
  }
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder)
    if (auto r = create_folders(parent); !r) return r;
  // Another process may create the folder after the attribute check, so that error counts as
  // success.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return last_os_error();
  return {};
}

}  // namespace marrowind::platform
