#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// One share of a friend's bundle as its card lists it: the kind's icon, the
// title and the detail (an address, a path).
struct BundleItem {
  Q_GADGET
  QML_VALUE_TYPE(bundleItem)
  Q_PROPERTY(QString icon MEMBER icon FINAL)
  Q_PROPERTY(QString title MEMBER title FINAL)
  Q_PROPERTY(QString detail MEMBER detail FINAL)

 public:
  QString icon;
  QString title;
  QString detail;
  friend bool operator==(const BundleItem&, const BundleItem&) = default;
};

// One share row: the share's id, the kind's icon, title, detail, whether it
// waits for an answer, and its line ("from Kim · ends in 3 days").
struct ShareEntry {
  Q_GADGET
  QML_VALUE_TYPE(shareEntry)
  Q_PROPERTY(QString id MEMBER id FINAL)
  Q_PROPERTY(QString icon MEMBER icon FINAL)
  Q_PROPERTY(QString title MEMBER title FINAL)
  Q_PROPERTY(QString detail MEMBER detail FINAL)
  Q_PROPERTY(bool pending MEMBER pending FINAL)
  Q_PROPERTY(QString line MEMBER line FINAL)

 public:
  QString id;
  QString icon;
  QString title;
  QString detail;
  bool pending = false;
  QString line;
  friend bool operator==(const ShareEntry&, const ShareEntry&) = default;
};

// The shares page: friends' bundles waiting for an answer, the active shares
// the user received, and the user's own pending or active shares grouped by
// recipient. `busyKey` names the control whose request runs ("accept:",
// "decline:" or "revoke:" and the id); the other request controls wait.
class SharesScreenModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showLoading READ showLoading NOTIFY changed FINAL)
  Q_PROPERTY(bool hasBundles READ hasBundles NOTIFY changed FINAL)
  Q_PROPERTY(bool noIncoming READ noIncoming NOTIFY changed FINAL)
  Q_PROPERTY(bool noOutgoing READ noOutgoing NOTIFY changed FINAL)
  // Rows keyed by bundle id: name, avatar, title, line, items (a list of
  // BundleItem).
  Q_PROPERTY(KeyedListModel* bundles READ bundles CONSTANT FINAL)
  // Rows keyed by share id: a ShareEntry's other fields as roles.
  Q_PROPERTY(KeyedListModel* incoming READ incoming CONSTANT FINAL)
  // Rows keyed by recipient id: name, avatar, shares (a list of ShareEntry).
  Q_PROPERTY(KeyedListModel* groups READ groups CONSTANT FINAL)

 public:
  explicit SharesScreenModel(QObject* parent = nullptr);

  bool showLoading() const { return desktop_ && !(store_ && store_->loaded()); }
  bool hasBundles() const { return bundles_->count() > 0; }
  bool noIncoming() const { return incoming_->count() == 0; }
  bool noOutgoing() const { return groups_->count() == 0; }
  KeyedListModel* bundles() const { return bundles_; }
  KeyedListModel* incoming() const { return incoming_; }
  KeyedListModel* groups() const { return groups_; }

  Q_INVOKABLE void acceptBundle(const QString& bundleId);
  Q_INVOKABLE void declineBundle(const QString& bundleId);
  // Asks first; "Leave" for a received share, "Stop" for the user's own.
  Q_INVOKABLE void revoke(const QString& shareId);
  Q_INVOKABLE void refresh();

  QCoro::Task<> acceptTask(QString bundleId);
  QCoro::Task<> declineTask(QString bundleId);
  QCoro::Task<> revokeTask(QString shareId);

 private:
  void rebuild() override;

  KeyedListModel* bundles_;
  KeyedListModel* incoming_;
  KeyedListModel* groups_;
};
