/*
 * Tests a preferences store over QSettings, through SettingsStore and by itself. The first test
 * writes settings through one store, lets it go and reads them through a second one on the same
 * INI path. The others check where a store built without arguments keeps its values: a registry
 * key on Windows, a file under the XDG config folder elsewhere. Those two touch state outside the
 * test, the user's registry or the process environment, so a scope guard puts it back at the end.
 */
#include "core/state/qsettings_preferences_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "core/state/settings_store.h"

namespace {
// Builds a new store over its own QSettings object, so a second call with the same path plays the
// next run of the app.
std::shared_ptr<QSettingsPreferencesStore> iniStore(const QString& path) {
  return std::make_shared<QSettingsPreferencesStore>(
      std::make_unique<QSettings>(path, QSettings::IniFormat));
}
}  // namespace

TEST(QSettingsPreferencesStore, ValuesSurviveARestartThroughTheIniFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("marrowin.conf"));
  const QString a = QStringLiteral("https://a.example");
  const QString aSub = QStringLiteral("https://a.example/sub");
  {
    SettingsStore settings(iniStore(path));
    settings.setServerUrl(a);
    settings.setThemeMode(ThemeMode::light);
    settings.setKeepInTray(false);
    settings.setSidebarCollapsed(true);
    settings.setThisDevice(a, QStringLiteral("dev_a"));
    settings.setThisDevice(aSub, QStringLiteral("dev_sub"));
    // QSettings on Windows takes a backslash for a group separator, as it does a slash, so this
    // key must come back whole too.
    settings.setThisDevice(QStringLiteral("c:\\d"), QStringLiteral("dev_c"));
    // Written through: the file holds the values before the store goes away.
    EXPECT_TRUE(QFile::exists(path));
  }
  SettingsStore settings(iniStore(path));
  EXPECT_EQ(settings.serverUrl(), a);
  EXPECT_EQ(settings.themeMode(), ThemeMode::light);
  EXPECT_FALSE(settings.keepInTray());
  EXPECT_TRUE(settings.sidebarCollapsed());
  EXPECT_EQ(settings.thisDevice(aSub), QStringLiteral("dev_sub"));
  EXPECT_EQ(settings.thisDevice(QStringLiteral("c:\\d")), QStringLiteral("dev_c"));

  // A URL is one key, not a group: removing one server keeps the longer one.
  settings.setThisDevice(a, std::nullopt);
  EXPECT_EQ(settings.thisDevice(a), std::nullopt);
  // A fresh store on the path must still find the longer key; QSettings would drop it if the
  // shorter one were removed as a group.
  EXPECT_EQ(SettingsStore(iniStore(path)).thisDevice(aSub), QStringLiteral("dev_sub"));
}

#ifdef Q_OS_WIN
// On Windows the app's settings are the current user's registry key.
TEST(QSettingsPreferencesStore, DefaultStoreIsTheUsersRegistryKey) {
  const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Marrowin\\marrowin");
  // The guard also runs when an expectation fails, so the written value does not stay in the
  // user's registry.
  const auto clean = qScopeGuard([&] { QSettings(key, QSettings::NativeFormat).remove("locale"); });
  QSettingsPreferencesStore store;
  store.setValue(QStringLiteral("locale"), QStringLiteral("ar"));
  EXPECT_EQ(QSettings(key, QSettings::NativeFormat).value("locale").toString(),
            QStringLiteral("ar"));
}
#else
TEST(QSettingsPreferencesStore, DefaultFileLivesUnderTheXdgConfigFolder) {
  QTemporaryDir dir;
  const bool hadValue = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  // qgetenv gives an empty array for an unset variable and for an empty one, so hadValue decides
  // between setting and unsetting.
  const auto restore = qScopeGuard([&] {
    if (hadValue)
      qputenv("XDG_CONFIG_HOME", saved);
    else
      qunsetenv("XDG_CONFIG_HOME");
  });
  // Set before the store is built, so that its default path resolves inside the temporary folder.
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  QSettingsPreferencesStore store;
  const QString expected = dir.filePath(QStringLiteral("Marrowin/marrowin.conf"));
  EXPECT_EQ(store.fileName(), expected);
  store.setValue(QStringLiteral("locale"), QStringLiteral("ar"));
  EXPECT_TRUE(QFile::exists(expected));
}
#endif
