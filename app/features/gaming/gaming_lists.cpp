#include "gaming_lists.h"

#include "friend_rules.h"
#include "l10n/gen/gaming_texts.h"
#include "room_rules.h"
#include "ui/widgets/hex_color.h"

namespace mw::gaming {

QVariantMap userEntry(const UserSummary& user) {
  return {{QStringLiteral("id"), user.id()},
          {QStringLiteral("name"), user.name()},
          {QStringLiteral("avatar"), user.avatar()}};
}

QVariantList profileTiles(const AppLocalizations& l10n, const QList<GameProfile>& games) {
  QVariantList out;
  for (const GameProfile& g : games) {
    const QString ports = profilePortsText(l10n, g);
    out << QVariantMap{{QStringLiteral("id"), g.id()},
                       {QStringLiteral("shortName"), g.shortName()},
                       {QStringLiteral("abbr"), g.abbr()},
                       {QStringLiteral("bg"), mw::ui::hexColor(g.bg())},
                       {QStringLiteral("fg"), mw::ui::hexColor(g.fg())},
                       {QStringLiteral("ports"), ports},
                       {QStringLiteral("label"), g.shortName() + QStringLiteral(", ") + ports}};
  }
  return out;
}

QVariantList presenceRows(const AppLocalizations& l10n, const QList<Friend>& friends) {
  QVariantList out;
  for (const Friend& f : friends) {
    const ToneText status = friendStatus(l10n, f);
    out << QVariantMap{{QStringLiteral("id"), f.user().id()},
                       {QStringLiteral("name"), f.user().name()},
                       {QStringLiteral("avatar"), f.user().avatar()},
                       {QStringLiteral("online"), f.online()},
                       {QStringLiteral("status"), status.text},
                       {QStringLiteral("tone"), toneName(status.tone)},
                       {QStringLiteral("canJoin"), canJoinFriend(f)},
                       {QStringLiteral("roomId"), f.playing() ? f.playing()->roomId() : QString()}};
  }
  return out;
}

QVariantList friendRoomRows(const AppLocalizations& l10n, const QList<Room>& rooms, bool withGame) {
  QVariantList out;
  const QString sep = QStringLiteral(" \u00B7 ");
  for (const Room& r : rooms) {
    QString line = r.owner().name() + sep;
    if (withGame) line += r.game().shortName() + sep;
    line += GamingTexts::of(l10n).playersShort(static_cast<int>(r.members().size()));
    out << QVariantMap{{QStringLiteral("id"), r.id()},
                       {QStringLiteral("name"), r.name()},
                       {QStringLiteral("abbr"), r.game().abbr()},
                       {QStringLiteral("bg"), mw::ui::hexColor(r.game().bg())},
                       {QStringLiteral("fg"), mw::ui::hexColor(r.game().fg())},
                       {QStringLiteral("line"), line}};
  }
  return out;
}

QVariantList memberPills(const AppLocalizations& l10n, const Room& room,
                         const std::optional<QString>& myUserId) {
  QVariantList out;
  for (const RoomMember& m : room.members()) {
    const ToneText label = memberPillLabel(l10n, room, m, myUserId);
    out << QVariantMap{{QStringLiteral("id"), m.user().id()},
                       {QStringLiteral("name"), m.user().name()},
                       {QStringLiteral("avatar"), m.user().avatar()},
                       {QStringLiteral("label"), label.text},
                       {QStringLiteral("tone"), toneName(label.tone)}};
  }
  return out;
}

}  // namespace mw::gaming
