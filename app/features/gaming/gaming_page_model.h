#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// What the desktop gaming page and the phone gaming tab share: the game
// profile tiles, the friends' presence rows, the featured friend's common
// games and the friends' rooms, with the actions on them. The lists are
// brought up to date with each change of the store or the language; the
// rest is read from the store at each call.
class GamingPageModel : public StorePageModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
  Q_PROPERTY(KeyedListModel* profiles READ profiles CONSTANT FINAL)
  Q_PROPERTY(KeyedListModel* friends READ friends CONSTANT FINAL)
  // There is a featured friend whose common games the page shows.
  Q_PROPERTY(bool commonGamesPresent READ commonGamesPresent NOTIFY changed FINAL)
  Q_PROPERTY(QString commonGamesTitle READ commonGamesTitle NOTIFY changed FINAL)
  // The featured friend's common games have been read.
  Q_PROPERTY(bool commonGamesLoaded READ commonGamesLoaded NOTIFY changed FINAL)
  // Keyed by game profile id: name (the short name).
  Q_PROPERTY(KeyedListModel* commonGames READ commonGames CONSTANT FINAL)
  Q_PROPERTY(KeyedListModel* friendRooms READ friendRooms CONSTANT FINAL)

 public:
  explicit GamingPageModel(QObject* parent = nullptr);

  // Before the first refresh, while none of my rooms is known.
  bool loading() const;
  KeyedListModel* profiles() const { return profiles_; }
  KeyedListModel* friends() const { return friends_; }
  bool commonGamesPresent() const;
  QString commonGamesTitle() const;
  bool commonGamesLoaded() const;
  KeyedListModel* commonGames() const { return commonGames_; }
  KeyedListModel* friendRooms() const { return friendRooms_; }

  // Applies a profile of the store on this PC's node and says so.
  Q_INVOKABLE void applyProfile(const QString& profileId);
  // A friend's "Join": joins the room, then opens it.
  Q_INVOKABLE void joinAndOpen(const QString& roomId);
  // A room's page on the phone, the gaming page on the desktop.
  Q_INVOKABLE void openRoom(const QString& roomId);
  // "Create room": the create-room dialog.
  Q_INVOKABLE void createRoom();

 protected:
  std::optional<QString> myUserId() const;
  // Brings the lists up to date with the store and the language, then
  // `changed()`. A page with lists of its own brings them up to date in its
  // override and calls this last.
  void rebuild() override;
  // Looks the featured friend's common games up, then rebuilds. A page that
  // follows more of the store (its room) does so in its override and calls
  // this last.
  void followStore() override;
  // Joins through the store; true when it worked and this model still lives.
  QCoro::Task<bool> join(QString roomId);

  // The phone names each friend's room's game in its line.
  bool friendRoomGames_ = false;

 private:
  void storeReplaced() override;
  void loadCommonGames();

  // The featured friend whose common games were last looked up.
  std::optional<QString> featuredId_;
  KeyedListModel* profiles_;
  KeyedListModel* friends_;
  KeyedListModel* commonGames_;
  KeyedListModel* friendRooms_;
};
