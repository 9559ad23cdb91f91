/*
 * Picks which friend to feature and words friends' states and game profiles' ports for display.
 * These are free functions without state: the result depends on the arguments and the language
 * texts passed in.
 */
#include "friend_rules.h"

#include "l10n/gen/gaming_texts.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace mw::gaming {

// Two full passes, so a joinable friend late in the list wins over one who is merely online
// earlier. Whoever is left for the last step is offline or in my room.
std::optional<Friend> featuredFriend(const QList<Friend>& friends) {
  for (const Friend& f : friends)
    if (f.playing() && f.playing()->joinable() && !f.playing()->inMyRoom()) return f;
  for (const Friend& f : friends)
    if (f.online() && (!f.playing() || !f.playing()->inMyRoom())) return f;
  if (friends.isEmpty()) return std::nullopt;
  return friends.first();
}

ToneText friendStatus(const AppLocalizations& l10n, const Friend& f) {
  // The order matters: offline hides any game, and playing() must be known to be set before it is
  // read below.
  if (!f.online()) return {GamingTexts::of(l10n).gamingOffline(), MwTone::Muted};
  if (!f.playing()) return {GamingTexts::of(l10n).gamingOnline(), MwTone::Green};
  if (f.playing()->inMyRoom())
    return {GamingTexts::of(l10n).gamingInYourRoom(), MwTone::VioletMuted};
  const QString& game = f.playing()->gameName();
  // "Alpha: Beta" has its colon at 5 and gives "Alpha"; without a colon the index is -1 and the
  // whole name stays.
  const qsizetype colon = game.indexOf(u':');
  return {GamingTexts::of(l10n).gamingPlaying().arg(colon < 0 ? game : game.left(colon),
                                                    QString::number(f.playing()->members())),
          MwTone::Muted};
}

bool canJoinFriend(const Friend& f) {
  return f.online() && f.playing() && f.playing()->joinable() && !f.playing()->inMyRoom();
}

QString profilePortsText(const AppLocalizations& l10n, const GameProfile& profile) {
  if (profile.ports().isEmpty()) return GamingTexts::of(l10n).gamingLanBroadcast();
  return mw::ui::ltr(mw::fmt::portsText(profile.ports()));
}

QString profileAppliedText(const AppLocalizations& l10n, const GameProfile& profile) {
  return GamingTexts::of(l10n).gamingProfileSetUp().arg(profile.shortName(),
                                                        profilePortsText(l10n, profile));
}

}  // namespace mw::gaming
