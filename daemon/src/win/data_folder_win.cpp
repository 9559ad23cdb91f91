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
// inherited from the parent.
constexpr const wchar_t* kFolderSddl = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

class Win32FolderSteps final : public DataFolderSteps {
 public:
  Result<FolderEntry> inspect(const std::filesystem::path& folder) override {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(folder.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      const OsError e = last_os_error();
      if (e.not_found) return FolderEntry::missing;
      return fail(e);
    }
    FindClose(find);
    // The find data carries the reparse tag of the entry itself.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        IsReparseTagNameSurrogate(data.dwReserved0))
      return FolderEntry::name_surrogate;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FolderEntry::not_a_folder;
    return FolderEntry::folder;
  }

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
    if (status != ERROR_SUCCESS) return os_error(static_cast<int>(status));
    wchar_t* text = nullptr;
    const bool converted = ConvertSidToStringSidW(owner, &text) != 0;
    const OsError e = converted ? OsError{} : last_os_error();
    std::string sid = converted ? win::narrow(text) : std::string();
    if (text != nullptr) LocalFree(text);
    LocalFree(sd);
    if (!converted) return fail(e);
    return sid;
  }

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
