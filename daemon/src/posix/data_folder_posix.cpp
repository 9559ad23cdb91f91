#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "data_folder.h"
#include "quarantine.h"

namespace marrowind {

Result<std::optional<std::string>> prepare_data_dir(const std::filesystem::path& folder,
                                                    const WallClock& clock) {
  // Only root may hold the service identity; a folder made by anyone else
  // would be theirs to read and to plant files in.
  if (::geteuid() != 0) return os_error(EACCES);

  std::optional<std::string> note;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) return last_os_error();
  } else if (S_ISLNK(st.st_mode)) {
    // Only the link goes; whatever it points to is never touched.
    if (::unlink(folder.c_str()) != 0) return last_os_error();
    note = fmt::format("the data folder was a link; removed it");
  } else if (!S_ISDIR(st.st_mode) || st.st_uid != 0 || (st.st_mode & 022) != 0) {
    // A file, a folder of another user, or one others may write to: its
    // contents cannot be trusted. Kept aside, never read again.
    auto moved = quarantine_path(folder, "untrusted-", clock);
    if (!moved) return fail(moved.error());
    note = fmt::format("the data folder was not trusted; moved aside to {}",
                       moved->filename().string());
  } else {
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return last_os_error();
    return note;
  }
  if (::mkdir(folder.c_str(), 0700) != 0) return last_os_error();
  // The umask may have taken bits away, never added any; set them exactly.
  if (::chmod(folder.c_str(), 0700) != 0) return last_os_error();
  return note;
}

}  // namespace marrowind
