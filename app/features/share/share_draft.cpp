/*
 * Turns a device's detail into an editable sharing draft, and the draft into a request. initial()
 * seeds it from shares already given out, update() changes it and notifies, validate() finds the
 * first obstacle and toRequest() builds the items. The LAN and exit flags count only through
 * lanEffective() and exitEffective(), so a flag left on for a role the device lacks adds nothing.
 * Free helpers supply labels and preview the virtual addresses a friend would see.
 */
#include "share_draft.h"

#include <QSet>

#include <algorithm>

#include "l10n/gen/share_texts.h"

std::optional<qint64> shareDurationSeconds(ShareDuration duration) {
  switch (duration) {
    case ShareDuration::TwoHours:
      return 7200;
    case ShareDuration::OneDay:
      return 86400;
    case ShareDuration::Permanent:
      break;
  }
  return std::nullopt;
}

std::optional<ShareDuration> shareDurationAt(int value) {
  // The bounds rely on TwoHours being the first enumerator and Permanent the last, with no gaps
  // between.
  if (value < static_cast<int>(ShareDuration::TwoHours) ||
      value > static_cast<int>(ShareDuration::Permanent))
    return std::nullopt;
  return static_cast<ShareDuration>(value);
}

QString shareDurationLabel(ShareDuration duration) {
  const ShareTexts& t = ShareTexts::of();
  switch (duration) {
    case ShareDuration::TwoHours:
      return t.shareTwoHours();
    case ShareDuration::OneDay:
      return t.shareOneDay();
    case ShareDuration::Permanent:
      break;
  }
  return t.sharePermanent();
}

QString shareDraftErrorText(ShareDraftError error) {
  const ShareTexts& t = ShareTexts::of();
  switch (error) {
    case ShareDraftError::noFriend:
      return t.shareErrNoFriend();
    case ShareDraftError::empty:
      return t.shareErrEmpty();
    case ShareDraftError::noPorts:
      break;
  }
  return t.shareErrNoPorts();
}

std::unique_ptr<ShareDraft> ShareDraft::initial(const DeviceDetail& detail, const Device& device,
                                                std::optional<QString> recipientId) {
  std::unique_ptr<ShareDraft> draft(new ShareDraft(device, std::move(recipientId)));

  // Rules are merged over the device shares of all recipients; two shares that both open the same
  // rule contribute it once.
  QList<PortRule> ports;
  for (const Share& share : detail.shares()) {
    if (share.kind() != ShareKind::device || !share.ports()) continue;
    for (const PortRule& rule : *share.ports())
      if (!ports.contains(rule)) ports.append(rule);
  }
  // Read before the move below empties the list. The draft starts with all ports only when no
  // share named a rule.
  draft->allPorts = ports.isEmpty();
  draft->ports = std::move(ports);

  if (device.roles().subnetRouter()) {
    // An address shared earlier is preselected only if the detail still lists that LAN device.
    QSet<QString> known;
    for (const LanDevice& lan : detail.lanDevices()) known.insert(lan.ip());
    QStringList ips;
    for (const Share& share : detail.shares()) {
      if (share.kind() != ShareKind::subnet || !share.lan()) continue;
      const QString& ip = share.lan()->ip();
      if (known.contains(ip) && !ips.contains(ip)) ips.append(ip);
    }
    draft->includeLan = !ips.isEmpty();
    draft->lanIps = std::move(ips);
  }

  draft->includeExit = draft->exitAllowed();
  return draft;
}

int ShareDraft::count() const {
  int n = includeDevice ? 1 : 0;
  // Device, three LAN addresses and exit make 5; LAN switched on with no address chosen adds 0.
  if (lanEffective()) n += static_cast<int>(lanIps.size());
  if (exitEffective()) n += 1;
  return n;
}

bool isFriend(const QList<Friend>& friends, const QString& userId) {
  return std::any_of(friends.begin(), friends.end(),
                     [&](const Friend& f) { return f.user().id() == userId; });
}

std::optional<ShareDraftError> ShareDraft::validate(const QList<Friend>& friends) const {
  if (!recipientId || !isFriend(friends, *recipientId)) return ShareDraftError::noFriend;
  // Tested before the ports, so noPorts can only be reported when the device part itself is
  // included.
  if (count() == 0) return ShareDraftError::empty;
  if (includeDevice && !allPorts && ports.isEmpty()) return ShareDraftError::noPorts;
  return std::nullopt;
}

std::optional<qint64> ShareDraft::capBytes() const {
  if (!capOn) return std::nullopt;
  // 64-bit throughout: 9999 GB does not fit 32 bits.
  return static_cast<qint64>(std::clamp(capGb, kMinCapGb, kMaxCapGb)) * kBytesPerGb;
}

std::optional<CreateShares> ShareDraft::toRequest() const {
  if (!recipientId) return std::nullopt;
  CreateShares request;
  request.recipientId = *recipientId;
  request.durationSeconds = shareDurationSeconds(duration);
  if (includeDevice) {
    DeviceShareItem item{device.id()};
    // Left unset for all ports, even if the draft still holds a list of rules.
    if (!allPorts) item.ports = ports;
    request.items.append(item);
  }
  if (lanEffective())
    for (const QString& ip : lanIps) request.items.append(SubnetShareItem{device.id(), ip});
  if (exitEffective()) request.items.append(ExitShareItem{device.id(), capBytes()});
  return request;
}

std::optional<QDateTime> ShareDraft::endsAt(const QDateTime& now) const {
  const auto seconds = shareDurationSeconds(duration);
  if (!seconds) return std::nullopt;
  return now.addSecs(*seconds);
}

void ShareDraft::update(const std::function<void(ShareDraft&)>& edit) {
  // One call may set several fields and still sends a single changed().
  edit(*this);
  Q_EMIT changed();
}

QStringList ShareDraft::lanIpsWith(const QString& ip, bool selected) const {
  QStringList out = lanIps;
  if (selected) {
    if (!out.contains(ip)) out.append(ip);
  } else {
    out.removeAll(ip);
  }
  return out;
}

std::optional<QList<PortRule>> ShareDraft::portsWith(const PortRule& rule) const {
  if (ports.contains(rule)) return std::nullopt;
  QList<PortRule> out = ports;
  out.append(rule);
  return out;
}

QList<PortRule> ShareDraft::portsWithout(int index) const {
  QList<PortRule> out = ports;
  if (index >= 0 && index < out.size()) out.removeAt(index);
  return out;
}

namespace {

QString firstThreeParts(const QString& address) {
  return address.split(QLatin1Char('.')).mid(0, 3).join(QLatin1Char('.'));
}

}  // namespace

QString previewVirtualPrefix(const QList<Share>& outgoing, const QString& deviceId,
                             const QString& recipientId) {
  QList<const Share*> lanShares;
  for (const Share& share : outgoing)
    if (share.kind() == ShareKind::subnet && share.recipient().id() == recipientId && share.lan())
      lanShares.append(&share);
  // A LAN share of this device that the recipient already has settles the prefix.
  for (const Share* share : lanShares) {
    if (share->device().id() != deviceId) continue;
    const QStringList parts = share->lan()->virtualIp().split(QLatin1Char('.'));
    if (parts.size() == 4) return parts.mid(0, 3).join(QLatin1Char('.'));
  }
  QSet<QString> prefixes;
  // Otherwise the number of distinct prefixes plus one is used: shares under 10.77.1 and 10.77.2
  // give 10.77.3, and no shares give 10.77.1.
  for (const Share* share : lanShares) prefixes.insert(firstThreeParts(share->lan()->virtualIp()));
  return QStringLiteral("10.77.") + QString::number(prefixes.size() + 1);
}

QString previewVirtualIp(const QList<Share>& outgoing, const QString& deviceId,
                         const QString& recipientId, const QString& lanIp) {
  return previewVirtualPrefix(outgoing, deviceId, recipientId) + QLatin1Char('.') +
         lanIp.split(QLatin1Char('.')).constLast();
}

QString lanRangeLabel(const QStringList& routes) {
  if (routes.isEmpty()) return QString();
  const QString& route = routes.constFirst();
  const QStringList parts = route.section(QLatin1Char('/'), 0, 0).split(QLatin1Char('.'));
  if (parts.size() == 4) return parts.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".x");
  return route;
}
