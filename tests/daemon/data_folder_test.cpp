/*
 * Exercises `prepare_data_dir` against real folders, links and files inside a temporary directory,
 * as root. Each test puts something, or nothing, at `folder`, makes the call, then checks both the
 * disk and the returned optional, which is empty when the folder was merely missing and set when a
 * link or an untrusted entry was replaced. `expect_fresh` holds the end state shared by the tests
 * that expect a new folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "data_folder.h"
#include "test_support.h"

namespace marrowind {
namespace {

using testing::read_text;
using testing::write_text;

class DataFolder : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::FakeClock clock;
  std::filesystem::path folder = dir / "Marrowin";
  const std::filesystem::path aside = dir / "Marrowin.untrusted-1767225600";

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  }
  // `lstat` reports on a link itself, not its target. The 07777 mask keeps the setuid, setgid and
  // sticky bits, so a stray one breaks the comparison with 0700.
  unsigned mode_of(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  void expect_fresh() {
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(folder)));
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
};

// With the umask cleared, nothing but the call itself can narrow the mode to 0700.
TEST_F(DataFolder, MissingFolderIsCreatedPrivate) {
  ::umask(0);
  auto r = prepare_data_dir(folder, clock.fn());
  ::umask(022);
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_FALSE(*r);
  expect_fresh();
}

TEST_F(DataFolder, TrustedFolderKeepsItsContents) {
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0755);  // readable by others: tightened, not discarded
  write_text(folder / "state.json", "{}");
  auto r = prepare_data_dir(folder, clock.fn());
  ASSERT_TRUE(r);
  EXPECT_EQ(read_text(folder / "state.json"), "{}");
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST_F(DataFolder, LinkIsRemovedAndItsTargetLeftAlone) {
  std::filesystem::create_directory(dir / "elsewhere");
  write_text(dir / "elsewhere" / "keep", "k");
  std::filesystem::create_directory_symlink(dir / "elsewhere", folder);
  auto r = prepare_data_dir(folder, clock.fn());
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  expect_fresh();
  EXPECT_EQ(read_text(dir / "elsewhere" / "keep"), "k");
}

TEST_F(DataFolder, UntrustedEntriesAreMovedAside) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"a file", [](const auto& p) { write_text(p, "file"); }},
      {"another user's folder",
       [](const auto& p) {
         std::filesystem::create_directory(p);
         write_text(p / "state.json", "{}");
         // Only the owner is wrong here, since the mode set next is the private 0700; the last
         // case keeps the owner and opens the mode to 0777 instead.
         ASSERT_EQ(::chown(p.c_str(), testing::kNobody, testing::kNobody), 0);
         ::chmod(p.c_str(), 0700);
       }},
      {"a folder others may write to",
       [](const auto& p) {
         std::filesystem::create_directory(p);
         write_text(p / "state.json", "{}");
         ::chmod(p.c_str(), 0777);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    // Every case expects the same aside name, so a leftover from the previous one would satisfy
    // the existence check below.
    std::filesystem::remove_all(aside);
    c.make(folder);
    auto r = prepare_data_dir(folder, clock.fn());
    ASSERT_TRUE(r) << r.error().text();
    ASSERT_TRUE(*r);
    EXPECT_NE(r->value().find("Marrowin.untrusted-1767225600"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
    expect_fresh();
  }
}

TEST_F(DataFolder, RefusedWithoutRoot) {
  // The fresh process has a fixture of its own, so it also checks that
  // nothing was made.
  EXPECT_AS_NOBODY(
      [&] {
        auto r = prepare_data_dir(folder, clock.fn());
        // Zero means success: the call must fail with access denied and leave no folder behind.
        return !r && r.error().access_denied && !std::filesystem::exists(folder) ? 0 : 1;
      },
      dir.path());
}

}  // namespace
}  // namespace marrowind
