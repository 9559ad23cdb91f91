#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/models/device_detail.h"
#include "core/models/share.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

class AppLocalizations;

// One recipient's listed shares of a device, in detail order.
struct ShareGroup {
  UserSummary user;
  QList<Share> shares;
};

// The user's own pending or active shares of the detail's device, grouped
// by recipient in the order their first shares come.
QList<ShareGroup> shareGroups(const DeviceDetail& detail, const std::optional<QString>& meId);
// "Device · NAS · pending · ends tomorrow" and the like.
QString shareGroupSummary(const AppLocalizations& l10n, const ShareGroup& group,
                          const DeviceDetail& detail, const QDateTime& now);

// The view-model of the phone device page's "Shared with" block.
class SharedWithSectionModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY changed FINAL)
  Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
  Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)
  // Rows, keyed by the user id: name, avatar, summary, stopLabel.
  Q_PROPERTY(KeyedListModel* recipients READ recipients CONSTANT FINAL)
  // Rows, keyed by room and user ("room/user"): roomId, name, avatar, line.
  Q_PROPERTY(KeyedListModel* members READ members CONSTANT FINAL)

 public:
  explicit SharedWithSectionModel(QObject* parent = nullptr);

  const QString& deviceId() const { return deviceId_; }
  void setDeviceId(const QString& id);

  bool loading() const { return !detail_.has_value(); }
  bool empty() const { return detail_ && recipients_->count() == 0 && members_->count() == 0; }
  KeyedListModel* recipients() const { return recipients_; }
  KeyedListModel* members() const { return members_; }

  // Asks, then revokes every listed share of that recipient and reloads.
  Q_INVOKABLE void stop(const QString& userId);
  Q_INVOKABLE void openRoom(const QString& roomId);

  QCoro::Task<> stopFlow(QString userId);

 private:
  void rebuild() override;

  QString deviceId_;
  std::optional<DeviceDetail> detail_;
  QList<ShareGroup> groups_;
  KeyedListModel* recipients_;
  KeyedListModel* members_;
};
