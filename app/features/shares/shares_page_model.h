#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

#include "core/state/keyed_list_model.h"
#include "core/state/liveness.h"
#include "core/state/pruvel_store.h"

// The shares page: friends' bundles waiting for an answer, the active shares
// the user received, and the user's own pending or active shares grouped by
// recipient. `busyKey` names the control whose request runs ("accept:",
// "decline:" or "revoke:" and the id); the other request controls wait.
// Each share row is a map {id, icon, title, detail, pending, line}.
class SharesPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PruvelStore* store READ store WRITE setStore NOTIFY changed)
  Q_PROPERTY(bool desktop READ desktop WRITE setDesktop NOTIFY changed)
  Q_PROPERTY(bool showLoading READ showLoading NOTIFY changed)
  Q_PROPERTY(bool hasBundles READ hasBundles NOTIFY changed)
  Q_PROPERTY(bool noIncoming READ noIncoming NOTIFY changed)
  Q_PROPERTY(bool noOutgoing READ noOutgoing NOTIFY changed)
  // Rows: name, avatar, title, line, items (maps {icon, title, detail}).
  Q_PROPERTY(KeyedListModel* bundles READ bundles CONSTANT)
  // Rows: the share maps' fields as roles.
  Q_PROPERTY(KeyedListModel* incoming READ incoming CONSTANT)
  // Rows keyed by recipient id: name, avatar, shares (share maps).
  Q_PROPERTY(KeyedListModel* groups READ groups CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString busyKey READ busyKey NOTIFY changed)

 public:
  explicit SharesPageModel(QObject* parent = nullptr);

  PruvelStore* store() const { return store_.data(); }
  void setStore(PruvelStore* store);
  bool desktop() const { return desktop_; }
  void setDesktop(bool desktop);

  bool showLoading() const { return desktop_ && !(store_ && store_->loaded()); }
  bool hasBundles() const { return bundles_->count() > 0; }
  bool noIncoming() const { return incoming_->count() == 0; }
  bool noOutgoing() const { return groups_->count() == 0; }
  KeyedListModel* bundles() const { return bundles_; }
  KeyedListModel* incoming() const { return incoming_; }
  KeyedListModel* groups() const { return groups_; }
  bool busy() const { return !busyKey_.isEmpty(); }
  const QString& busyKey() const { return busyKey_; }

  Q_INVOKABLE void acceptBundle(const QString& bundleId);
  Q_INVOKABLE void declineBundle(const QString& bundleId);
  // Asks first; "Leave" for a received share, "Stop" for the user's own.
  Q_INVOKABLE void revoke(const QString& shareId);
  Q_INVOKABLE void refresh();

  QCoro::Task<> acceptTask(QString bundleId);
  QCoro::Task<> declineTask(QString bundleId);
  QCoro::Task<> revokeTask(QString shareId);

 Q_SIGNALS:
  void changed();

 private:
  void rebuild();
  void setBusy(QString key);
  QCoro::Task<> runBusy(QString key, std::function<QCoro::Task<>()> action,
                        std::optional<QString> success = std::nullopt);

  QPointer<PruvelStore> store_;
  QMetaObject::Connection storeChanged_;
  bool desktop_ = true;
  QString busyKey_;
  KeyedListModel* bundles_;
  KeyedListModel* incoming_;
  KeyedListModel* groups_;
  Liveness liveness_;
};
