#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "core/models/device.h"
#include "core/state/pruvel_store.h"
#include "ui/mw_tone.h"

// One device of the session store as the common views show it (the
// connection chip, the icon tile, the device name and the summaries).
// Inputs: `store`, `deviceId`, `localeCode`; `found` is false while the
// store has no such device, and every text is empty then.
class DeviceFacts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PruvelStore* store READ store WRITE setStore NOTIFY changed)
  Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY changed)
  Q_PROPERTY(QString localeCode READ localeCode WRITE setLocaleCode NOTIFY changed)
  Q_PROPERTY(bool found READ found NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  // The kind's wire name ("laptop").
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  Q_PROPERTY(QString connectionLabel READ connectionLabel NOTIFY changed)
  Q_PROPERTY(Tone::Value connectionTone READ connectionTone NOTIFY changed)
  Q_PROPERTY(QString sharedSummary READ sharedSummary NOTIFY changed)
  Q_PROPERTY(QString rolesSummary READ rolesSummary NOTIFY changed)
  Q_PROPERTY(QString roleSuffix READ roleSuffix NOTIFY changed)

 public:
  explicit DeviceFacts(QObject* parent = nullptr) : QObject(parent) {}

  PruvelStore* store() const { return store_.data(); }
  void setStore(PruvelStore* store);
  const QString& deviceId() const { return deviceId_; }
  void setDeviceId(const QString& id);
  const QString& localeCode() const { return localeCode_; }
  void setLocaleCode(const QString& code);

  bool found() const { return device_.has_value(); }
  QString name() const;
  QString kind() const;
  QString connectionLabel() const;
  Tone::Value connectionTone() const;
  QString sharedSummary() const;
  QString rolesSummary() const;
  QString roleSuffix() const;

 Q_SIGNALS:
  void changed();

 private:
  void reload();

  QPointer<PruvelStore> store_;
  QMetaObject::Connection storeChanged_;
  QString deviceId_;
  QString localeCode_ = QStringLiteral("en");
  std::optional<Device> device_;
};
