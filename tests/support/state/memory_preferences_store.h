#pragma once

#include <QHash>

#include "core/state/preferences_store.h"

// Preferences held in memory; `values` is open for tests to seed and inspect.
class MemoryPreferencesStore : public PreferencesStore {
 public:
  QVariant value(const QString& key) const override { return values.value(key); }
  void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
  void remove(const QString& key) override { values.remove(key); }

  QHash<QString, QVariant> values;
};
