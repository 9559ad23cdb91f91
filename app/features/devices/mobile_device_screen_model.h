#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <optional>

#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/state/liveness.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// The view-model of the phone device page: the device of `deviceId` from
// the store's list, else from its cached detail; the last load's failure;
// the page's texts and actions.
class MobileDeviceScreenModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY changed FINAL)
  Q_PROPERTY(bool resolved READ resolved NOTIFY changed FINAL)
  // The last load's error sentence; empty after a successful load. While a
  // load runs, `busy` and isBusy("load") say so.
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
  Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
  Q_PROPERTY(QString kind READ kind NOTIFY changed FINAL)
  Q_PROPERTY(QString osLabel READ osLabel NOTIFY changed FINAL)
  Q_PROPERTY(bool thisDevice READ thisDevice NOTIFY changed FINAL)
  Q_PROPERTY(QString meshIp READ meshIp NOTIFY changed FINAL)
  Q_PROPERTY(QString fqdn READ fqdn NOTIFY changed FINAL)
  Q_PROPERTY(QString endpoint READ endpoint NOTIFY changed FINAL)
  Q_PROPERTY(QString traffic READ traffic NOTIFY changed FINAL)
  Q_PROPERTY(bool showExitRow READ showExitRow NOTIFY changed FINAL)
  Q_PROPERTY(bool exitOn READ exitOn NOTIFY changed FINAL)
  Q_PROPERTY(QString exitSubtitle READ exitSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool showSubnetRow READ showSubnetRow NOTIFY changed FINAL)
  Q_PROPERTY(bool subnetOn READ subnetOn NOTIFY changed FINAL)
  Q_PROPERTY(QString subnetSubtitle READ subnetSubtitle NOTIFY changed FINAL)
  // The subtitle lists routes (set in small mono type).
  Q_PROPERTY(bool subnetSubtitleTechnical READ subnetSubtitleTechnical NOTIFY changed FINAL)
  // Empty unless the device can take neither role.
  Q_PROPERTY(QString noRolesText READ noRolesText NOTIFY changed FINAL)
  Q_PROPERTY(bool canPing READ canPing NOTIFY changed FINAL)

 public:
  explicit MobileDeviceScreenModel(QObject* parent = nullptr);

  const QString& deviceId() const { return deviceId_; }
  void setDeviceId(const QString& id);

  bool resolved() const { return device_.has_value(); }
  // Worded when read, so a banner that shows follows a change of language.
  QString errorText() const;
  QString name() const;
  QString kind() const;
  QString osLabel() const;
  bool thisDevice() const;
  QString meshIp() const;
  QString fqdn() const;
  QString endpoint() const;
  QString traffic() const;
  bool showExitRow() const;
  bool exitOn() const;
  QString exitSubtitle() const;
  bool showSubnetRow() const;
  bool subnetOn() const;
  QString subnetSubtitle() const;
  bool subnetSubtitleTechnical() const;
  QString noRolesText() const;
  bool canPing() const { return resolved() && !thisDevice(); }
  const std::optional<DeviceDetail>& detail() const { return detail_; }

  // One load of the detail; the page runs it after its first frame and
  // from the banner's retry.
  Q_INVOKABLE void load();
  // Pull to refresh: the store's refresh, then a load.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void rename();
  Q_INVOKABLE void copyIp();
  Q_INVOKABLE void ping();
  // Asks first; on success asks the page to close.
  Q_INVOKABLE void remove();
  Q_INVOKABLE void toggleExit();
  Q_INVOKABLE void toggleSubnet();
  Q_INVOKABLE void share();

  QCoro::Task<> loadOnce();
  QCoro::Task<> removeFlow();

 Q_SIGNALS:
  // The device was removed: the page closes (with no result).
  void closeRequested(const QVariant& result);

 private:
  // Reads the device and its cached detail anew, then changed().
  void rebuild() override;
  void languageChanged() override { Q_EMIT changed(); }
  void patch(DevicePatch patch);

  QString deviceId_;
  std::optional<Device> device_;
  std::optional<DeviceDetail> detail_;
  std::exception_ptr loadError_;
};
