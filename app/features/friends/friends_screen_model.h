#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// The friends page: the friends list (online first) with status lines,
// Join, Share and Remove, and the requests card with Accept and Decline.
// While a request runs, `busyKey` names the control that runs it ("join:",
// "remove:", "accept:" or "decline:" and the id) and every other request
// control is disabled. "Share" asks "Which device?" (a dialog route), then
// hands the device and friend to the shell.
class FriendsScreenModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showList READ showList NOTIFY changed FINAL)
  Q_PROPERTY(bool showRequestsCard READ showRequestsCard NOTIFY changed FINAL)
  Q_PROPERTY(bool noFriends READ noFriends NOTIFY changed FINAL)
  Q_PROPERTY(bool noRequests READ noRequests NOTIFY changed FINAL)
  Q_PROPERTY(QString countText READ countText NOTIFY changed FINAL)
  Q_PROPERTY(KeyedListModel* friends READ friends CONSTANT FINAL)
  Q_PROPERTY(KeyedListModel* incoming READ incoming CONSTANT FINAL)
  Q_PROPERTY(KeyedListModel* outgoing READ outgoing CONSTANT FINAL)

 public:
  explicit FriendsScreenModel(QObject* parent = nullptr);

  // Loaded, or friends already there; otherwise the page shows a spinner.
  bool showList() const;
  // Always on the desktop; on the phone only with a request to show.
  bool showRequestsCard() const { return desktop_ || !noRequests(); }
  bool noFriends() const;
  bool noRequests() const;
  QString countText() const;
  KeyedListModel* friends() const { return friends_; }
  KeyedListModel* incoming() const { return incoming_; }
  KeyedListModel* outgoing() const { return outgoing_; }

  Q_INVOKABLE void addFriend();
  Q_INVOKABLE void join(const QString& userId);
  Q_INVOKABLE void shareWith(const QString& userId);
  Q_INVOKABLE void removeFriend(const QString& userId);
  Q_INVOKABLE void accept(const QString& requestId);
  Q_INVOKABLE void decline(const QString& requestId);
  Q_INVOKABLE void refresh();

  // The tasks behind the intents above, awaitable from tests.
  QCoro::Task<> joinTask(QString userId);
  QCoro::Task<> removeTask(QString userId);
  QCoro::Task<> shareTask(QString userId);

 private:
  void rebuild() override;
  // A refresh that left friends and requests as they were moves no row and
  // tells the page nothing.
  void followStore() override;
  void rebuildRows();
  QVariantList outputs() const;

  KeyedListModel* friends_;
  KeyedListModel* incoming_;
  KeyedListModel* outgoing_;
};
