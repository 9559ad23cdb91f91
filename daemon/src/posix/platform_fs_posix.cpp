#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform_fs.h"

namespace marrowind::platform {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the close's own failure (a late write error).
  Result<void> close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return last_os_error();
    return {};
  }

 private:
  int fd_;
};

Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

const char* kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Opens without waiting and without following a link, and refuses what is
// not a regular file: a named pipe would block the open or the read, a
// device never ends. A folder keeps the system's own error.
Result<Fd> open_regular(const fs::path& path, int flags, mode_t mode = 0) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
  if (fd < 0) {
    const OsError error = last_os_error();
    // A link, or a named pipe opened for writing with no reader.
    struct stat st {};
    if ((error.code == ELOOP || error.code == ENXIO) && ::lstat(path.c_str(), &st) == 0 &&
        !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
      return not_a_regular_file(path, kind_of(st.st_mode));
    return error;
  }
  Fd opened(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return last_os_error();
  if (S_ISDIR(st.st_mode)) return os_error(EISDIR);
  if (!S_ISREG(st.st_mode)) return not_a_regular_file(path, kind_of(st.st_mode));
  // Regular files do not block; the flag only had to keep the open from
  // waiting.
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return opened;
}

}  // namespace

Result<std::string> read_file(const fs::path& path, std::size_t limit) {
  auto fd = open_regular(path, O_RDONLY);
  if (!fd) return fail(fd.error());
  std::string out;
  char buf[16384];
  while (out.size() <= limit) {
    const std::size_t want = std::min(sizeof buf, limit + 1 - out.size());
    const ssize_t n = ::read(fd->get(), buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

Result<void> write_file_synced(const fs::path& path, std::string_view bytes) {
  // Truncated only once it is known to be a regular file.
  auto fd = open_regular(path, O_WRONLY | O_CREAT, 0600);
  if (!fd) return fail(fd.error());
  if (::ftruncate(fd->get(), 0) != 0) return last_os_error();
  if (auto r = write_all(fd->get(), bytes); !r) return r;
  if (::fsync(fd->get()) != 0) return last_os_error();
  return fd->close();
}

Result<void> append_file(const fs::path& path, std::string_view bytes) {
  auto fd = open_regular(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (!fd) return fail(fd.error());
  if (auto r = write_all(fd->get(), bytes); !r) return r;
  return fd->close();
}

Result<std::uint64_t> file_size(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return last_os_error();
  return static_cast<std::uint64_t>(st.st_size);
}

Result<void> rename_replace(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return last_os_error();
  return {};
}

Result<void> rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL) return last_os_error();
  // A file system without the flag: check, then rename (the folder is ours).
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return os_error(EEXIST);
  return rename_replace(from, to);
}

Result<void> sync_folder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return last_os_error();
  if (::fsync(fd.get()) != 0) return last_os_error();
  return {};
}

Result<void> create_folders(const fs::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return os_error(ec.value());
  return {};
}

}  // namespace marrowind::platform
