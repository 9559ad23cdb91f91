#include "friend_rows.h"

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/friends_texts.h"
#include "l10n/name_isolate.h"
#include "ui/format/fmt.h"

namespace mw::friends {

QList<Friend> orderFriends(QList<Friend> friends) {
  std::stable_partition(friends.begin(), friends.end(), [](const Friend& f) { return f.online(); });
  return friends;
}

QString shortGameName(const QString& gameName) {
  const qsizetype colon = gameName.indexOf(QLatin1Char(':'));
  return colon < 0 ? gameName : gameName.left(colon);
}

StatusLine statusLine(const AppLocalizations& l10n, const Friend& f, const QDateTime& now) {
  if (!f.online())
    return {FriendsTexts::of(l10n).friendsLastSeen(mw::fmt::fmtAgo(l10n, f.lastSeenAt(), now))};
  if (!f.playing()) {
    return {CommonViewsTexts::of(l10n).friendOnlineDevices(static_cast<int>(f.deviceCount())),
            Tone::Value::Green};
  }
  const FriendPlaying& p = *f.playing();
  if (p.inMyRoom()) {
    return {FriendsTexts::of(l10n).friendsInYourRoom() + QStringLiteral(" · ") +
                isolateName(p.roomName()),
            Tone::Value::Violet, true};
  }
  return {FriendsTexts::of(l10n).friendsPlaying(isolateName(shortGameName(p.gameName())),
                                                static_cast<int>(p.members())),
          Tone::Value::Violet};
}

bool canJoin(const Friend& f) {
  return f.online() && f.playing() && f.playing()->joinable() && !f.playing()->inMyRoom();
}

}  // namespace mw::friends
