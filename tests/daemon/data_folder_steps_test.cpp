/*
 * Runs prepare_data_dir_with on a fake set of system steps and checks the order in which it calls
 * them. The fake gives preset answers and records each call, while moving aside happens on a real
 * temporary folder and is checked there. A result is either an error or an optional note, which is
 * empty when nothing had to be moved or removed. The answer of inspect picks the path, and the
 * owner matters only for a real folder.
 */
#include "data_folder_steps.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace marrowind {
namespace {

namespace fs = std::filesystem;

// The system calls of the Windows side, played on a real temporary folder
// so that moving aside really renames.
class FakeFolderSteps final : public DataFolderSteps {
 public:
  // The preset answers; as they stand they describe a missing folder that can be created.
  FolderEntry entry = FolderEntry::missing;
  std::string owner = kSystemSid;
  bool create_ok = true;
  bool private_list = true;
  bool access_check_ok = true;
  std::vector<std::string> calls;

  Result<FolderEntry> inspect(const fs::path&) override {
    calls.push_back("inspect");
    return entry;
  }
  Result<void> remove_link(const fs::path&) override {
    calls.push_back("remove_link");
    return {};
  }
  Result<std::string> owner_sid(const fs::path&) override {
    calls.push_back("owner");
    return owner;
  }
  Result<bool> private_access_list(const fs::path&) override {
    calls.push_back("check_access");
    // The call is recorded before it fails, so a failed step still shows in calls.
    if (!access_check_ok) return fail(OsError::custom("cannot read the access list"));
    return private_list;
  }
  Result<void> apply_protected_access_list(const fs::path&) override {
    calls.push_back("protect");
    return {};
  }
  Result<void> create_protected(const fs::path& folder) override {
    calls.push_back("create");
    if (!create_ok) return fail(OsError::custom("denied"));
    // Really makes the folder, so that a test can see whether the old content is gone from it.
    fs::create_directory(folder);
    return {};
  }
};

using Calls = std::vector<std::string>;

class DataFolderSteps_ : public ::testing::Test {
 protected:
  // Must come before folder and aside, which are built from it.
  testing::TempDir dir;
  testing::FakeClock clock;
  fs::path folder = dir / "Marrowin";
  // The number is the time given by the fake clock, which makes the new name predictable.
  fs::path aside = dir / "Marrowin.untrusted-1767225600";
  FakeFolderSteps steps;
};

TEST_F(DataFolderSteps_, FolderOfSystemOrAdministratorsIsKeptWithAPrivateAccessList) {
  for (const char* owner : {kSystemSid, kAdministratorsSid}) {
    for (const bool private_list : {true, false}) {
      // A new fake for each of the four combinations, since calls would otherwise pile up.
      FakeFolderSteps s;
      s.entry = FolderEntry::folder;
      s.owner = owner;
      s.private_list = private_list;
      auto r = prepare_data_dir_with(s, folder, clock.fn());
      ASSERT_TRUE(r) << owner;
      EXPECT_FALSE(r.value()) << owner;
      // A list that lets others in is replaced; the folder is never moved.
      Calls expected{"inspect", "owner", "check_access"};
      if (!private_list) expected.push_back("protect");
      EXPECT_EQ(s.calls, expected) << owner;
    }
  }
  FakeFolderSteps unreadable;
  unreadable.entry = FolderEntry::folder;
  unreadable.access_check_ok = false;
  auto r = prepare_data_dir_with(unreadable, folder, clock.fn());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "cannot read the access list");
  // A list that can't be read is an error; it is not replaced as an open one would be.
  EXPECT_EQ(unreadable.calls, (Calls{"inspect", "owner", "check_access"}));
}

TEST_F(DataFolderSteps_, FolderOfAnotherOwnerIsMovedAsideAndMadeAfresh) {
  fs::create_directory(folder);
  testing::write_text(folder / "state.json", "{\"device_token\":\"planted\"}");
  steps.entry = FolderEntry::folder;
  steps.owner = "S-1-5-21-1-2-3-1001";
  auto r = prepare_data_dir_with(steps, folder, clock.fn());
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ(r.value(),
            "the data folder was not trusted; moved aside to "
            "Marrowin.untrusted-1767225600");
  // The access list of a folder with another owner is not even looked at. The move is missing from
  // the calls because it is no step of the interface, so the files show it.
  EXPECT_EQ(steps.calls, (Calls{"inspect", "owner", "create"}));
  EXPECT_TRUE(fs::exists(aside / "state.json"));
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DataFolderSteps_, FileIsMovedAsideAndLinkRemovedWithoutAskingForAnOwner) {
  testing::write_text(folder, "not a folder");
  steps.entry = FolderEntry::not_a_folder;
  auto r = prepare_data_dir_with(steps, folder, clock.fn());
  ASSERT_TRUE(r);
  // The file is kept under the new name, not deleted.
  EXPECT_EQ(testing::read_text(aside), "not a folder");
  EXPECT_EQ(steps.calls, (Calls{"inspect", "create"}));

  FakeFolderSteps link;
  link.entry = FolderEntry::name_surrogate;
  // Uses another name, because folder exists by now.
  auto l = prepare_data_dir_with(link, dir / "Other", clock.fn());
  ASSERT_TRUE(l);
  EXPECT_EQ(l.value(), "the data folder was a link; removed it");
  EXPECT_EQ(link.calls, (Calls{"inspect", "remove_link", "create"}));
}

TEST_F(DataFolderSteps_, MissingFolderIsCreatedAndAFailedCreationIsTheError) {
  auto r = prepare_data_dir_with(steps, folder, clock.fn());
  ASSERT_TRUE(r);
  // Creating a missing folder is the ordinary case and gives no note.
  EXPECT_FALSE(r.value());
  EXPECT_TRUE(fs::is_directory(folder));

  FakeFolderSteps denied;
  denied.create_ok = false;
  auto d = prepare_data_dir_with(denied, dir / "Other", clock.fn());
  ASSERT_FALSE(d);
  // The text of the failed step comes through unchanged.
  EXPECT_EQ(d.error().text(), "denied");
}

}  // namespace
}  // namespace marrowind
