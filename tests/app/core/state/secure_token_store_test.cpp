/*
 * Tests how the sign-in token is kept in secure storage: as one entry that holds the token
 * together with the server it belongs to. The fixture backs the store with a real secure storage
 * object on a JSON file in a temporary folder, so tests can look at the entry both through the
 * store and beneath it. Other tests cover the decoding of entry text, the choice of the platform
 * store at call time, and a store that fails, which must read as no token and log nothing but the
 * error type.
 */
#include "core/state/secure_token_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "marrowin_secure_storage_windows/marrowin_secure_storage_windows.h"
#include "qt_test_support.h"
#include "state/failing_secure_store.h"

namespace {
// Collects what the app writes to its debug log.
class LogCapture {
 public:
  // Starts from an empty list, since lines() is static and would still hold what an earlier
  // capture took in.
  LogCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& msg) { lines() << msg; });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  // Static because Qt's message handler is a plain function pointer: the lambda can capture
  // nothing and has to reach the list without an object.
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }

 private:
  QtMessageHandler previous_;
};

// Runs the event loop until the coroutine ends, so that the tests can be written as plain
// sequential code.
std::optional<SavedToken> readToken(TokenStore& store) {
  return QCoro::waitFor(store.read());
}
void writeToken(TokenStore& store, std::optional<SavedToken> token) {
  QCoro::waitFor(store.write(std::move(token)));
}
SavedToken bound(const char* token, const char* server = "https://a.test") {
  return SavedToken{QString::fromUtf8(token), QString::fromUtf8(server)};
}

// Points the XDG config folder into the temporary folder during a test and puts the earlier state
// back afterwards.
struct SecureTokenFixture : ::testing::Test {
  void SetUp() override {
    saved = qgetenv("XDG_CONFIG_HOME");
    hadValue = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
  }
  void TearDown() override {
    if (hadValue)
      qputenv("XDG_CONFIG_HOME", saved);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  QByteArray saved;
  // Tells a variable that was unset from one that was empty; qgetenv returns the same for both.
  bool hadValue = false;
  std::filesystem::path file() const {
    return dir.filePath(QStringLiteral("Marrowin/secure_storage.json")).toStdString();
  }
  // A new object on the same file at each call, so what one writes and another reads has not
  // merely stayed in a shared object.
  std::shared_ptr<MarrowinSecureStorageWindows> secure() const {
    return std::make_shared<MarrowinSecureStorageWindows>(MarrowinSecureStorageWindows::Options{
        MarrowinSecureStorageWindows::kDefaultEntropy, file()});
  }
  // A file that cannot be opened also ends as an empty object, so the EXPECT is what tells it from
  // a file without entries.
  QJsonObject fileObject() const {
    QFile f(QString::fromStdString(file().string()));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }

  QTemporaryDir dir;
};
}  // namespace

TEST_F(SecureTokenFixture, KeepsOneEntryWithItsServerAndDeletesItForNone) {
  SecureTokenStore store(secure());
  EXPECT_EQ(readToken(store), std::nullopt);
  writeToken(store, bound("tok_abc"));
  EXPECT_EQ(readToken(store), bound("tok_abc"));
  EXPECT_EQ(fileObject().keys(), QStringList{QStringLiteral("marrowin.user_token")});
  // Token and server share one value, so neither can be replaced or deleted without the other.
  EXPECT_EQ(secure()->read(SecureTokenStore::kKey),
            R"({"server":"https://a.test","token":"tok_abc"})");

  writeToken(store, std::nullopt);
  EXPECT_EQ(readToken(store), std::nullopt);
  // Writing none removes the entry; it does not leave an empty value behind.
  EXPECT_TRUE(fileObject().isEmpty());
}

// What an entry's value reads as: an older version's bare token, a bound
// token, or (a JSON object short of either string) no entry at all.
TEST(SecureTokenStore, EntryValues) {
  struct Case {
    const char* value;
    std::optional<SavedToken> entry;
  };
  // Only a JSON object is taken for the bound form. "[1]" is valid JSON but an array, and the
  // cut-off object does not parse, so both count as bare tokens without a server. An object whose
  // server is 1 or whose token is null gives no entry, while an extra field is ignored.
  const Case cases[] = {
      {"tok_old", SavedToken{"tok_old", std::nullopt}},
      {R"({"server":"https://a.test","token":"t"})", bound("t")},
      {R"({"token":"t","server":"https://a.test","extra":1})", bound("t")},
      {R"({"token":"t"})", std::nullopt},
      {R"({"server":1,"token":"t"})", std::nullopt},
      {R"({"server":"https://a.test","token":null})", std::nullopt},
      {"[1]", SavedToken{"[1]", std::nullopt}},
      {R"({"server":)", SavedToken{R"({"server":)", std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(SecureTokenStore::decode(c.value), c.entry) << c.value;
  // Every entry the app writes reads back the same.
  for (const SavedToken& entry :
       {bound("t \" \u00e9"), bound("", ""), SavedToken{"tok_old", std::nullopt}})
    EXPECT_EQ(SecureTokenStore::decode(SecureTokenStore::encode(entry)), entry);
}

TEST_F(SecureTokenFixture, AnOlderEntryReadsUnboundAndAnUnreadableOneIsKept) {
  SecureTokenStore store(secure());
  secure()->write(SecureTokenStore::kKey, "tok_old");
  EXPECT_EQ(readToken(store), (SavedToken{"tok_old", std::nullopt}));

  secure()->write(SecureTokenStore::kKey, R"({"token":5})");
  EXPECT_EQ(readToken(store), std::nullopt);
  // Reading none must not delete or rewrite what is stored: the raw text is still there.
  EXPECT_EQ(secure()->read(SecureTokenStore::kKey), R"({"token":5})");
}

TEST_F(SecureTokenFixture, UsesThePlatformStoreInstalledAtCallTime) {
  // Built before the platform store is installed, so a store that looked it up in its constructor
  // would miss it.
  SecureTokenStore store;
  SecureKeyValueStore::setPlatformInstance(secure());
  writeToken(store, bound("tok_platform"));
  SecureKeyValueStore::setPlatformInstance(nullptr);
  // Reads the same file without the platform instance, which shows where the token went.
  SecureTokenStore direct(secure());
  EXPECT_EQ(readToken(direct), bound("tok_platform"));
}

TEST(SecureTokenStore, UnusableStoreReadsNoneAndLogsOnlyTheErrorType) {
  const SavedToken token = bound("tok_must_not_leak");
  auto failing = std::make_shared<FailingSecureStore>();
  SecureKeyValueStore::setPlatformInstance(nullptr);
  LogCapture log;

  SecureTokenStore store(failing);
  writeToken(store, token);  // returns normally
  writeToken(store, std::nullopt);
  EXPECT_EQ(readToken(store), std::nullopt);
  // Two writes and one read: deleting the token also reaches the store, and a failure does not
  // stop later calls.
  EXPECT_EQ(failing->calls, 3);

  SecureTokenStore uninstalled;  // no platform store at all
  EXPECT_EQ(readToken(uninstalled), std::nullopt);
  writeToken(uninstalled, token);

  // Three lines from the failing store and two from the one without a platform store, so each
  // failed call logs once.
  ASSERT_EQ(log.lines().size(), 5);
  for (const QString& line : log.lines()) {
    EXPECT_EQ(line, QStringLiteral("secure storage unavailable: SecureStorageError"));
    EXPECT_FALSE(line.contains(token.token));
  }
}
