#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/models/friend.h"
#include "ui/mw_tone.h"

class AppLocalizations;

// The rules of the friends list that a test can read without a page.
namespace mw::friends {

// Online friends first; friends with the same online flag keep store order.
QList<Friend> orderFriends(QList<Friend> friends);

// A status line and its colour: neutral (muted), violet (playing), muted
// violet (in my room) or direct (green, online).
struct StatusLine {
  QString text;
  Tone::Value tone = Tone::Value::Neutral;
  bool muted = false;  // the tone's muted text colour
};

StatusLine statusLine(const AppLocalizations& l10n, const Friend& f, const QDateTime& now);

// The part of a game's name before its first ":" (the whole name without one).
QString shortGameName(const QString& gameName);

// "Join" is offered only for an online friend in a joinable room that is not
// the user's own.
bool canJoin(const Friend& f);

}  // namespace mw::friends
