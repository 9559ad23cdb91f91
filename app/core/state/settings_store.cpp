/*
 * Gives typed access to the preferences, each under a fixed key in a PreferencesStore that may be
 * shared with others. Getters go through string() or boolean(), which check the stored type and
 * report a missing or unsuitable value as none or as the given fallback. Setters pass the value
 * straight to the store, and the optional ones remove the key when given none, so that the next
 * read finds nothing.
 */
#include "core/state/settings_store.h"

#include "core/state/qsettings_preferences_store.h"

namespace {
const QString kServerUrl = QStringLiteral("server_url");
const QString kLocale = QStringLiteral("locale");
const QString kTheme = QStringLiteral("theme");
const QString kKeepInTray = QStringLiteral("keep_in_tray");
const QString kSidebarCollapsed = QStringLiteral("sidebar_collapsed");
const QString kThisDevicePrefix = QStringLiteral("this_device:");
}  // namespace

QString SettingsStore::defaultServerUrl() {
  return QStringLiteral("https://api.marrowin.net");
}

SettingsStore::SettingsStore(std::shared_ptr<PreferencesStore> preferences)
    : preferences_(std::move(preferences)) {}

// Each call makes its own QSettingsPreferencesStore; the settings object shares ownership of it.
SettingsStore SettingsStore::load() {
  return SettingsStore(std::make_shared<QSettingsPreferencesStore>());
}

std::optional<QString> SettingsStore::string(const QString& key) const {
  const QVariant v = preferences_->value(key);
  // The type is compared, not converted: QVariant would turn a stored number into text. A missing
  // key gives an invalid variant, which fails the same test.
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  return v.toString();
}

// INI files give every value back as text, so "true" and "false" count too.
bool SettingsStore::boolean(const QString& key, bool fallback) const {
  // A registry or in-memory value can still be a real bool, so that is tried first. The text match
  // is exact: "True" or "1" gives the fallback.
  const QVariant v = preferences_->value(key);
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (v.typeId() == QMetaType::QString) {
    const QString text = v.toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
  }
  return fallback;
}

QString SettingsStore::serverUrl() const {
  // Only a missing or non-text value brings in the default; a saved empty string is returned as it
  // is.
  return savedServerUrl().value_or(defaultServerUrl());
}

std::optional<QString> SettingsStore::savedServerUrl() const {
  return string(kServerUrl);
}

void SettingsStore::setServerUrl(const QString& url) {
  preferences_->setValue(kServerUrl, url);
}

std::optional<QString> SettingsStore::localeCode() const {
  return string(kLocale);
}

void SettingsStore::setLocaleCode(const std::optional<QString>& code) {
  if (code) {
    preferences_->setValue(kLocale, *code);
  } else {
    // Removing the key, rather than storing an empty text, is what makes localeCode() return none
    // again.
    preferences_->remove(kLocale);
  }
}

ThemeMode SettingsStore::themeMode() const {
  // With nothing saved the empty name goes to themeModeFromName, which answers dark.
  return themeModeFromName(string(kTheme).value_or(QString()));
}

void SettingsStore::setThemeMode(ThemeMode mode) {
  preferences_->setValue(kTheme, themeModeName(mode));
}

bool SettingsStore::keepInTray() const {
  return boolean(kKeepInTray, true);
}

void SettingsStore::setKeepInTray(bool keep) {
  preferences_->setValue(kKeepInTray, keep);
}

bool SettingsStore::sidebarCollapsed() const {
  return boolean(kSidebarCollapsed, false);
}

void SettingsStore::setSidebarCollapsed(bool collapsed) {
  preferences_->setValue(kSidebarCollapsed, collapsed);
}

std::optional<QString> SettingsStore::thisDevice(const QString& serverKey) const {
  return string(kThisDevicePrefix + serverKey);
}

void SettingsStore::setThisDevice(const QString& serverKey,
                                  const std::optional<QString>& deviceId) {
  if (deviceId) {
    preferences_->setValue(kThisDevicePrefix + serverKey, *deviceId);
  } else {
    preferences_->remove(kThisDevicePrefix + serverKey);
  }
}
