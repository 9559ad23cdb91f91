#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/local/readiness_check.h"
#include "core/models/room.h"
#include "l10n/app_localizations.h"
#include "ui/mw_tone.h"

namespace mw::gaming {

// A text and the tone it is drawn in.
struct ToneText {
  QString text;
  MwTone tone = MwTone::Muted;
  friend bool operator==(const ToneText&, const ToneText&) = default;
};

// "● LIVE · 12 min": how long the room has been live at `now` (zero without
// a created-at time).
QString liveText(const AppLocalizations& l10n, const Room& room,
                 const QDateTime& now = QDateTime::currentDateTime());

// A member pill's label: "RELAY" (amber) when my ping to that member goes
// through a relay, else its state: "READY" (green), "JOINING", or "INVITED"
// for invited and left members (muted). My own pill never says "RELAY".
ToneText memberPillLabel(const AppLocalizations& l10n, const Room& room, const RoomMember& member,
                         const std::optional<QString>& myUserId);

// Who is in the room: its members joining or ready. An invited member has
// not come (even when that is me) and one who left is gone, as a friend's
// presence counts them ("2 in room").
int playersIn(const Room& room);

// The names of the ping table's rows and columns, in matrix order: the
// member's name, "?" for a user of the matrix who is not a member.
QStringList pingMatrixNames(const Room& room);
// The table's cells, row j column k: "12 D" (green), "40 R" (amber), "—"
// (faint) on the diagonal and where the matrix has no entry.
QList<QList<ToneText>> pingMatrixCells(const AppLocalizations& l10n, const Room& room);

// One line of the readiness list. `text` is the whole line; for an open
// port the port value (drawn bold and monospace) sits between `before` and
// `after`, and `mono` holds it.
struct ReadinessLine {
  ReadinessKind kind = ReadinessKind::natType;
  MwTone dot = MwTone::Green;
  QString text;
  QString before;
  QString mono;
  QString after;
  // One muted line per relayed peer.
  QStringList notes;
};
QList<ReadinessLine> readinessLines(const AppLocalizations& l10n,
                                    const QList<ReadinessCheck>& checks);

// The names of the members whom a move to the best host would take from a
// relayed to a direct path to the host, in member order.
QStringList directWithBestHost(const Room& room);

// The line under the ping table: "jitter 4.2 ms", "loss 0.5%" (each only when
// known) and "Best host: <name> (max <rtt>)" (only with a best host).
struct RoomStats {
  QString jitter;
  QString loss;
  QString bestHost;
};
RoomStats roomStats(const AppLocalizations& l10n, const Room& room);

// The phone room page's hint: "<device> is the better host" and "Everyone
// stays under <rtt>." or "... — <names> go direct.". None without a better
// host (none, or the current host's device).
struct BetterHostHint {
  QString title;
  QString text;
};
std::optional<BetterHostHint> betterHostHint(const AppLocalizations& l10n, const Room& room);

// A room whose host device was removed comes without the device's name and
// without an address: the name reads "Unknown", the address "—", and there
// is nothing to launch or copy. A known name is isolated for its sentence.
QString hostDeviceText(const AppLocalizations& l10n, const QString& deviceName);
QString serverAddressText(const Room& room);
bool hasServerAddress(const Room& room);

// "Start <game> and join <address>": what the room page shows when the game
// did not start by itself.
QString launchFallbackText(const AppLocalizations& l10n, const Room& room);

// The user's roles in a room; nothing while the user is not known.
bool ownsRoom(const Room& room, const std::optional<QString>& myUserId);
bool memberOfRoom(const Room& room, const std::optional<QString>& myUserId);
// The desktop card's "Host from this device": for the owner, when this
// device is known and is not already the host.
bool canHostFromThisDevice(const Room& room, const std::optional<QString>& myUserId,
                           const std::optional<QString>& thisDeviceId);

}  // namespace mw::gaming
