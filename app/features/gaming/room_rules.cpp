/*
 * Turns a room and its readiness checks into the texts, tones and yes-or-no answers a room page
 * shows. The functions keep no state: each reads the room it is given and builds its result anew,
 * with wording taken from the localizations passed in. Paths between members come from the room's
 * ping matrix, where a missing cell means the path is unknown and counts as neither direct nor
 * relayed. The best-host hint builds on the list of members who would gain a direct path.
 */
#include "room_rules.h"

#include "l10n/gen/format_texts.h"
#include "l10n/gen/gaming_texts.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace mw::gaming {

namespace {

const QString kDash = QStringLiteral("\u2014");

// "%1 open" split at its placeholder, so the value can take its own style.
std::pair<QString, QString> around(const QString& pattern) {
  // The 2 skips the placeholder itself: "%1 open" gives an empty first part and " open". A pattern
  // without a placeholder goes whole into the first part, so the value then follows it.
  const qsizetype at = pattern.indexOf(QLatin1String("%1"));
  if (at < 0) return {pattern, QString()};
  return {pattern.left(at), pattern.mid(at + 2)};
}

// A failed check leaves the switch and takes the red at the end, as would a value outside the
// enum.
MwTone stateTone(CheckState state) {
  switch (state) {
    case CheckState::ok:
      return MwTone::Green;
    case CheckState::warn:
      return MwTone::Amber;
    case CheckState::failed:
      break;
  }
  return MwTone::Red;
}

// The unit brings its own space where it wants one: 4.2 with " ms" gives "4.2 ms", 0.5 with "%"
// gives "0.5%". Number and unit are wrapped together so that right-to-left text cannot part them.
QString oneDecimal(double value, const char* unit) {
  return mw::ui::ltr(QString::number(value, 'f', 1) + QLatin1String(unit));
}

}  // namespace

QString liveText(const AppLocalizations& l10n, const Room& room, const QDateTime& now) {
  // A creation time ahead of this device's clock would give a negative duration, so it is held at
  // zero.
  const qint64 seconds = room.createdAt() ? std::max<qint64>(0, room.createdAt()->secsTo(now)) : 0;
  return QStringLiteral("\u25CF ") + GamingTexts::of(l10n).gamingLive() +
         mw::ui::isolateValue(mw::fmt::fmtDuration(l10n, seconds));
}

ToneText memberPillLabel(const AppLocalizations& l10n, const Room& room, const RoomMember& member,
                         const std::optional<QString>& myUserId) {
  // Tested before the member's state, so a relayed path hides READY or JOINING. Without a known
  // user, or without a cell from me to the member, the state decides.
  if (myUserId && *myUserId != member.user().id()) {
    const auto cell = room.pingMatrix().cell(*myUserId, member.user().id());
    if (cell && cell->path() == PingPath::relay)
      return {GamingTexts::of(l10n).gamingPillRelay(), MwTone::Amber};
  }
  switch (member.state()) {
    case MemberState::ready:
      return {GamingTexts::of(l10n).gamingPillReady(), MwTone::Green};
    case MemberState::joining:
      return {GamingTexts::of(l10n).gamingPillJoining(), MwTone::Muted};
    case MemberState::invited:
    case MemberState::left:
      break;
  }
  return {GamingTexts::of(l10n).gamingPillInvited(), MwTone::Muted};
}

int playersIn(const Room& room) {
  int n = 0;
  for (const RoomMember& m : room.members())
    n += m.state() == MemberState::joining || m.state() == MemberState::ready;
  return n;
}

// Every matrix user gets an entry, even one not found among the members: skipping one would shift
// the later names against the rows of pingMatrixCells.
QStringList pingMatrixNames(const Room& room) {
  QStringList names;
  for (const QString& id : room.pingMatrix().userIds()) {
    QString name = QStringLiteral("?");
    for (const RoomMember& m : room.members()) {
      if (m.user().id() == id) {
        name = m.user().name();
        break;
      }
    }
    names << name;
  }
  return names;
}

QList<QList<ToneText>> pingMatrixCells(const AppLocalizations& l10n, const Room& room) {
  const PingMatrix& matrix = room.pingMatrix();
  // The user list sets the size, so the table is always square and matches pingMatrixNames. With
  // three users but only two rows of data, the third row is all dashes.
  const qsizetype n = matrix.userIds().size();
  QList<QList<ToneText>> cells;
  for (qsizetype j = 0; j < n; ++j) {
    QList<ToneText> row;
    for (qsizetype k = 0; k < n; ++k) {
      std::optional<PingCell> cell;
      // Both bounds are tested before indexing because the rows may be fewer or shorter than the
      // user list.
      if (j != k && j < matrix.rows().size() && k < matrix.rows()[j].size())
        cell = matrix.rows()[j][k];
      if (!cell) {
        row.append({kDash, MwTone::Faint});
      } else if (cell->path() == PingPath::relay) {
        row.append({QString::number(cell->rttMs()) + u' ' + GamingTexts::of(l10n).gamingCellRelay(),
                    MwTone::Amber});
      } else {
        row.append(
            {QString::number(cell->rttMs()) + u' ' + GamingTexts::of(l10n).gamingCellDirect(),
             MwTone::Green});
      }
    }
    cells.append(row);
  }
  return cells;
}

QList<ReadinessLine> readinessLines(const AppLocalizations& l10n,
                                    const QList<ReadinessCheck>& checks) {
  QList<ReadinessLine> lines;
  for (const ReadinessCheck& check : checks) {
    ReadinessLine line;
    line.kind = check.kind;
    line.dot = stateTone(check.state);
    switch (check.kind) {
      case ReadinessKind::natType: {
        // Only "easy" and "hard" have their own wording; another value is shown as it came, and a
        // missing one as "?".
        QString detail = check.detail.value_or(QStringLiteral("?"));
        if (detail == QLatin1String("easy"))
          detail = GamingTexts::of(l10n).gamingNatEasy();
        else if (detail == QLatin1String("hard"))
          detail = GamingTexts::of(l10n).gamingNatHard();
        line.text = GamingTexts::of(l10n).gamingNatType().arg(detail);
        break;
      }
      case ReadinessKind::firewall:
        line.text = GamingTexts::of(l10n).gamingFirewallAdded();
        break;
      case ReadinessKind::portOpen: {
        // The sentence is split around the value rather than assumed to start with it, since a
        // translation may put the placeholder elsewhere. The full text joins the same three parts,
        // so both forms read alike.
        const auto [before, after] = around(GamingTexts::of(l10n).gamingPortOpen());
        line.before = before;
        line.mono = mw::ui::ltr(check.detail.value_or(QString()));
        line.after = after;
        line.text = before + line.mono + after;
        break;
      }
      case ReadinessKind::lanBridge:
        line.text = GamingTexts::of(l10n).gamingLanBridged();
        break;
      case ReadinessKind::directPaths:
        line.text = GamingTexts::of(l10n).gamingDirectTo().arg(QString::number(check.directCount),
                                                               QString::number(check.total));
        // Name and region are filled in by one call: with chained calls, a peer name containing
        // "%2" would be taken for a placeholder.
        for (const RelayedPeer& peer : check.relayed)
          line.notes << GamingTexts::of(l10n).gamingRelayedPeer().arg(peer.name,
                                                                      mw::ui::ltr(peer.region));
        break;
    }
    lines.append(line);
  }
  return lines;
}

QStringList directWithBestHost(const Room& room) {
  QStringList names;
  if (!room.bestHost()) return names;
  const QString& best = room.bestHost()->user().id();
  const QString& host = room.host().user().id();
  for (const RoomMember& m : room.members()) {
    const QString& id = m.user().id();
    // The two hosts are left out: the list is about the members who would connect to them.
    if (id == best || id == host) continue;
    const auto toHost = room.pingMatrix().cell(id, host);
    const auto toBest = room.pingMatrix().cell(id, best);
    // Both paths must be known. A member with a relayed path to the host and a direct one to the
    // best host is listed; one with no cell to either of them is not.
    if (toHost && toHost->path() == PingPath::relay && toBest && toBest->path() == PingPath::direct)
      names << m.user().name();
  }
  return names;
}

// Presence is tested, not the value, so a measured jitter of zero still shows as "0.0 ms". A part
// that is not known stays an empty string.
RoomStats roomStats(const AppLocalizations& l10n, const Room& room) {
  RoomStats stats;
  if (room.jitterMs())
    stats.jitter = GamingTexts::of(l10n).gamingJitter().arg(oneDecimal(*room.jitterMs(), " ms"));
  if (room.lossPct())
    stats.loss = GamingTexts::of(l10n).gamingLoss().arg(oneDecimal(*room.lossPct(), "%"));
  if (room.bestHost())
    stats.bestHost = GamingTexts::of(l10n).gamingBestHost().arg(
        room.bestHost()->deviceName(), mw::fmt::fmtMs(l10n, room.bestHost()->maxRttMs()));
  return stats;
}

std::optional<BetterHostHint> betterHostHint(const AppLocalizations& l10n, const Room& room) {
  // Devices are compared, not users, so another device of the hosting user can still be the better
  // host. directWithBestHost compares users and then reads the same cell for both paths, so it
  // names nobody and the short ending is used.
  if (!room.bestHost() || room.bestHost()->deviceId() == room.host().deviceId())
    return std::nullopt;
  BetterHostHint hint;
  hint.title = GamingTexts::of(l10n).gamingBetterHost().arg(room.bestHost()->deviceName());
  hint.text = GamingTexts::of(l10n).gamingStaysUnder().arg(
      mw::fmt::fmtMs(l10n, room.bestHost()->maxRttMs()));
  const QStringList names = directWithBestHost(room);
  // The text so far is an open sentence; one of these endings completes it, with the verb matching
  // one name or several.
  if (names.isEmpty()) {
    hint.text += GamingTexts::of(l10n).gamingStaysUnderEnd();
  } else {
    const QString list = mw::fmt::namesList(l10n, names);
    hint.text += (names.size() == 1 ? GamingTexts::of(l10n).gamingGoesDirect()
                                    : GamingTexts::of(l10n).gamingGoDirect())
                     .arg(list);
  }
  return hint;
}

QString hostDeviceText(const AppLocalizations& l10n, const QString& deviceName) {
  // A name of blanks only counts as missing; otherwise the name is shown untrimmed.
  if (deviceName.trimmed().isEmpty()) return FormatTexts::of(l10n).fmtUnknown();
  return mw::ui::ltr(deviceName);
}

QString serverAddressText(const Room& room) {
  return hasServerAddress(room) ? room.serverAddress() : kDash;
}

bool hasServerAddress(const Room& room) {
  return !room.serverAddress().trimmed().isEmpty();
}

// The address is put in untested, so ask hasServerAddress first: an empty one leaves the sentence
// without its end.
QString launchFallbackText(const AppLocalizations& l10n, const Room& room) {
  return GamingTexts::of(l10n).gamingStartAndJoin().arg(room.game().shortName(),
                                                        mw::ui::ltr(room.serverAddress()));
}

bool ownsRoom(const Room& room, const std::optional<QString>& myUserId) {
  return myUserId && room.owner().id() == *myUserId;
}

// Any state counts here, invited and left included, unlike in playersIn.
bool memberOfRoom(const Room& room, const std::optional<QString>& myUserId) {
  if (!myUserId) return false;
  for (const RoomMember& m : room.members())
    if (m.user().id() == *myUserId) return true;
  return false;
}

bool canHostFromThisDevice(const Room& room, const std::optional<QString>& myUserId,
                           const std::optional<QString>& thisDeviceId) {
  // An empty device id counts as unknown. Without that test it would differ from the host's id and
  // the offer would appear.
  return ownsRoom(room, myUserId) && thisDeviceId && !thisDeviceId->isEmpty() &&
         *thisDeviceId != room.host().deviceId();
}

}  // namespace mw::gaming
