#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "core/models/friend.h"
#include "core/models/game_profile.h"
#include "core/models/room.h"
#include "core/models/user_summary.h"
#include "l10n/app_localizations.h"

// What the gaming views show of the store's records, as plain maps a QML
// Repeater lays out. Every text is final; colours are tone names (see
// mw::gaming::TextTone) or opaque colours.
namespace mw::gaming {

// {id, name, avatar}
QVariantMap userEntry(const UserSummary& user);
// {id, shortName, abbr, bg, fg, ports, label}
QVariantList profileTiles(const AppLocalizations& l10n, const QList<GameProfile>& games);
// {id, name, avatar, online, status, tone, canJoin, roomId}
QVariantList presenceRows(const AppLocalizations& l10n, const QList<Friend>& friends);
// {id, name, abbr, bg, fg, line}: a friend's room with "<owner> · <n players>"
// (and the game's short name between them when `withGame`).
QVariantList friendRoomRows(const AppLocalizations& l10n, const QList<Room>& rooms, bool withGame);
// {label, selected, member} pills of a room: {name, avatar, label, tone}.
QVariantList memberPills(const AppLocalizations& l10n, const Room& room,
                         const std::optional<QString>& myUserId);

}  // namespace mw::gaming
