/*
 * Tests the typed settings laid over an untyped key-value store. A memory store shared between the
 * fixture and the settings lets the tests set raw values and read them through the getters, or
 * call the setters and inspect the raw keys. Together they fix the key names, the default for a
 * missing or unusable value, and that getters go back to the store at each call.
 */
#include "core/state/settings_store.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "state/memory_preferences_store.h"

namespace {
struct SettingsFixture : ::testing::Test {
  // Declared before settings, which is constructed from it; members are initialised in this order.
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  SettingsStore settings{prefs};
};
}  // namespace

TEST_F(SettingsFixture, EmptyPreferencesGiveTheDefaults) {
  EXPECT_EQ(settings.serverUrl(), SettingsStore::defaultServerUrl());
  EXPECT_TRUE(SettingsStore::defaultServerUrl().startsWith(QLatin1String("https://")));
  EXPECT_EQ(settings.localeCode(), std::nullopt);
  EXPECT_EQ(settings.themeMode(), ThemeMode::dark);
  EXPECT_TRUE(settings.keepInTray());
  EXPECT_FALSE(settings.sidebarCollapsed());
  EXPECT_EQ(settings.thisDevice(QStringLiteral("https://a.example")), std::nullopt);
}

TEST_F(SettingsFixture, SettersWriteTheirKeysAndGettersReadThrough) {
  settings.setServerUrl(QStringLiteral("https://mesh.example"));
  settings.setLocaleCode(QStringLiteral("ar"));
  settings.setThemeMode(ThemeMode::system);
  settings.setKeepInTray(false);
  settings.setSidebarCollapsed(true);
  settings.setThisDevice(QStringLiteral("https://mesh.example"), QStringLiteral("dev_1"));

  // The whole map is compared, so an extra key would fail as well. Booleans are stored as
  // booleans, and the device key is the prefix followed by the server's URL.
  const QHash<QString, QVariant> expected{
      {QStringLiteral("server_url"), QStringLiteral("https://mesh.example")},
      {QStringLiteral("locale"), QStringLiteral("ar")},
      {QStringLiteral("theme"), QStringLiteral("system")},
      {QStringLiteral("keep_in_tray"), false},
      {QStringLiteral("sidebar_collapsed"), true},
      {QStringLiteral("this_device:https://mesh.example"), QStringLiteral("dev_1")},
  };
  EXPECT_EQ(prefs->values, expected);

  // Nothing is cached: a change behind the store's back shows at once.
  prefs->values[QStringLiteral("locale")] = QStringLiteral("en");
  EXPECT_EQ(settings.localeCode(), QStringLiteral("en"));

  settings.setLocaleCode(std::nullopt);
  // Setting none removes the key, so no stored value remains and the getter answers none again.
  EXPECT_FALSE(prefs->values.contains(QStringLiteral("locale")));
  EXPECT_EQ(settings.localeCode(), std::nullopt);
}

TEST_F(SettingsFixture, ThemeReadsDarkForAnythingButLightOrSystem) {
  // The match is exact: "Light" with a capital, an empty string and a number fall back to dark,
  // just as a missing key does.
  const std::pair<QVariant, ThemeMode> cases[] = {
      {QStringLiteral("light"), ThemeMode::light}, {QStringLiteral("system"), ThemeMode::system},
      {QStringLiteral("dark"), ThemeMode::dark},   {QStringLiteral("Light"), ThemeMode::dark},
      {QStringLiteral(""), ThemeMode::dark},       {QVariant(1), ThemeMode::dark},
  };
  for (const auto& [stored, mode] : cases) {
    prefs->values[QStringLiteral("theme")] = stored;
    EXPECT_EQ(settings.themeMode(), mode) << stored.toString().toStdString();
  }
  // The text a setter writes must be one the getter knows, or a mode would come back as dark.
  for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) {
    settings.setThemeMode(mode);
    EXPECT_EQ(settings.themeMode(), mode);
  }
}

TEST_F(SettingsFixture, ValuesOfTheWrongTypeReadAsDefaults) {
  // QVariant would gladly convert values like these: 42 to "42", a list of one string to that
  // string, 1 to true. The getters must look at the stored type, since a plain conversion would
  // give a server named "42" or a collapsed sidebar.
  prefs->values = {
      {QStringLiteral("server_url"), 42},
      {QStringLiteral("locale"), QStringList{QStringLiteral("ar")}},
      {QStringLiteral("keep_in_tray"), QStringLiteral("yes")},
      {QStringLiteral("sidebar_collapsed"), 1},
      {QStringLiteral("this_device:s"), true},
  };
  EXPECT_EQ(settings.serverUrl(), SettingsStore::defaultServerUrl());
  EXPECT_EQ(settings.localeCode(), std::nullopt);
  EXPECT_TRUE(settings.keepInTray());
  EXPECT_FALSE(settings.sidebarCollapsed());
  EXPECT_EQ(settings.thisDevice(QStringLiteral("s")), std::nullopt);

  // Text forms of booleans, as an INI file gives them back.
  prefs->values[QStringLiteral("keep_in_tray")] = QStringLiteral("false");
  prefs->values[QStringLiteral("sidebar_collapsed")] = QStringLiteral("true");
  // Both texts say the opposite of the default (kept in tray, not collapsed), so a getter that
  // ignored them would be noticed.
  EXPECT_FALSE(settings.keepInTray());
  EXPECT_TRUE(settings.sidebarCollapsed());
}

TEST_F(SettingsFixture, ThisDeviceIsKeptPerServer) {
  const QString a = QStringLiteral("https://a.example");
  const QString b = QStringLiteral("https://b.example");
  settings.setThisDevice(a, QStringLiteral("dev_a"));
  settings.setThisDevice(b, QStringLiteral("dev_b"));
  // Clearing one server's device must leave the other's, as the server URL is part of the key.
  settings.setThisDevice(a, std::nullopt);
  EXPECT_EQ(settings.thisDevice(a), std::nullopt);
  EXPECT_EQ(settings.thisDevice(b), QStringLiteral("dev_b"));
}
