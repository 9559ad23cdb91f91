#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "core/models/friend.h"
#include "core/models/game_profile.h"
#include "core/models/room.h"
#include "core/models/user_summary.h"
#include "core/state/keyed_list_model.h"
#include "l10n/app_localizations.h"
#include "ui/mw_tone.h"

// A user as an avatar stack shows them: a value of a row, not a list model,
// as the stack only lays out the first few.
struct RoomUser {
  Q_GADGET
  QML_VALUE_TYPE(roomUser)
  Q_PROPERTY(QString id MEMBER id FINAL)
  Q_PROPERTY(QString name MEMBER name FINAL)
  Q_PROPERTY(int avatar MEMBER avatar FINAL)

 public:
  QString id;
  QString name;
  int avatar = 0;
  friend bool operator==(const RoomUser&, const RoomUser&) = default;
};

// One cell of the ping table's row: "12 D" and the tone of its path.
struct PingMatrixCell {
  Q_GADGET
  QML_VALUE_TYPE(pingMatrixCell)
  Q_PROPERTY(QString text MEMBER text FINAL)
  Q_PROPERTY(Tone::Value tone MEMBER tone FINAL)

 public:
  QString text;
  MwTone tone = MwTone::Faint;
  friend bool operator==(const PingMatrixCell&, const PingMatrixCell&) = default;
};

// What the gaming views show of the store's records, as rows of keyed list
// models: each `...Model` makes a model with its roles, each `...Rows` fills
// rows for it. Every text is final; tones are the kit's.
namespace mw::gaming {

RoomUser roomUser(const UserSummary& user);

// Keyed by profile id: shortName, abbr, bg, fg, ports, label.
KeyedListModel* profileModel(QObject* parent);
QList<KeyedListModel::Row> profileRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                       const QList<GameProfile>& games);
// Keyed by user id: name, avatar, online, status, tone, canJoin, roomId.
KeyedListModel* presenceModel(QObject* parent);
QList<KeyedListModel::Row> presenceRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                        const QList<Friend>& friends);
// Keyed by room id: name, abbr, bg, fg, line: a friend's room with "<owner> ·
// <n players>" (and the game's short name between them when `withGame`).
KeyedListModel* friendRoomModel(QObject* parent);
QList<KeyedListModel::Row> friendRoomRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                          const QList<Room>& rooms, bool withGame);
// The pills of a room's members, keyed by user id: name, avatar, label, tone.
KeyedListModel* memberPillModel(QObject* parent);
QList<KeyedListModel::Row> memberPillRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                          const Room& room, const std::optional<QString>& myUserId);

}  // namespace mw::gaming
