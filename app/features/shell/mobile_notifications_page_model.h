#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "features/common/store_page_model.h"

// The phone notifications page: "Mark all read" shows while anything is
// unread, and marks everything read without waiting, ignoring a failure
// (the store's next refresh brings the server's view back).
class MobileNotificationsPageModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showMarkAllRead READ showMarkAllRead NOTIFY changed FINAL)

 public:
  explicit MobileNotificationsPageModel(QObject* parent = nullptr) : StorePageModel(parent) {}

  bool showMarkAllRead() const { return store_ && store_->notifications().unread() >= 1; }

  Q_INVOKABLE void markAllRead();
};
