#pragma once

#include <QString>
#include <QVariant>

// The platform's key-value preferences store. Writes are not checked: a
// failed write shows only as the value missing next time.
class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;

  // An invalid QVariant when the key is absent.
  virtual QVariant value(const QString& key) const = 0;
  virtual void setValue(const QString& key, const QVariant& value) = 0;
  virtual void remove(const QString& key) = 0;
};
