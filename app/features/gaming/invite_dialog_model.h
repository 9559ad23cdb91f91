#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The view-model of the invite dialog of one room: the friends who are not
// members yet, ticked in the order the user ticks them, and one invite
// request for them.
class InviteDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY changed FINAL)
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  // Keyed by user id: name, avatar, online, ticked.
  Q_PROPERTY(KeyedListModel* candidates READ candidates CONSTANT FINAL)
  Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed FINAL)
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)

 public:
  explicit InviteDialogModel(QObject* parent = nullptr);

  const QString& roomId() const { return roomId_; }
  void setRoomId(const QString& id);

  QString title() const;
  KeyedListModel* candidates() const { return candidates_; }
  // Ticked friends who are still not members, in tick order.
  QStringList toInvite() const;
  bool canInvite() const { return !busy_.busy() && !toInvite().isEmpty(); }
  bool busy() const { return busy_.busy(); }

  Q_INVOKABLE void toggle(const QString& userId);
  Q_INVOKABLE void invite();

 Q_SIGNALS:
  // The invitations went out: the dialog closes (with no result).
  void closeRequested(const QVariant& result);

 private:
  void rebuild() override;
  std::optional<Room> room() const;
  QList<Friend> candidateFriends() const;
  QCoro::Task<> send(QStringList ids);

  QString roomId_;
  QStringList ticked_;
  BusyState busy_{[this] { Q_EMIT changed(); }};
  KeyedListModel* candidates_;
};
