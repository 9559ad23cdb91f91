#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// The view-model of MobileRoomScreen: one room as the store has it now, its
// players with their path and ping to me, the better-host hint, and the
// actions that fit me (join, or leave and launch the game).
class MobileRoomScreenModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY changed FINAL)
  Q_PROPERTY(bool found READ found NOTIFY changed FINAL)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed FINAL)
  Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
  Q_PROPERTY(QString abbr READ abbr NOTIFY changed FINAL)
  Q_PROPERTY(QString gameLine READ gameLine NOTIFY changed FINAL)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed FINAL)
  // "—" while the room has no address (its host device was removed); then
  // there is nothing to copy or launch.
  Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY changed FINAL)
  Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY changed FINAL)
  Q_PROPERTY(QString playersTitle READ playersTitle NOTIFY changed FINAL)
  // Keyed by user id: name, avatar, userName, path, pathTone, mono, rtt, relay,
  // live (false: no ping to me, and rtt is 0), badge, ready, mine,
  // toggleLabel.
  Q_PROPERTY(KeyedListModel* players READ players CONSTANT FINAL)
  Q_PROPERTY(bool betterHost READ betterHost NOTIFY changed FINAL)
  Q_PROPERTY(QString betterHostTitle READ betterHostTitle NOTIFY changed FINAL)
  Q_PROPERTY(QString betterHostText READ betterHostText NOTIFY changed FINAL)
  Q_PROPERTY(bool canSwitchHost READ canSwitchHost NOTIFY changed FINAL)
  Q_PROPERTY(bool member READ member NOTIFY changed FINAL)

 public:
  explicit MobileRoomScreenModel(QObject* parent = nullptr);

  const QString& roomId() const { return roomId_; }
  void setRoomId(const QString& id);

  bool found() const { return room().has_value(); }
  bool refreshing() const { return store_ && store_->refreshing(); }
  QString name() const;
  QString abbr() const;
  QString gameLine() const;
  QString liveText() const;
  QString serverAddress() const;
  bool hasAddress() const;
  QString playersTitle() const;
  KeyedListModel* players() const { return players_; }
  bool betterHost() const;
  QString betterHostTitle() const;
  QString betterHostText() const;
  bool canSwitchHost() const;
  bool member() const;

  Q_INVOKABLE void refresh();
  Q_INVOKABLE void copyAddress();
  Q_INVOKABLE void toggleReady();
  Q_INVOKABLE void switchHost();
  Q_INVOKABLE void join();
  Q_INVOKABLE void leave();
  Q_INVOKABLE void launch();

 Q_SIGNALS:
  // Left the room: the page closes (with no result).
  void closeRequested(const QVariant& result);

 private:
  void rebuild() override;
  QList<KeyedListModel::Row> playerRows() const;
  std::optional<Room> room() const;
  std::optional<QString> myUserId() const;
  QCoro::Task<bool> run(std::function<QCoro::Task<>(PruvelStore&)> action);
  QCoro::Task<> launchGame(Room room);

  QString roomId_;
  KeyedListModel* players_;
};
