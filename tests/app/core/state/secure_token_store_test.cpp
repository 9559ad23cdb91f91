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
  LogCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& msg) { lines() << msg; });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }

 private:
  QtMessageHandler previous_;
};

std::optional<QString> readToken(TokenStore& store) {
  return QCoro::waitFor(store.read());
}
void writeToken(TokenStore& store, std::optional<QString> token) {
  QCoro::waitFor(store.write(std::move(token)));
}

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
  bool hadValue = false;
  std::filesystem::path file() const {
    return dir.filePath(QStringLiteral("Marrowin/secure_storage.json")).toStdString();
  }
  std::shared_ptr<MarrowinSecureStorageWindows> secure() const {
    return std::make_shared<MarrowinSecureStorageWindows>(MarrowinSecureStorageWindows::Options{
        MarrowinSecureStorageWindows::kDefaultEntropy, file()});
  }
  QJsonObject fileObject() const {
    QFile f(QString::fromStdString(file().string()));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }

  QTemporaryDir dir;
};
}  // namespace

TEST_F(SecureTokenFixture, KeepsOneEntryAndDeletesItForNone) {
  SecureTokenStore store(secure());
  EXPECT_EQ(readToken(store), std::nullopt);
  writeToken(store, QStringLiteral("tok_abc"));
  EXPECT_EQ(readToken(store), QStringLiteral("tok_abc"));
  EXPECT_EQ(fileObject().keys(), QStringList{QStringLiteral("marrowin.user_token")});

  writeToken(store, std::nullopt);
  EXPECT_EQ(readToken(store), std::nullopt);
  EXPECT_TRUE(fileObject().isEmpty());
}

TEST_F(SecureTokenFixture, UsesThePlatformStoreInstalledAtCallTime) {
  SecureTokenStore store;
  SecureKeyValueStore::setPlatformInstance(secure());
  writeToken(store, QStringLiteral("tok_platform"));
  SecureKeyValueStore::setPlatformInstance(nullptr);
  SecureTokenStore direct(secure());
  EXPECT_EQ(readToken(direct), QStringLiteral("tok_platform"));
}

TEST(SecureTokenStore, UnusableStoreReadsNoneAndLogsOnlyTheErrorType) {
  const QString token = QStringLiteral("tok_must_not_leak");
  auto failing = std::make_shared<FailingSecureStore>();
  SecureKeyValueStore::setPlatformInstance(nullptr);
  LogCapture log;

  SecureTokenStore store(failing);
  writeToken(store, token);  // returns normally
  writeToken(store, std::nullopt);
  EXPECT_EQ(readToken(store), std::nullopt);
  EXPECT_EQ(failing->calls, 3);

  SecureTokenStore uninstalled;  // no platform store at all
  EXPECT_EQ(readToken(uninstalled), std::nullopt);
  writeToken(uninstalled, token);

  ASSERT_EQ(log.lines().size(), 5);
  for (const QString& line : log.lines()) {
    EXPECT_EQ(line, QStringLiteral("secure storage unavailable: SecureStorageError"));
    EXPECT_FALSE(line.contains(token));
  }
}
