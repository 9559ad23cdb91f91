/*
 * Runs the Windows queries for version, machine folders and signed-in users against the machine
 * the test runs on. The answers differ between machines, so the tests check their form and their
 * agreement with each other instead of fixed values.
 */
#include <gtest/gtest.h>

#include "os_text.h"
#include "run_daemon.h"
#include "system_info.h"

namespace marrowind {
namespace {

TEST(WindowsVersion, CurrentBuildIsReadAsTextAndGivesTheVersionText) {
  auto build = platform::read_windows_version("CurrentBuild");
  ASSERT_TRUE(build);
  ASSERT_FALSE(build->empty());
  for (char c : *build) EXPECT_TRUE(c >= '0' && c <= '9') << *build;
  const std::string text = os_version_text(build, platform::read_windows_version("DisplayVersion"));
  EXPECT_TRUE(text.rfind("10 ", 0) == 0 || text.rfind("11 ", 0) == 0) << text;
  EXPECT_NE(text.find("(" + *build + ")"), std::string::npos) << text;
  // The daemon's own text must be built from the same two registry values.
  EXPECT_EQ(platform::own_os_text(), text);
}

TEST(WindowsVersion, MissingValuesAndOtherTypesGiveNone) {
  EXPECT_FALSE(platform::read_windows_version("NoSuchValueAnywhere"));
  // A REG_DWORD, not a text.
  EXPECT_FALSE(platform::read_windows_version("InstallDate"));
}

TEST(KnownFolders, MachineFoldersComeFromTheSystemNotTheEnvironment) {
  const auto data = platform::program_data_folder();
  const auto programs = platform::program_files_folder();
  EXPECT_TRUE(data.is_absolute()) << data.string();
  EXPECT_TRUE(programs.is_absolute()) << programs.string();
  // The folders were read before these variables change, so equal answers afterwards show that the
  // environment has no say. data_dir() must follow the same source.
  _wputenv_s(L"ProgramData", L"C:\\elsewhere");
  _wputenv_s(L"ProgramW6432", L"C:\\elsewhere");
  EXPECT_EQ(platform::program_data_folder(), data);
  EXPECT_EQ(platform::program_files_folder(), programs);
  EXPECT_EQ(data_dir(), data / "Marrowin");
}

TEST(SessionProbe, TheSessionListCanBeRead) {
  // Wine has one fixed session; which of them count is tested with fakes.
  auto users = platform::signed_in_users();
  ASSERT_TRUE(users.has_value());
  for (const auto& u : *users) EXPECT_FALSE(u.user.empty());
}

}  // namespace
}  // namespace marrowind
