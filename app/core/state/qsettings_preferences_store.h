#pragma once

#include <QSettings>

#include <memory>

#include "core/state/preferences_store.h"

// Preferences in QSettings: the registry on Windows, an INI file under the
// XDG config folder elsewhere ("Marrowin/marrowin.conf").
class QSettingsPreferencesStore : public PreferencesStore {
 public:
  QSettingsPreferencesStore();
  explicit QSettingsPreferencesStore(std::unique_ptr<QSettings> settings);
  ~QSettingsPreferencesStore() override;

  QVariant value(const QString& key) const override;
  void setValue(const QString& key, const QVariant& value) override;
  void remove(const QString& key) override;

  QString fileName() const { return settings_->fileName(); }

 private:
  std::unique_ptr<QSettings> settings_;
};
