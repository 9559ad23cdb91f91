/*
 * The Windows side of the same two operations, built on Win32 handles. A replacement is written to
 * a ".tmp" neighbour, flushed, closed and then moved over the target, in that order. Failures
 * throw SecureStorageError with the GetLastError number.
 */
#ifdef _WIN32
#include "atomic_file.h"

#include "marrowin_secure_storage_windows/secure_storage_error.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace {
[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
  throw SecureStorageError(std::string(what) + " " + path.string() + " (os error " +
                           std::to_string(GetLastError()) + ")");
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  // Hands the handle over and leaves INVALID_HANDLE_VALUE behind, so the destructor does not close
  // it a second time.
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE h_;
};
}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A missing folder counts as a missing file, which is the normal state before the first save.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    fail("cannot open", path);
  }
  std::string data;
  char buffer[8192];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) fail("cannot read", path);
    if (n == 0) break;
    data.append(buffer, n);
  }
  return data;
}

void replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path tmp = path.wstring() + L".tmp";
  Handle file(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) fail("cannot create", tmp);
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    // WriteFile takes a 32-bit count, so a call offers at most 1 MiB: 2.5 MiB goes out as 1, 1 and
    // 0.5 MiB.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &n, nullptr)) fail("cannot write", tmp);
    done += n;
  }
  if (!FlushFileBuffers(file.get())) fail("cannot flush", tmp);
  // The handle was opened with no sharing, so the move below would fail while it is still open.
  CloseHandle(file.release());
  if (!MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    fail("cannot replace", path);
  }
}
#endif
