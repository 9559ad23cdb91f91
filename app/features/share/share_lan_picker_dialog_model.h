#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/state/keyed_list_model.h"
#include "features/common/store_page_model.h"

// The LAN picker: a check list of the LAN devices of the device `deviceId`,
// as the store's detail of it lists them.
class ShareLanPickerDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY changed FINAL)
  // The choice it opens with; set once.
  Q_PROPERTY(QStringList initial READ selectedIps WRITE setInitial NOTIFY changed FINAL)
  // Rows: key (ip), name, ticked.
  Q_PROPERTY(KeyedListModel* rows READ rows CONSTANT FINAL)
  Q_PROPERTY(QStringList selectedIps READ selectedIps NOTIFY changed FINAL)

 public:
  explicit ShareLanPickerDialogModel(QObject* parent = nullptr);

  const QString& deviceId() const { return deviceId_; }
  void setDeviceId(const QString& id);
  void setInitial(const QStringList& ips);
  KeyedListModel* rows() const { return rows_; }
  const QStringList& selectedIps() const { return selected_; }

  Q_INVOKABLE void toggle(const QString& ip);

 private:
  void rebuild() override;

  QString deviceId_;
  QStringList selected_;
  bool seeded_ = false;
  KeyedListModel* rows_;
};
