/*
 * Checks how the device state travels between memory and disk. parse_state and serialize_state are
 * tried on plain strings; load_state, save_state and commit_state work on files in a temporary
 * folder, where a fake clock fixes the time in the names of files set aside. Special files are
 * planted in turn as the state, as the .tmp file a save goes through and as the log, to show that
 * each place refuses them.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "daemon_shared.h"
#include "state.h"
#include "test_support.h"

namespace marrowind {
namespace {

using testing::FakeClock;
using testing::TempDir;

TEST(ParseState, AcceptsTheFileForms) {
  // Unknown keys such as version and extra are skipped, nested values included.
  auto s = parse_state(R"({"server":"https://c.example","version":2,"want_running":true,
                          "name":"","extra":{"a":[1,{"b":null}]}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->server, "https://c.example");
  EXPECT_EQ(s->name, "");  // an empty name is not null
  EXPECT_TRUE(s->want_running);
  EXPECT_FALSE(s->unattended);
  EXPECT_FALSE(s->device_id);

  // The array form goes by position, in the key order that serialize_state writes. Nine elements
  // cover the string fields and leave both flags false; eleven add want_running and unattended.
  // Eight and twelve are refused in the next test.
  auto arr = parse_state(R"(["https://c.example",null,null,null,null,null,null,null,null])");
  ASSERT_TRUE(arr);
  EXPECT_EQ(arr->server, "https://c.example");
  EXPECT_FALSE(arr->want_running);
  auto full = parse_state(R"([null,"id",null,null,null,null,null,null,null,true,true])");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->device_id, "id");
  EXPECT_TRUE(full->unattended);
  EXPECT_TRUE(parse_state(" \t\r\n{}\n "));
}

TEST(ParseState, RefusesEverythingElse) {
  // Raw strings keep the backslash, so the \xff entry holds an unknown JSON escape and not a byte
  // 255, while the byte order mark is real bytes from an ordinary literal. A flag may be left out
  // but may not be null, unlike the string keys.
  const char* bad[] = {
      R"({"server":"a","server":"b"})",
      "",
      "null",
      "\xEF\xBB\xBF{}",
      R"(["s",null,null,null,null,null,null,null])",  // eight elements
      R"([null,null,null,null,null,null,null,null,null,false,false,false])",
      R"({"want_running":"yes"})",
      R"({"want_running":null})",
      R"({"server":1})",
      R"({"server":"\xff"})",
      R"({} x)",
      R"("text")",
      "true",
      "12",
      R"({"server":)",
  };
  for (const char* text : bad) EXPECT_FALSE(parse_state(text)) << text;
  // Junk after a NUL byte is junk after the value.
  EXPECT_FALSE(parse_state(std::string("{\"server\":\"a\"}\0junk", 19)));
  // Explicit lengths keep the NUL in the string. Above, 14 characters of object, the NUL and 4 of
  // junk make 19; here {} and its NUL make 3.
  EXPECT_FALSE(parse_state(std::string("{}\0", 3)));
}

TEST(SerializeState, PrettyFormWithEveryKey) {
  State s;
  s.server = "https://c.example";
  // Holds a quote, a backslash, a control byte, a newline and a two-byte UTF-8 letter. The first
  // four must come out escaped, the letter as its own bytes.
  s.name = "pc \"1\"\\\x01\n\xC3\xA9";
  s.unattended = true;
  EXPECT_EQ(serialize_state(s),
            "{\n"
            "  \"server\": \"https://c.example\",\n"
            "  \"device_id\": null,\n"
            "  \"device_token\": null,\n"
            "  \"node_private_key\": null,\n"
            "  \"name\": \"pc \\\"1\\\"\\\\\\u0001\\n\xC3\xA9\",\n"
            "  \"mesh_ip\": null,\n"
            "  \"fqdn\": null,\n"
            "  \"owner_sid\": null,\n"
            "  \"owner_name\": null,\n"
            "  \"want_running\": false,\n"
            "  \"unattended\": true\n"
            "}");
  EXPECT_EQ(parse_state(serialize_state(s)), s);
}

class StateFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakeClock clock;
  // The initializer uses dir and clock, so both must stay declared before logger.
  Logger logger{dir / "marrowind.log", false, clock.fn()};
};

TEST_F(StateFileTest, MissingFileIsAnEmptyState) {
  auto s = load_state(dir / "state.json", logger, clock.fn());
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, State{});
}

TEST_F(StateFileTest, UnparsableFileIsMovedAsideAndLoggedWithoutOverwriting) {
  const auto path = dir / "state.json";
  testing::write_text(path, R"({"server":"a","server":"b"})");
  auto first = load_state(path, logger, clock.fn());
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, State{});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(testing::read_text(dir / "state.corrupt-1767225600"), R"({"server":"a","server":"b"})");

  // A second one within the same second keeps the first.
  testing::write_text(path, "null");
  ASSERT_TRUE(load_state(path, logger, clock.fn()));
  EXPECT_EQ(testing::read_text(dir / "state.corrupt-1767225600"), R"({"server":"a","server":"b"})");
  EXPECT_EQ(testing::read_text(dir / "state.corrupt-1767225600-1"), "null");
  EXPECT_NE(testing::read_text(dir / "marrowind.log").find("state.corrupt-1767225600-1"),
            std::string::npos);
}

TEST_F(StateFileTest, UnreadableFileFailsStartUp) {
  // A folder cannot be read as a file even by root, whom missing permission bits would not stop.
  // The error must reach the caller and not turn into an empty state.
  std::filesystem::create_directory(dir / "state.json");
  auto s = load_state(dir / "state.json", logger, clock.fn());
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "Is a directory (os error 21)");
}

// Plants something that is not a regular file at `path`; false when this
// system or user cannot make it.
using Plant = std::function<bool(const std::filesystem::path&)>;

struct SpecialFile {
  const char* name;
  const char* kind;  // as the refusal names it
  Plant plant;
};

const std::vector<SpecialFile>& special_files() {
  static const std::vector<SpecialFile> files = {
      {"named pipe", "a named pipe",
       [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"character device", "a character device",
       // Another /dev/zero: read without end, written without error.
       [](const std::filesystem::path& p) {
         return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
       }},
      {"socket", "a socket",
       [](const std::filesystem::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::strncpy(a.sun_path, p.c_str(), sizeof a.sun_path - 1);
         // bind creates the socket file and close leaves it there, so the path stays a socket with
         // nobody listening.
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
         ::close(fd);
         return bound;
       }},
      {"link to a state", "a symbolic link",
       [](const std::filesystem::path& p) {
         // The target holds a state that would load, so only the link itself can cause the
         // refusal. Being relative, it still resolves after the link is renamed within the folder.
         testing::write_text(p.parent_path() / "elsewhere", "{}");
         return ::symlink("elsewhere", p.c_str()) == 0;
       }},
  };
  return files;
}

TEST_F(StateFileTest, SpecialFilesAreRefusedWithoutWaiting) {
  for (const auto& f : special_files()) {
    SCOPED_TRACE(f.name);
    // Each kind needs a fresh folder and logger, because the planted file ends up in the log's
    // place.
    TempDir d;
    Logger log{d / "marrowind.log", false, clock.fn()};
    const std::string refusal = std::string(" is ") + f.kind + ", not a regular file";

    // As the state: start-up fails with the refusal.
    if (!f.plant(d / "state.json")) {
      // An ordinary user may be unable to make a device, so that kind is passed over; for root,
      // failing to plant one fails the test.
      EXPECT_NE(::geteuid(), 0u) << "cannot plant it";  // a device needs root
      continue;
    }
    auto loaded = load_state(d / "state.json", log, clock.fn());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), (d / "state.json").string() + refusal);

    // As the next state being written: the save fails, the state stays.
    std::filesystem::rename(d / "state.json", d / "state.json.tmp");
    // The rename moved the planted file itself, links included, to the path save_state writes
    // first. A good state takes its old place to show that a failed save leaves it alone.
    testing::write_text(d / "state.json", "{\"name\":\"kept\"}");
    State next;
    next.name = "new";
    auto saved = save_state(next, d / "state.json");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().text(), (d / "state.json.tmp").string() + refusal);
    EXPECT_EQ(testing::read_text(d / "state.json"), "{\"name\":\"kept\"}");

    // As the log: the line is lost and nothing else happens.
    std::filesystem::rename(d / "state.json.tmp", d / "marrowind.log");
    log_line(log, "a line");
    struct stat st {};
    // lstat looks at the link itself; stat would follow it to elsewhere and report a regular file.
    ASSERT_EQ(::lstat((d / "marrowind.log").c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode));
    if (std::string(f.name) == "link to a state") {
      EXPECT_EQ(testing::read_text(d / "elsewhere"), "{}");  // never written through
    }
  }
}

TEST_F(StateFileTest, ANamedPipeWithAReaderIsStillNoLog) {
  // Opening for writing succeeds once someone reads; the type check alone
  // keeps the lines out of it.
  ASSERT_EQ(::mkfifo((dir / "marrowind.log").c_str(), 0600), 0);
  // O_NONBLOCK lets the reading end open without waiting for a writer.
  const int reader = ::open((dir / "marrowind.log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  log_line(logger, "a line");
  char c;
  // No byte may arrive: read gives 0 when nobody holds the writing end, and -1 when someone does
  // but has written nothing.
  EXPECT_LE(::read(reader, &c, 1), 0);
  ::close(reader);
}

TEST_F(StateFileTest, AHugeStateIsSetAsideUnread) {
  // A gigabyte of zeros, sparse on the disk.
  const auto path = dir / "state.json";
  testing::write_text(path, "{}");
  std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
  auto s = load_state(path, logger, clock.fn());
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, State{});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(dir / "state.corrupt-1767225600"), std::uintmax_t{1} << 30);
  // Just under the bound a state still loads, white space and all.
  std::string padded = "{\"name\":\"pc\"}";
  // The size includes the 13 characters of the object, so the file is 1048576 bytes in all,
  // 1048563 of them spaces.
  padded.resize(1 << 20, ' ');
  testing::write_text(path, padded);
  auto near = load_state(path, logger, clock.fn());
  ASSERT_TRUE(near);
  EXPECT_EQ(near->name, "pc");
}

TEST_F(StateFileTest, SaveReplacesAtomicallyWithPrivateFile) {
  const auto path = dir / "state.json";
  State s;
  s.device_id = "dev1";
  ASSERT_TRUE(save_state(s, path));
  EXPECT_FALSE(std::filesystem::exists(dir / "state.json.tmp"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto back = load_state(path, logger, clock.fn());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
  const std::string text = testing::read_text(path);
  EXPECT_EQ(text.substr(0, 2), "{\n");
  EXPECT_EQ(text.back(), '}');
}

TEST_F(StateFileTest, FailedCommitKeepsTheChangeInMemoryAndDoesNotWake) {
  auto shared = testing::make_shared_state(RunMode::Dev, dir / "gone");  // folder missing
  // The caller holds state_lock for the change and for the commit, so commit_state must not lock
  // this mutex again itself.
  std::unique_lock<std::mutex> lock(shared->state_lock);
  shared->status.last_contact = clock.now;
  shared->state.want_running = false;
  auto r = commit_state(*shared);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, "internal");
  EXPECT_EQ(r.error().message,
            "Could not save the device state: No such file or directory (os error 2)");
  // A commit counts even when its save failed. last_contact is cleared because want_running is
  // false; the next test keeps it with want_running true.
  EXPECT_EQ(shared->status.generation, 1u);
  EXPECT_FALSE(shared->status.last_contact);
}

TEST_F(StateFileTest, CommitSavesAndCountsGenerations) {
  auto shared = testing::make_shared_state(RunMode::Dev, dir.path());
  std::unique_lock<std::mutex> lock(shared->state_lock);
  shared->state.want_running = true;
  shared->status.last_contact = clock.now;
  ASSERT_TRUE(commit_state(*shared));
  ASSERT_TRUE(commit_state(*shared));
  // Two commits give 2, although the second one changed nothing in the state.
  EXPECT_EQ(shared->status.generation, 2u);
  EXPECT_TRUE(shared->status.last_contact);  // kept while wanted up
  EXPECT_TRUE(parse_state(testing::read_text(dir / "state.json"))->want_running);
}

}  // namespace
}  // namespace marrowind
