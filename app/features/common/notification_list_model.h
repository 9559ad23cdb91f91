#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>

#include "core/models/app_notification.h"
#include "core/state/pruvel_store.h"

// The notifications of the session store as rows, for NotificationList
// (the desktop panel and the phone notifications page). Inputs: `store` and
// `localeCode`. A tap on a row marks it read when it is unread (without
// waiting; a failure is ignored: the next refresh brings the server's view
// back), emits `closeRequested` (the panel closes, the page pops), then
// goes to the kind's destination on ShellNav's hub.
class NotificationListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PruvelStore* store READ store WRITE setStore NOTIFY changed)
  Q_PROPERTY(QString localeCode READ localeCode WRITE setLocaleCode NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  // "Mark all read" is offered only while this holds.
  Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY changed)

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

  explicit NotificationListModel(QObject* parent = nullptr);

  PruvelStore* store() const { return store_.data(); }
  void setStore(PruvelStore* store);
  const QString& localeCode() const { return localeCode_; }
  void setLocaleCode(const QString& code);
  int count() const { return static_cast<int>(rows_.size()); }
  bool hasUnread() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  Q_INVOKABLE void tap(int row);
  Q_INVOKABLE void markAllRead();

 Q_SIGNALS:
  void changed();
  // The list's close callback: before a tapped notification leads away.
  void closeRequested();

 private:
  void reload();

  QPointer<PruvelStore> store_;
  QMetaObject::Connection storeChanged_;
  QString localeCode_ = QStringLiteral("en");
  QList<AppNotification> rows_;
};
