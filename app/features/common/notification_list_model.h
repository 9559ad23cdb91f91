#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "core/models/app_notification.h"
#include "core/state/pruvel_store.h"
#include "store_page_model.h"

// The notifications as NotificationListModel lists them: its `rows`.
class NotificationRows : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    TitleRole,
    BodyRole,
    // The body is shown: not empty, and the layout is left to right.
    ShowBodyRole,
    AgeRole,
    UnreadRole,
    IconRole,
    // The tile's tone: violet for room invitations, cyan otherwise.
    ToneRole,
  };
  Q_ENUM(Role)

  using QAbstractListModel::QAbstractListModel;

  int count() const { return static_cast<int>(rows_.size()); }
  const AppNotification& at(int row) const { return rows_[row]; }
  // The same notifications keep their rows (only their contents are told
  // as changed); any other list resets the model.
  void setRows(const QList<AppNotification>& now);
  // Every row's texts anew (a language change).
  void retell();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QList<AppNotification> rows_;
};

// The notifications of the session store as rows, for NotificationList
// (the desktop panel and the phone notifications page). Input: `store`. A tap on a row marks it
// read when it is unread (without waiting; a failure is ignored: the next refresh brings the
// server's view back), emits `closeRequested` (the panel closes, the page pops), then goes to the
// kind's destination through the Navigator.
class NotificationListModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(NotificationRows* rows READ rows CONSTANT FINAL)
  Q_PROPERTY(int count READ count NOTIFY changed FINAL)
  // "Mark all read" is offered only while this holds.
  Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY changed FINAL)

 public:
  explicit NotificationListModel(QObject* parent = nullptr);

  NotificationRows* rows() const { return rows_; }
  int count() const { return rows_->count(); }
  bool hasUnread() const;

  Q_INVOKABLE void tap(int row);
  Q_INVOKABLE void markAllRead();

 Q_SIGNALS:
  // Before a tapped notification leads away: the panel or page holding the
  // list closes (with no result).
  void closeRequested(const QVariant& result);

 private:
  void rebuild() override;
  void languageChanged() override;

  NotificationRows* rows_;
};
