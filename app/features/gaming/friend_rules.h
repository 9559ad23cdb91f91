#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "core/models/friend.h"
#include "core/models/game_profile.h"
#include "l10n/app_localizations.h"
#include "room_rules.h"

namespace mw::gaming {

// The friend the gaming pages feature: the first whose room can be joined
// and is not mine, else the first online one not playing in my room, else
// the first friend; none for no friends.
std::optional<Friend> featuredFriend(const QList<Friend>& friends);

// A friend's status line: "Offline", "In your room", "Online" or "Playing
// <game up to its first ':'> · <n> in room".
ToneText friendStatus(const AppLocalizations& l10n, const Friend& f);
// "Join" is offered only for an online friend playing in a joinable room
// that is not mine.
bool canJoinFriend(const Friend& f);

// A profile's ports: "LAN broadcast" without port rules, else its rules.
QString profilePortsText(const AppLocalizations& l10n, const GameProfile& profile);
// "<short name> is set up · <ports>", shown once a profile is applied.
QString profileAppliedText(const AppLocalizations& l10n, const GameProfile& profile);

}  // namespace mw::gaming
