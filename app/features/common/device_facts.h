#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "core/models/device.h"
#include "core/state/pruvel_store.h"
#include "store_page_model.h"
#include "ui/mw_tone.h"

// One device of the session store as the common views show it (the
// connection chip, the icon tile, the device name and the summaries).
// Inputs: `store`, `deviceId`; `found` is false while the store has no
// such device, and every text is empty then. A view-model of a whole card
// about one device derives from it, so the card binds one object.
class DeviceFacts : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY changed FINAL)
  Q_PROPERTY(bool found READ found NOTIFY changed FINAL)
  Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
  // The kind's wire name ("laptop").
  Q_PROPERTY(QString kind READ kind NOTIFY changed FINAL)
  Q_PROPERTY(QString connectionLabel READ connectionLabel NOTIFY changed FINAL)
  Q_PROPERTY(Tone::Value connectionTone READ connectionTone NOTIFY changed FINAL)
  Q_PROPERTY(QString sharedSummary READ sharedSummary NOTIFY changed FINAL)
  Q_PROPERTY(QString rolesSummary READ rolesSummary NOTIFY changed FINAL)
  Q_PROPERTY(QString roleSuffix READ roleSuffix NOTIFY changed FINAL)

 public:
  explicit DeviceFacts(QObject* parent = nullptr) : StorePageModel(parent) {}

  const QString& deviceId() const { return deviceId_; }
  void setDeviceId(const QString& id);

  bool found() const { return device_.has_value(); }
  QString name() const;
  QString kind() const;
  QString connectionLabel() const;
  Tone::Value connectionTone() const;
  QString sharedSummary() const;
  QString rolesSummary() const;
  QString roleSuffix() const;

 protected:
  // Reads the device anew, then changed().
  void rebuild() override;
  // Reads the device anew.
  void readDevice();
  // Only texts follow the language.
  void languageChanged() override { Q_EMIT changed(); }

  QString deviceId_;
  std::optional<Device> device_;
};
