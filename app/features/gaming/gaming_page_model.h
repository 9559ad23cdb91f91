#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// What the desktop gaming page and the phone gaming tab share: the game
// profile tiles, the friends' presence rows, the featured friend's common
// games and the friends' rooms, with the actions on them. Everything is read
// from the store at each call, so a store change redraws it all.
class GamingPageModel : public StorePageModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QVariantList profiles READ profiles NOTIFY changed)
  Q_PROPERTY(QVariantList friends READ friends NOTIFY changed)
  // {present, title, loaded, games: [short names]}
  Q_PROPERTY(QVariantMap commonGames READ commonGames NOTIFY changed)
  Q_PROPERTY(QVariantList friendRooms READ friendRooms NOTIFY changed)

 public:
  explicit GamingPageModel(QObject* parent = nullptr);

  // Before the first refresh, while none of my rooms is known.
  bool loading() const;
  QVariantList profiles() const;
  QVariantList friends() const;
  QVariantMap commonGames() const;
  virtual QVariantList friendRooms() const;

  // Applies a profile of the store on this PC's node and says so.
  Q_INVOKABLE void applyProfile(const QString& profileId);
  // A friend's "Join": joins the room, then asks to open it.
  Q_INVOKABLE void joinAndOpen(const QString& roomId);

 Q_SIGNALS:
  // Asks the shell to open a room (ShellHub.openRoom).
  void openRoom(const QString& roomId);

 protected:
  std::optional<QString> myUserId() const;
  // Runs after every store change, before `changed`.
  virtual void storeChanged() {}
  // Joins through the store; true when it worked and this model still lives.
  QCoro::Task<bool> join(QString roomId);

 private:
  // Looks the featured friend's common games up, then `storeChanged()`.
  void rebuild() override;
  void languageChanged() override { Q_EMIT changed(); }
  void storeReplaced() override;
  void loadCommonGames();

  // The featured friend whose common games were last looked up.
  std::optional<QString> featuredId_;
};
