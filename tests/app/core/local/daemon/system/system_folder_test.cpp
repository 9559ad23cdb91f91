/*
 * Checks that the system folder the client uses is the one Windows itself reports, as a UTF-8 path
 * without a trailing backslash, and that changed environment variables don't move it. On other
 * platforms the single test expects no folder.
 */
#include "system_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>

#include <cwctype>
#include <string>

namespace sys = mw::daemon_system;

namespace {

// Converts in two calls, the first to measure and the second to write. Invalid UTF-8 makes the
// first return 0, so the result is empty, and the test takes that as its sign of a bad path.
std::wstring wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Windows paths ignore case, so both sides are lowered before they are compared.
std::wstring lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

bool isFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The client starts reg.exe and PowerShell by absolute paths under this
// folder: it must be the real System32, whatever the environment says.
TEST(SystemFolder, IsTheKnownSystemFolderWithTheProgramsTheClientStarts) {
  const auto folder = sys::systemFolder();
  ASSERT_TRUE(folder.has_value());
  const std::wstring path = wide(*folder);
  ASSERT_FALSE(path.empty()) << "not UTF-8: " << *folder;
  // Expects a drive path: in C:\Windows\System32 the characters at 1 and 2 are the colon and the
  // backslash.
  EXPECT_EQ(path.size() > 3 ? path.substr(1, 2) : L"", L":\\") << *folder;
  EXPECT_NE(path.back(), L'\\') << *folder;

  PWSTR known = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_System, 0, nullptr, &known), S_OK);
  const std::wstring expected = known;
  // The shell allocated this string for the caller, who has to free it; the copy above is what the
  // checks use.
  CoTaskMemFree(known);
  EXPECT_EQ(lower(path), lower(expected));
  EXPECT_TRUE(isFile(path + L"\\reg.exe")) << *folder;

  // A planted environment changes nothing.
  for (const wchar_t* name : {L"SystemRoot", L"windir"})
    ASSERT_TRUE(SetEnvironmentVariableW(name, L"C:\\planted"));
  EXPECT_EQ(sys::systemFolder(), folder);
}

}  // namespace

#else

TEST(SystemFolder, IsNoneOffWindows) {
  EXPECT_FALSE(mw::daemon_system::systemFolder().has_value());
}

#endif
