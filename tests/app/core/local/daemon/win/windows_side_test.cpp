// The daemon client's Windows side through the real programs where the
// system has them: the sign-in start entry goes through reg.exe and lands
// in the Run key, which the registry then shows.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSettings>

#include "core/data/api_exception.h"
#include "core/local/daemon/windows_daemon_client.h"

namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// waitFor of this QCoro never returns when the task throws: catch inside.
template <class T>
QCoro::Task<QString> failureTask(QCoro::Task<T> task) {
  try {
    co_await std::move(task);
  } catch (const ApiException& e) {
    co_return e.code();
  }
  co_return QString();
}
template <class T>
QString failureOf(QCoro::Task<T>&& task) {
  return QCoro::waitFor(failureTask(std::move(task)));
}

QCoro::Task<bool> launchAtSignIn(WindowsDaemonClient& client) {
  co_return co_await client.launchAtSignIn();
}

TEST(WindowsSide, StartEntryRoundTripThroughRegExe) {
  auto settings = WindowsDaemonClient::defaultSettings();
  ASSERT_FALSE(settings.systemFolder.isEmpty());
  settings.appExecutable = QStringLiteral("C:/Program Files/Marrowin/marrowin.exe");
  WindowsDaemonClient client({}, settings);
  QSettings run(kRunKey, QSettings::NativeFormat);
  run.remove(QStringLiteral("Marrowin"));

  EXPECT_FALSE(QCoro::waitFor(launchAtSignIn(client)));
  ASSERT_EQ(failureOf(client.setLaunchAtSignIn(true)), QString());
  EXPECT_TRUE(QCoro::waitFor(launchAtSignIn(client)));
  run.sync();
  // The quoted path survives QProcess's quoting and reg.exe's parsing.
  EXPECT_EQ(run.value(QStringLiteral("Marrowin")).toString(),
            QStringLiteral("\"C:\\Program Files\\Marrowin\\marrowin.exe\" --tray"));

  ASSERT_EQ(failureOf(client.setLaunchAtSignIn(false)), QString());
  EXPECT_FALSE(QCoro::waitFor(launchAtSignIn(client)));
  // Removing an entry that is not there succeeds.
  EXPECT_EQ(failureOf(client.setLaunchAtSignIn(false)), QString());
  run.sync();
  EXPECT_FALSE(run.contains(QStringLiteral("Marrowin")));
}

TEST(WindowsSide, InstallerFolderFromTheSystemsEnvironment) {
  auto settings = WindowsDaemonClient::defaultSettings();
  const QString programFiles = settings.environment.value(
      QStringLiteral("ProgramW6432"), settings.environment.value(QStringLiteral("ProgramFiles")));
  ASSERT_FALSE(programFiles.isEmpty());
  settings.appExecutable = programFiles + QStringLiteral("\\Marrowin\\marrowin.exe");
  EXPECT_TRUE(WindowsDaemonClient({}, settings).managedByInstaller());
  settings.appExecutable = QStringLiteral("Z:\\work\\build\\marrowin.exe");
  EXPECT_FALSE(WindowsDaemonClient({}, settings).managedByInstaller());
}

}  // namespace
