/*
 * Exercises the protected key-value store through real files in a temporary folder made anew for
 * each test. The fixture points the store, and through XDG_CONFIG_HOME its key file, into that
 * folder; tests write through the store, inspect or damage the JSON directly, then read back. Two
 * kinds of failure are told apart: a damaged value or damaged JSON reads as nullopt, while an
 * unreadable file, or a write with a damaged key, throws SecureStorageError.
 */
#include "marrowin_secure_storage_windows/marrowin_secure_storage_windows.h"

#include "base64.h"
#include "marrowin_secure_storage_windows/secure_storage_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {
// Changes the environment of the whole process, so a value outlives the test that set it until the
// next SetUp sets it again.
void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

class SecureStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name plus process id keeps parallel runs apart; remove_all clears what an aborted run
    // with the same id left.
    root_ = fs::temp_directory_path() /
            (std::string("mw-secure-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    setEnv("XDG_CONFIG_HOME", (root_ / "config").string());
    // Only root_ exists at this point, so the first write has to create appdata/Marrowin itself.
    file_ = root_ / "appdata" / "Marrowin" / "secure_storage.json";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Each call builds a new object on the same file, so store().write followed by store().read
  // shows that the value survives through the file and not through memory.
  MarrowinSecureStorageWindows store(
      std::string entropy = MarrowinSecureStorageWindows::kDefaultEntropy) {
    return MarrowinSecureStorageWindows({std::move(entropy), file_});
  }

  // Binary mode keeps the bytes exact for comparison; a file that does not exist gives an empty
  // string.
  std::string fileText() const {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void setFileText(const std::string& text) const {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
  }
  Json fileJson() const { return Json::parse(fileText()); }

  fs::path root_;
  fs::path file_;
};
}  // namespace

TEST_F(SecureStorageTest, WritesReadableProtectedValuesInACompactObject) {
  auto s = store();
  s.write("marrowin.user_token", "tok-secret-123");
  // The literal is split because a hex escape takes in every hex digit after it: "\xaf" directly
  // before "code" would swallow the c.
  s.write("other",
          "\xc3\xbc"
          "n"
          "\xc3\xaf"
          "code");
  s.write("empty", "");
  s.write("marrowin.user_token", "tok-secret-456");

  EXPECT_EQ(s.read("marrowin.user_token"), "tok-secret-456");
  EXPECT_EQ(s.read("other"),
            "\xc3\xbc"
            "n"
            "\xc3\xaf"
            "code");
  EXPECT_EQ(s.read("empty"), "");
  EXPECT_EQ(s.read("absent"), std::nullopt);

  const Json json = fileJson();
  // Parsing and dumping again must give the same bytes, which proves there is no extra whitespace.
  // ordered_json keeps the file's member order, so the rewritten token must still come first, and
  // four writes to three keys leave three members.
  EXPECT_EQ(fileText(), json.dump());
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(json.begin().key(), "marrowin.user_token");
  for (const auto& [key, value] : json.items()) {
    auto blob = base64Decode(value.get<std::string>());
    ASSERT_TRUE(blob) << key;
    EXPECT_EQ(blob->find("tok-secret"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

TEST_F(SecureStorageTest, RemoveSavesOnlyWhenTheKeyWasThere) {
  auto s = store();
  s.remove("absent");
  EXPECT_FALSE(fs::exists(file_));

  s.write("a", "1");
  s.write("b", "2");
  s.remove("a");
  EXPECT_EQ(s.read("a"), std::nullopt);
  EXPECT_EQ(s.read("b"), "2");
  s.remove("b");
  // Removing the last key leaves an empty object, not a deleted file.
  EXPECT_EQ(fileText(), "{}");

  // Damaged text counts as having no keys, so remove finds nothing to delete and must not save
  // over it.
  setFileText("damaged [");
  s.remove("b");
  EXPECT_EQ(fileText(), "damaged [");
}

TEST_F(SecureStorageTest, DamagedFileReadsAsEmptyAndTheNextWriteReplacesIt) {
  // Covers text that is no JSON, valid JSON that is not an object, a cut-off object, invalid UTF-8
  // inside a string and a partial byte order mark.
  const std::string contents[] = {
      "", "not json", "[1, 2]", "\"text\"", "{\"k\": ", "{\"k\": \"\xff\xfe\"}", "\xef\xbb"};
  for (const auto& content : contents) {
    setFileText(content);
    auto s = store();
    EXPECT_EQ(s.read("k"), std::nullopt) << content;
    s.write("new", "v");
    EXPECT_EQ(fileJson().size(), 1u) << content;
    EXPECT_EQ(s.read("new"), "v") << content;
  }
}

TEST_F(SecureStorageTest, NonStringMembersAreIgnoredAndDroppedAtTheNextWrite) {
  auto s = store();
  s.write("keep", "kept");
  Json json = fileJson();
  json["number"] = 5;
  json["object"] = {{"x", "y"}};
  json["null"] = nullptr;
  // The file changes behind the live object s, so the reads below pass only if the store looks at
  // the file again.
  setFileText(json.dump());

  EXPECT_EQ(s.read("number"), std::nullopt);
  EXPECT_EQ(s.read("keep"), "kept");
  s.write("k", "v");
  const Json after = fileJson();
  // Of keep, number, object and null only keep is a string; with the new k that makes two members.
  EXPECT_EQ(after.size(), 2u);
  EXPECT_TRUE(after.contains("keep"));
  EXPECT_EQ(s.read("keep"), "kept");
}

TEST_F(SecureStorageTest, TamperedBlobsReadAsNoneAndStayForTheNextWrite) {
  auto s = store();
  s.write("other", "still here");
  s.write("tok", "secret");
  const std::string good = fileJson()["tok"].get<std::string>();
  std::string flipped = *base64Decode(good);
  flipped.back() ^= 0x01;  // the authentication tag sits at the end on both sides
  // Four kinds of damage: one changed bit, a blob cut to 5 bytes, text that is not base64, and an
  // empty string.
  const std::string tampered[] = {base64Encode(flipped), base64Encode(flipped.substr(0, 5)),
                                  "%%not base64%%", ""};
  for (const auto& blob : tampered) {
    Json json = fileJson();
    json["tok"] = blob;
    setFileText(json.dump());
    EXPECT_EQ(s.read("tok"), std::nullopt) << blob;
    s.write("later", "x");
    const Json after = fileJson();
    // A write to another key must carry the unreadable blob over unchanged instead of dropping it.
    EXPECT_EQ(after["tok"], blob);
    EXPECT_EQ(s.read("other"), "still here");
  }
}

TEST_F(SecureStorageTest, OtherEntropyCannotReadAValue) {
  store().write("tok", "secret");
  // The failed read must also leave the file alone, which the last read with the default entropy
  // confirms.
  EXPECT_EQ(store("another entropy of 26 chars").read("tok"), std::nullopt);
  EXPECT_EQ(store().read("tok"), "secret");
}

TEST_F(SecureStorageTest, UnreadableFileIsAnErrorForTheCaller) {
  // A directory in the file's place makes opening or reading fail whatever rights the test runs
  // with.
  fs::create_directories(file_);
  auto s = store();
  EXPECT_THROW(s.read("tok"), SecureStorageError);
  EXPECT_THROW(s.write("tok", "v"), SecureStorageError);
}

TEST_F(SecureStorageTest, StrayTemporaryFileIsOverwritten) {
  setFileText("");
  std::ofstream(file_.string() + ".tmp") << "left by a crash";
  auto s = store();
  s.write("tok", "v");
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
  EXPECT_EQ(s.read("tok"), "v");
}

TEST_F(SecureStorageTest, RegisterWithInstallsThePlatformStore) {
  MarrowinSecureStorageWindows::registerWith();
  auto installed = SecureKeyValueStore::platformInstance();
  ASSERT_NE(dynamic_cast<MarrowinSecureStorageWindows*>(installed.get()), nullptr);
  // Clears the installed store so that later tests in the same process do not pick it up.
  SecureKeyValueStore::setPlatformInstance(nullptr);
}

#ifndef _WIN32
TEST_F(SecureStorageTest, ValueOfAnotherUsersKeyCannotBeRead) {
  store().write("tok", "secret");
  const fs::path key = root_ / "config" / "Marrowin" / "secure_storage.key";
  struct stat st {};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: owner only, for both the key and
  // its folder.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(::stat(key.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A different config folder holds no key yet, which stands in for a second user sharing the same
  // data file.
  setEnv("XDG_CONFIG_HOME", (root_ / "someone-else").string());
  auto s = store();
  EXPECT_EQ(s.read("tok"), std::nullopt);
  s.write("mine", "v");  // makes a key of its own, leaves the foreign value alone
  EXPECT_EQ(s.read("mine"), "v");
  EXPECT_EQ(s.read("tok"), std::nullopt);
  EXPECT_TRUE(fileJson().contains("tok"));
}

TEST_F(SecureStorageTest, DamagedKeyFailsWritesAndReadsAsNone) {
  store().write("tok", "secret");
  const fs::path key = root_ / "config" / "Marrowin" / "secure_storage.key";
  // Five bytes instead of 32. The write must fail rather than replace the key, since a new key
  // would make the stored value unreadable for good.
  std::ofstream(key, std::ios::trunc) << "short";
  auto s = store();
  EXPECT_EQ(s.read("tok"), std::nullopt);
  EXPECT_THROW(s.write("tok", "v"), SecureStorageError);
  EXPECT_TRUE(fileJson().contains("tok"));
}
#endif
