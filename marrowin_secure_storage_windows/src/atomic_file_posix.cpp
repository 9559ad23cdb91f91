/*
 * Reads a whole file into memory, and replaces a file so that a crash cannot leave a half-written
 * one. The new bytes go to a neighbour ending in ".tmp", which is flushed and closed before it is
 * renamed over the target. Failures become SecureStorageError with the errno text, except that
 * reading a missing file gives an empty result.
 */
#include "atomic_file.h"

#include "marrowin_secure_storage_windows/secure_storage_error.h"
#include "unique_fd_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {
[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
  throw SecureStorageError(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("cannot open", path);
  }
  std::string data;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot read", path);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  return data;
}

void replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path tmp = path.string() + ".tmp";
  // Mode 0600 counts only when the file is created. O_TRUNC drops leftovers of an interrupted run,
  // and O_NOFOLLOW makes the open fail on a symlink.
  UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) fail("cannot create", tmp);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", tmp);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) fail("cannot flush", tmp);
  // Closed by hand, because an error reported at close must still stop the rename.
  if (::close(fd.release()) != 0) fail("cannot close", tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace", path);
  // Make the rename itself durable.
  UniqueFd dir(::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}
