#include "data_folder_steps.h"

#include <fmt/format.h>

#include "quarantine.h"

namespace marrowind {

Result<std::optional<std::string>> prepare_data_dir_with(DataFolderSteps& steps,
                                                         const std::filesystem::path& folder,
                                                         const WallClock& clock) {
  std::optional<std::string> note;
  auto entry = steps.inspect(folder);
  if (!entry) return fail(entry.error());
  switch (entry.value()) {
    case FolderEntry::missing:
      break;
    case FolderEntry::name_surrogate:
      if (auto r = steps.remove_link(folder); !r) return fail(r.error());
      note = "the data folder was a link; removed it";
      break;
    case FolderEntry::folder: {
      auto owner = steps.owner_sid(folder);
      if (!owner) return fail(owner.error());
      if (owner.value() == kSystemSid || owner.value() == kAdministratorsSid) {
        // The owner vouches for the contents, not for who else was let in:
        // the state file holds the device token and the node key.
        auto only_ours = steps.private_access_list(folder);
        if (!only_ours) return fail(only_ours.error());
        if (!only_ours.value())
          if (auto r = steps.apply_protected_access_list(folder); !r) return fail(r.error());
        return note;
      }
      [[fallthrough]];
    }
    case FolderEntry::not_a_folder: {
      // Someone else could have planted or read files in it: kept aside,
      // never read again.
      auto moved = quarantine_path(folder, "untrusted-", clock);
      if (!moved) return fail(moved.error());
      note = fmt::format("the data folder was not trusted; moved aside to {}",
                         moved->filename().string());
      break;
    }
  }
  if (auto r = steps.create_protected(folder); !r) return fail(r.error());
  return note;
}

}  // namespace marrowind
