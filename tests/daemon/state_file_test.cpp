#include <sys/stat.h>

#include <gtest/gtest.h>

#include "daemon_shared.h"
#include "state.h"
#include "test_support.h"

namespace marrowind {
namespace {

using testing::FakeClock;
using testing::TempDir;

TEST(ParseState, AcceptsTheFileForms) {
  auto s = parse_state(R"({"server":"https://c.example","version":2,"want_running":true,
                          "name":"","extra":{"a":[1,{"b":null}]}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->server, "https://c.example");
  EXPECT_EQ(s->name, "");  // an empty name is not null
  EXPECT_TRUE(s->want_running);
  EXPECT_FALSE(s->unattended);
  EXPECT_FALSE(s->device_id);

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
  EXPECT_FALSE(parse_state(std::string("{}\0", 3)));
}

TEST(SerializeState, PrettyFormWithEveryKey) {
  State s;
  s.server = "https://c.example";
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
  std::filesystem::create_directory(dir / "state.json");
  auto s = load_state(dir / "state.json", logger, clock.fn());
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "Is a directory (os error 21)");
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
  std::unique_lock<std::mutex> lock(shared->state_lock);
  shared->status.last_contact = clock.now;
  shared->state.want_running = false;
  auto r = commit_state(*shared);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, "internal");
  EXPECT_EQ(r.error().message,
            "Could not save the device state: No such file or directory (os error 2)");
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
  EXPECT_EQ(shared->status.generation, 2u);
  EXPECT_TRUE(shared->status.last_contact);  // kept while wanted up
  EXPECT_TRUE(parse_state(testing::read_text(dir / "state.json"))->want_running);
}

}  // namespace
}  // namespace marrowind
