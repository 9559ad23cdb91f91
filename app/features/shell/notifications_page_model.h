#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "core/state/pruvel_store.h"

// The phone notifications page: "Mark all read" shows while anything is
// unread, and marks everything read without waiting, ignoring a failure
// (the store's next refresh brings the server's view back).
class NotificationsPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PruvelStore* store READ store WRITE setStore NOTIFY changed)
  Q_PROPERTY(bool showMarkAllRead READ showMarkAllRead NOTIFY changed)

 public:
  explicit NotificationsPageModel(QObject* parent = nullptr) : QObject(parent) {}

  PruvelStore* store() const { return store_.data(); }
  void setStore(PruvelStore* store);
  bool showMarkAllRead() const { return store_ && store_->notifications().unread() >= 1; }

  Q_INVOKABLE void markAllRead();

 Q_SIGNALS:
  void changed();

 private:
  QPointer<PruvelStore> store_;
  QMetaObject::Connection storeChanged_;
};
