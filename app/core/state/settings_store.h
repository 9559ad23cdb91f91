#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "core/state/preferences_store.h"
#include "core/state/theme_mode.h"

// The app's preferences. Nothing is cached here: every getter reads the
// preferences store when called, every setter writes through. A value of the
// wrong type under a key reads as that key's default.
class SettingsStore {
 public:
  // The API server used when none is saved; the sign-in screen prefills it.
  static QString defaultServerUrl();

  explicit SettingsStore(std::shared_ptr<PreferencesStore> preferences);

  // Over the platform's preferences (QSettings).
  static SettingsStore load();

  // The saved server, else the default one.
  QString serverUrl() const;
  // The saved server only; none when nothing (readable) is saved.
  std::optional<QString> savedServerUrl() const;
  void setServerUrl(const QString& url);

  // None: follow the system language.
  std::optional<QString> localeCode() const;
  void setLocaleCode(const std::optional<QString>& code);

  ThemeMode themeMode() const;
  void setThemeMode(ThemeMode mode);

  bool keepInTray() const;
  void setKeepInTray(bool keep);

  bool sidebarCollapsed() const;
  void setSidebarCollapsed(bool collapsed);

  // The device chosen as this PC, per server (the server's base URL text).
  std::optional<QString> thisDevice(const QString& serverKey) const;
  void setThisDevice(const QString& serverKey, const std::optional<QString>& deviceId);

  PreferencesStore& preferences() const { return *preferences_; }

 private:
  std::optional<QString> string(const QString& key) const;
  bool boolean(const QString& key, bool fallback) const;

  std::shared_ptr<PreferencesStore> preferences_;
};
