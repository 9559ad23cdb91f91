/*
 * Supplies the Win32 operations for preparing the daemon's data folder: finding out what stands at
 * the path, who owns it and whom its access list admits, and removing a link, tightening a folder
 * or creating one. prepare_data_dir hands them to prepare_data_dir_with, which receives the folder
 * and the clock along with them. The steps share no state; each goes back to the path, and
 * creating and tightening draw on the same descriptor string.
 */
#include <windows.h>

#include <accctrl.h>
#include <aclapi.h>
#include <sddl.h>

#include "data_folder.h"
#include "data_folder_steps.h"
#include "win/win_text.h"

namespace marrowind {
namespace {

// SYSTEM and Administrators only, inherited by everything inside, nothing
// inherited from the parent. The owner is set to Administrators rather than
// left to the creating token: where administrators' objects default to the
// creator as owner, the folder would otherwise fail its own owner check at
// the next start and be moved aside with the device's state.
constexpr const wchar_t* kFolderSddl = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Each step releases the handles and descriptors it obtained before it returns. Error codes are
// read before that release, since CloseHandle and LocalFree may change the thread's last error.
class Win32FolderSteps final : public DataFolderSteps {
 public:
  Result<FolderEntry> inspect(const std::filesystem::path& folder) override {
    // The entry itself: a link is opened, not followed.
    const HANDLE h =
        CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A missing entry is an answer, not a failure; other errors, such as denied access, are passed
    // on. Opening a directory this way needs FILE_FLAG_BACKUP_SEMANTICS.
    if (h == INVALID_HANDLE_VALUE) {
      const OsError e = last_os_error();
      if (e.not_found) return FolderEntry::missing;
      return fail(e);
    }
    FILE_ATTRIBUTE_TAG_INFO info{};
    const bool read = GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info);
    const OsError e = read ? OsError{} : last_os_error();
    CloseHandle(h);
    if (!read) return fail(e);
    // Tested before the directory attribute, because a junction or directory symlink carries that
    // attribute too and would pass for a plain folder. Reparse points whose tag does not stand for
    // another name go on to the directory test.
    if ((info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        IsReparseTagNameSurrogate(info.ReparseTag))
      return FolderEntry::name_surrogate;
    if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FolderEntry::not_a_folder;
    return FolderEntry::folder;
  }

  // Removes the link itself and leaves its target alone. RemoveDirectoryW handles junctions and
  // directory symlinks, DeleteFileW file symlinks; if both fail, the error reported is the second
  // one's. An ordinary empty folder or a file would be deleted as well, so call it only for an
  // entry found to be a link.
  Result<void> remove_link(const std::filesystem::path& folder) override {
    if (RemoveDirectoryW(folder.c_str())) return {};
    if (DeleteFileW(folder.c_str())) return {};
    return last_os_error();
  }

  Result<std::string> owner_sid(const std::filesystem::path& folder) override {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD status =
        GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &sd);
    // This API returns its error code directly, so the code is taken from status and not from the
    // last error.
    if (status != ERROR_SUCCESS) return os_error(static_cast<int>(status));
    wchar_t* text = nullptr;
    const bool converted = ConvertSidToStringSidW(owner, &text) != 0;
    const OsError e = converted ? OsError{} : last_os_error();
    std::string sid = converted ? win::narrow(text) : std::string();
    if (text != nullptr) LocalFree(text);
    // owner points into this descriptor, so it is freed only after the SID has been converted.
    LocalFree(sd);
    if (!converted) return fail(e);
    return sid;
  }

  // Answers whether the list is cut off from its parent and its allow entries name only SYSTEM or
  // Administrators. It looks at who is named, not at which rights they get. A protected list with
  // no entries passes, as it grants nothing.
  Result<bool> private_access_list(const std::filesystem::path& folder) override {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD status =
        GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &sd);
    if (status != ERROR_SUCCESS) return os_error(static_cast<int>(status));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // Without the protected flag, entries could still be inherited from the parent folder. The
    // null test also guards the loop's use of dacl.
    bool only_ours = GetSecurityDescriptorControl(sd, &control, &revision) &&
                     (control & SE_DACL_PROTECTED) != 0 && dacl != nullptr;  // null: everyone
    for (DWORD i = 0; only_ours && i < dacl->AceCount; ++i) {
      void* ace = nullptr;
      if (!GetAce(dacl, i, &ace)) {
        only_ours = false;
        break;
      }
      const auto* header = static_cast<ACE_HEADER*>(ace);
      if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;  // takes away, grants nothing
      if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
        only_ours = false;  // an entry of a kind this check does not read
        break;
      }
      // The SID is stored inside the entry, starting at SidStart, so it is valid only until sd is
      // freed.
      PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
      only_ours = IsWellKnownSid(sid, WinLocalSystemSid) ||
                  IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
    }
    LocalFree(sd);
    return only_ours;
  }

  // Replaces the access list of an existing folder and leaves its owner as it is: only the DACL
  // part of kFolderSddl is passed on.
  Result<void> apply_protected_access_list(const std::filesystem::path& folder) override {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kFolderSddl, SDDL_REVISION_1, &sd,
                                                              nullptr))
      return last_os_error();
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present) {
      const OsError e = last_os_error();
      LocalFree(sd);
      return fail(e);
    }
    // A copy, because SetNamedSecurityInfoW takes a pointer to non-const characters.
    std::wstring name = folder.wstring();
    const DWORD status =
        SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, dacl, nullptr);
    LocalFree(sd);
    if (status != ERROR_SUCCESS) return os_error(static_cast<int>(status));
    return {};
  }

  // The descriptor goes in with the creation itself, so the folder never exists with a looser
  // list. CreateDirectoryW fails if the name is already taken, so an existing folder is never
  // reported as newly made.
  Result<void> create_protected(const std::filesystem::path& folder) override {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kFolderSddl, SDDL_REVISION_1, &sd,
                                                              nullptr))
      return last_os_error();
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    const bool made = CreateDirectoryW(folder.c_str(), &sa) != 0;
    const DWORD err = GetLastError();
    LocalFree(sd);
    if (!made) return os_error(static_cast<int>(err));
    return {};
  }
};

}  // namespace

Result<std::optional<std::string>> prepare_data_dir(const std::filesystem::path& folder,
                                                    const WallClock& clock) {
  Win32FolderSteps steps;
  return prepare_data_dir_with(steps, folder, clock);
}

}  // namespace marrowind
