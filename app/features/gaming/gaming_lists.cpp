/*
 * Builds the list models of the gaming pages and the rows that fill them. Functions come in pairs:
 * one creates an empty model with its role names, the other makes rows for it through model.row(),
 * without changing the model; the caller passes them to setRows. The role names of a pair must
 * match, and a row's key is the id of the game, user or room it shows.
 */
#include "gaming_lists.h"

#include "friend_rules.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"
#include "ui/widgets/hex_color.h"

namespace mw::gaming {

RoomUser roomUser(const UserSummary& user) {
  return {user.id(), user.name(), user.avatar()};
}

KeyedListModel* profileModel(QObject* parent) {
  return new KeyedListModel({"shortName", "abbr", "bg", "fg", "ports", "label"}, parent);
}

QList<KeyedListModel::Row> profileRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                       const QList<GameProfile>& games) {
  QList<KeyedListModel::Row> rows;
  for (const GameProfile& g : games) {
    // Worked out once and used twice, so the label always names the same ports as the row: short
    // name "Alpha" gives "Alpha, " followed by the ports text.
    const QString ports = profilePortsText(l10n, g);
    rows << model.row(g.id(), {{"shortName", g.shortName()},
                               {"abbr", g.abbr()},
                               {"bg", mw::ui::hexColor(g.bg())},
                               {"fg", mw::ui::hexColor(g.fg())},
                               {"ports", ports},
                               {"label", g.shortName() + QStringLiteral(", ") + ports}});
  }
  return rows;
}

KeyedListModel* presenceModel(QObject* parent) {
  return new KeyedListModel({"name", "avatar", "online", "status", "tone", "canJoin", "roomId"},
                            parent);
}

QList<KeyedListModel::Row> presenceRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                        const QList<Friend>& friends) {
  QList<KeyedListModel::Row> rows;
  for (const Friend& f : friends) {
    // Text and tone come from one call, so they can't disagree. The tone is stored as a plain int.
    const ToneText status = friendStatus(l10n, f);
    // roomId is filled for a friend who is playing even when canJoin is false, for example in my
    // own room, so canJoin decides whether joining is offered. For a friend who isn't playing it
    // is empty.
    rows << model.row(f.user().id(), {{"name", f.user().name()},
                                      {"avatar", f.user().avatar()},
                                      {"online", f.online()},
                                      {"status", status.text},
                                      {"tone", static_cast<int>(status.tone)},
                                      {"canJoin", canJoinFriend(f)},
                                      {"roomId", f.playing() ? f.playing()->roomId() : QString()}});
  }
  return rows;
}

KeyedListModel* friendRoomModel(QObject* parent) {
  return new KeyedListModel({"name", "abbr", "bg", "fg", "line"}, parent);
}

QList<KeyedListModel::Row> friendRoomRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                          const QList<Room>& rooms, bool withGame) {
  QList<KeyedListModel::Row> rows;
  const QString sep = QStringLiteral(" \u00B7 ");
  for (const Room& r : rooms) {
    // The line is joined piece by piece, each but the last bringing its separator. For owner "Mia"
    // and game "Alpha" it starts "Mia · Alpha · " with withGame and "Mia · " without, then the
    // player count follows.
    QString line = r.owner().name() + sep;
    if (withGame) line += r.game().shortName() + sep;
    line += GamingTexts::of(l10n).playersShort(playersIn(r));
    rows << model.row(r.id(), {{"name", r.name()},
                               {"abbr", r.game().abbr()},
                               {"bg", mw::ui::hexColor(r.game().bg())},
                               {"fg", mw::ui::hexColor(r.game().fg())},
                               {"line", line}});
  }
  return rows;
}

KeyedListModel* memberPillModel(QObject* parent) {
  return new KeyedListModel({"name", "avatar", "label", "tone"}, parent);
}

QList<KeyedListModel::Row> memberPillRows(const KeyedListModel& model, const AppLocalizations& l10n,
                                          const Room& room,
                                          const std::optional<QString>& myUserId) {
  QList<KeyedListModel::Row> rows;
  for (const RoomMember& m : room.members()) {
    // The label depends on the whole room and on who is looking, not only on the member, so rows
    // must be made again when either changes. myUserId may be unset and is passed on that way.
    const ToneText label = memberPillLabel(l10n, room, m, myUserId);
    rows << model.row(m.user().id(), {{"name", m.user().name()},
                                      {"avatar", m.user().avatar()},
                                      {"label", label.text},
                                      {"tone", static_cast<int>(label.tone)}});
  }
  return rows;
}

}  // namespace mw::gaming
