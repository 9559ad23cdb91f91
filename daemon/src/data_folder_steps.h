#pragma once
// The decisions of making the Windows service data folder trustworthy,
// apart from the system calls, so that they are tested on any platform.

#include <filesystem>
#include <optional>
#include <string>

#include "clock.h"
#include "result.h"

namespace marrowind {

// What the path itself is, links not followed.
enum class FolderEntry {
  missing,
  name_surrogate,  // a symbolic link or a junction
  not_a_folder,    // a file, or a reparse point of another kind that is no folder
  folder,
};

class DataFolderSteps {
 public:
  virtual ~DataFolderSteps() = default;
  virtual Result<FolderEntry> inspect(const std::filesystem::path& folder) = 0;
  // Removes the link itself, never its target.
  virtual Result<void> remove_link(const std::filesystem::path& folder) = 0;
  // The owner's SID in string form.
  virtual Result<std::string> owner_sid(const std::filesystem::path& folder) = 0;
  // Whether the folder's access list is protected and grants nothing to
  // anyone but SYSTEM and Administrators.
  virtual Result<bool> private_access_list(const std::filesystem::path& folder) = 0;
  // Replaces the access list with the protected one of create_protected;
  // what is inside inherits it.
  virtual Result<void> apply_protected_access_list(const std::filesystem::path& folder) = 0;
  // Creates the folder (not its parents) private to SYSTEM and Administrators.
  virtual Result<void> create_protected(const std::filesystem::path& folder) = 0;
};

inline constexpr const char* kSystemSid = "S-1-5-18";
inline constexpr const char* kAdministratorsSid = "S-1-5-32-544";

// A folder owned by SYSTEM or Administrators is kept with its contents (its
// access list made private again when it grants more); a link is removed, anything else moved
// aside, and a fresh protected folder made. Gives what the log should show, as prepare_data_dir
// does.
Result<std::optional<std::string>> prepare_data_dir_with(DataFolderSteps& steps,
                                                         const std::filesystem::path& folder,
                                                         const WallClock& clock);

}  // namespace marrowind
