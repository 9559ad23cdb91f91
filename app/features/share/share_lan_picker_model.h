#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/state/keyed_list_model.h"

// The LAN picker: a check list of the device's LAN devices.
class ShareLanPickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // [{ip, name}], as the sheet opens it with.
  Q_PROPERTY(QVariantList devices READ devices WRITE setDevices NOTIFY changed)
  // The choice it opens with; set once.
  Q_PROPERTY(QStringList initial READ selectedIps WRITE setInitial NOTIFY changed)
  // Rows: key (ip), name, ticked.
  Q_PROPERTY(KeyedListModel* rows READ rows CONSTANT)
  Q_PROPERTY(QStringList selectedIps READ selectedIps NOTIFY changed)

 public:
  explicit ShareLanPickerModel(QObject* parent = nullptr);

  const QVariantList& devices() const { return devices_; }
  void setDevices(const QVariantList& devices);
  void setInitial(const QStringList& ips);
  KeyedListModel* rows() const { return rows_; }
  const QStringList& selectedIps() const { return selected_; }

  Q_INVOKABLE void toggle(const QString& ip);

 Q_SIGNALS:
  void changed();

 private:
  void rebuild();

  QVariantList devices_;
  QStringList selected_;
  bool seeded_ = false;
  KeyedListModel* rows_;
};
