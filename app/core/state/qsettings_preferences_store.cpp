#include "core/state/qsettings_preferences_store.h"

QSettingsPreferencesStore::QSettingsPreferencesStore()
    : QSettingsPreferencesStore(
          std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                      QStringLiteral("Marrowin"), QStringLiteral("marrowin"))) {}

QSettingsPreferencesStore::QSettingsPreferencesStore(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

QSettingsPreferencesStore::~QSettingsPreferencesStore() = default;

namespace {
// QSettings reads "/" and "\\" as group separators, and removing a key
// removes its whole group: "this_device:https://a.example" would take
// "this_device:https://a.example/sub" with it. Keys are stored with those
// characters escaped so that every key stays one entry.
QString storedKey(const QString& key) {
  QString out;
  out.reserve(key.size());
  for (QChar c : key) {
    if (c == u'%') {
      out += QStringLiteral("%25");
    } else if (c == u'/') {
      out += QStringLiteral("%2F");
    } else if (c == u'\\') {
      out += QStringLiteral("%5C");
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

QVariant QSettingsPreferencesStore::value(const QString& key) const {
  return settings_->value(storedKey(key));
}

// Written through at once (QSettings saves through a flushed temporary file),
// so a crash loses no preference.
void QSettingsPreferencesStore::setValue(const QString& key, const QVariant& value) {
  settings_->setValue(storedKey(key), value);
  settings_->sync();
}

void QSettingsPreferencesStore::remove(const QString& key) {
  settings_->remove(storedKey(key));
  settings_->sync();
}
