// File operations of the data folder on the Win32 side.

#include <windows.h>
#include <cstdio>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <vector>

#include "../test_support.h"
#include "data_folder.h"
#include "logger.h"
#include "platform_fs.h"
#include "state.h"

namespace marrowind {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::write_text;

// Each test gets its own fixture object, and with it an empty folder and a clock standing at
// 1767225600, which is why the names of files set aside can be compared literally. Loggers and
// pipe handles are local to the test bodies, so they are gone before dir removes the folder.
class WinFiles : public ::testing::Test {
 protected:
  // Gives the owner's SID in its text form, or an empty string when the lookup or the conversion
  // fails.
  static std::string owner_of(const fs::path& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
      return {};
    wchar_t* text = nullptr;
    std::string sid;
    if (ConvertSidToStringSidW(owner, &text)) {
      // A SID's text form holds only ASCII characters, so narrowing them one by one loses nothing.
      for (const wchar_t* c = text; *c != 0; ++c) sid += static_cast<char>(*c);
      LocalFree(text);
    }
    // The owner pointer points into this descriptor, so it may be freed only after the conversion
    // above.
    LocalFree(sd);
    return sid;
  }

  testing::TempDir dir;
  testing::FakeClock clock;
};

TEST_F(WinFiles, WriteReadAppendAndSizeWithANonAsciiName) {
  const fs::path file = dir.path() / fs::path(u8"zustand-\u00e4\u4e2d.json");
  ASSERT_TRUE(platform::write_file_synced(file, "first"));
  ASSERT_TRUE(platform::write_file_synced(file, "second"));  // truncates
  ASSERT_TRUE(platform::append_file(file, "+1"));
  ASSERT_TRUE(platform::append_file(file, "+2"));
  auto text = platform::read_file(file, 1 << 20);
  ASSERT_TRUE(text) << text.error().text();
  EXPECT_EQ(text.value(), "second+1+2");
  auto size = platform::file_size(file);
  ASSERT_TRUE(size);
  // Six bytes of "second" and two from each append; a write that did not truncate or an append
  // that did would change the sum.
  EXPECT_EQ(size.value(), 10u);
}

TEST_F(WinFiles, ErrorsCarryTheirFlagsAndTheSystemCode) {
  auto missing = platform::read_file(dir / "missing.json", 1 << 20);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().not_found);
  // 2 is the system's code for a file that was not found. The flag lets callers branch without
  // searching the text, and the text still carries the code.
  EXPECT_NE(missing.error().text().find(" (os error 2)"), std::string::npos)
      << missing.error().text();
  EXPECT_FALSE(platform::read_file(dir.path(), 1 << 20));  // a folder is no file

  write_text(dir / "a", "A");
  write_text(dir / "b", "B");
  auto refused = platform::rename_no_replace(dir / "a", dir / "b");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().already_exists) << refused.error().text();
  // A refused rename must leave the target's content alone; the replacing one below then puts A
  // there and removes the source name.
  EXPECT_EQ(read_text(dir / "b"), "B");
  ASSERT_TRUE(platform::rename_replace(dir / "a", dir / "b"));
  EXPECT_EQ(read_text(dir / "b"), "A");
  EXPECT_FALSE(fs::exists(dir / "a"));
}

// A path that already exists counts as success only when it is a folder, so the call can be
// repeated at each start.
TEST_F(WinFiles, NestedFoldersAreCreatedAndAFileInTheWayIsAnError) {
  ASSERT_TRUE(platform::create_folders(dir / "Marrowin" / "daemon-dev"));
  ASSERT_TRUE(platform::create_folders(dir / "Marrowin" / "daemon-dev"));  // exists: fine
  EXPECT_TRUE(fs::is_directory(dir / "Marrowin" / "daemon-dev"));
  write_text(dir / "file", "x");
  EXPECT_FALSE(platform::create_folders(dir / "file"));
}

TEST_F(WinFiles, StateFileRoundTripAndLogRotation) {
  State s;
  s.server = "https://mesh.example";
  s.name = "b\xc3\xbcro";
  s.unattended = true;
  ASSERT_TRUE(save_state(s, dir / "state.json"));
  ASSERT_TRUE(save_state(s, dir / "state.json"));  // replaces the existing file
  // The logger is made before its file is filled below, so the rotation has to come from the size
  // found when a line is written, not from a check at construction.
  Logger logger(dir / "marrowind.log", false);
  auto loaded = load_state(dir / "state.json", logger, clock.fn());
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->name, s.name);
  EXPECT_TRUE(loaded->unattended);

  // 1048577 is one byte more than 1 MiB. Finding that exact size under the .1 name shows that the
  // old log was moved whole and that the new line went into a fresh file.
  write_text(dir / "marrowind.log", std::string(1048577, 'x'));
  log_line(logger, "after rotation");
  EXPECT_EQ(fs::file_size(dir / "marrowind.log.1"), 1048577u);
  const std::string log = read_text(dir / "marrowind.log");
  // "after rotation" and its newline are 15 characters; comparing just the tail leaves room for
  // whatever the logger puts in front of the message.
  EXPECT_EQ(log.substr(log.size() - 15), "after rotation\n") << log;
}

TEST_F(WinFiles, DataFolderIsCreatedAndAFileInItsPlaceMovedAside) {
  const fs::path folder = dir / "Marrowin";
  auto made = prepare_data_dir(folder, clock.fn());
  ASSERT_TRUE(made) << made.error().text();
  // The value is an optional notice for the log: empty when nothing had to be moved or removed,
  // which is a different thing from an error.
  EXPECT_FALSE(made.value());
  EXPECT_TRUE(fs::is_directory(folder));
  // Files made inside inherit the folder's protected access list.
  ASSERT_TRUE(platform::write_file_synced(folder / "state.json", "{}"));
  // Owned by Administrators, so kept as it is at the next start. Wine
  // gives every file the owner of the Unix user, whatever was asked for.
  if (owner_of(folder) == "S-1-5-32-544") {
    auto again = prepare_data_dir(folder, clock.fn());
    ASSERT_TRUE(again) << again.error().text();
    // The message after << is evaluated only when the expectation fails, that is when there is a
    // notice, so the dereference never meets an empty value.
    EXPECT_FALSE(again.value()) << *again.value();
    EXPECT_EQ(read_text(folder / "state.json"), "{}");
  } else {
    std::printf(
        "note: the folder's owner is %s, not Administrators; keeping it at the next "
        "start is not checked here\n",
        owner_of(folder).c_str());
  }

  const fs::path other = dir / "Other";
  write_text(other, "planted");
  auto moved = prepare_data_dir(other, clock.fn());
  ASSERT_TRUE(moved) << moved.error().text();
  // The new name is the old one with ".untrusted-" and the clock's seconds. The file is kept under
  // it with its content, and a real folder takes its place.
  EXPECT_EQ(moved.value(),
            "the data folder was not trusted; moved aside to "
            "Other.untrusted-1767225600");
  EXPECT_EQ(read_text(dir / "Other.untrusted-1767225600"), "planted");
  EXPECT_TRUE(fs::is_directory(other));
}

TEST_F(WinFiles, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
  // A pipe that nobody ever writes to: reading it would wait for ever. One
  // listening instance for each of the opens below.
  const std::wstring pipe = L"\\\\.\\pipe\\marrowind-files-test";
  std::vector<HANDLE> instances;
  // A connected client uses up an instance until the server disconnects it, which nothing here
  // does, so the read, the write and the append cannot share one. The loop count equals the
  // maximum number of instances passed to CreateNamedPipeW; raise both together.
  for (int i = 0; i < 4; ++i) {
    instances.push_back(CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 4096,
                                         4096, 0, nullptr));
    ASSERT_NE(instances.back(), INVALID_HANDLE_VALUE);
  }
  struct Case {
    const char* name;
    fs::path path;
    std::string kind;
  };
  const Case cases[] = {
      {"named pipe", fs::path(pipe), "a named pipe"},
      {"device", fs::path(L"\\\\.\\NUL"), "a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The three operations must give this same text, so the kind of the object is reported rather
    // than whatever error reading or writing it would bring.
    const std::string refusal = c.path.string() + " is " + c.kind + ", not a regular file";
    auto read = platform::read_file(c.path, 1 << 20);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().text(), refusal);
    auto written = platform::write_file_synced(c.path, "{}");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(), refusal);
    auto appended = platform::append_file(c.path, "line\n");
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().text(), refusal);
  }
  for (HANDLE h : instances) CloseHandle(h);

  // A link in place of a file is refused, and what it points to is left
  // as it was.
  write_text(dir / "elsewhere.json", "{}");
  const bool linked =
      CreateSymbolicLinkW((dir / "state.json").c_str(), (dir / "elsewhere.json").c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  // These are the attributes of the link itself, not of its target. They are checked because a
  // success from the call above does not prove that a link exists.
  const DWORD attributes = GetFileAttributesW((dir / "state.json").c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set and would pass the reparse-point test, so it has to
  // be ruled out first.
  if (linked && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    auto read = platform::read_file(dir / "state.json", 1 << 20);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().text(),
              (dir / "state.json").string() + " is a link, not a regular file");
    EXPECT_FALSE(platform::write_file_synced(dir / "state.json", "changed"));
    EXPECT_EQ(read_text(dir / "elsewhere.json"), "{}");
  } else {
    std::printf("note: file links cannot be made here; the link case is not checked\n");
  }
}

TEST_F(WinFiles, AHugeStateIsSetAsideUnread) {
  const fs::path path = dir / "state.json";
  write_text(path, "{}");
  // Growing the file to 1 GiB keeps the valid "{}" at its start, so it is the size that makes
  // load_state give up on it.
  fs::resize_file(path, std::uintmax_t{1} << 30);
  Logger logger(dir / "marrowind.log", false);
  auto loaded = load_state(path, logger, clock.fn());
  ASSERT_TRUE(loaded) << loaded.error();
  // An unusable state is not an error to the caller: loading succeeds with a default State, and
  // the old file keeps its full size under the new name.
  EXPECT_EQ(*loaded, State{});
  EXPECT_EQ(fs::file_size(dir / "state.corrupt-1767225600"), std::uintmax_t{1} << 30);
}

TEST_F(WinFiles, LinkInPlaceOfTheDataFolderIsRemovedAndItsTargetKept) {
  fs::create_directory(dir / "elsewhere");
  write_text(dir / "elsewhere" / "keep", "k");
  const fs::path folder = dir / "Marrowin";
  // Wine answers success without making the link.
  const bool linked = CreateSymbolicLinkW(
      folder.c_str(), (dir / "elsewhere").c_str(),
      SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (!linked || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    GTEST_SKIP() << "directory links cannot be made here";
  auto r = prepare_data_dir(folder, clock.fn());
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ(r.value(), "the data folder was a link; removed it");
  EXPECT_EQ(read_text(dir / "elsewhere" / "keep"), "k");
  // symlink_status does not follow links, so this holds only for a real folder and not for a link
  // that leads to one.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
}

}  // namespace
}  // namespace marrowind
