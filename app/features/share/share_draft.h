#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/models/create_shares.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/friend.h"
#include "core/models/port_rule.h"
#include "core/models/share.h"

// How long the shares of one pass last, in the order the screens offer them;
// the duration segments carry these values.
namespace ShareDurations {
Q_NAMESPACE
QML_NAMED_ELEMENT(ShareDuration)
enum class ShareDuration { TwoHours, OneDay, Permanent };
Q_ENUM_NS(ShareDuration)
}  // namespace ShareDurations
using ShareDuration = ShareDurations::ShareDuration;

// None for a number (a QML caller's) that is no duration.
std::optional<ShareDuration> shareDurationAt(int value);

// None: the shares do not end.
std::optional<qint64> shareDurationSeconds(ShareDuration duration);
// "2 hours", "1 day", "Permanent" in the app's language.
QString shareDurationLabel(ShareDuration duration);

// Why a draft cannot be sent, in the order `validate` tests them.
enum class ShareDraftError { noFriend, empty, noPorts };

// The error snack's sentence in the app's language.
QString shareDraftErrorText(ShareDraftError error);

// The editable form of one sharing pass: which friend, which parts of one of
// the user's devices, how long and which exit cap. Owned by the screen that
// made it; every edit goes through `update`, which notifies.
class ShareDraft : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMinCapGb = 1;
  static constexpr int kMaxCapGb = 9999;
  static constexpr qint64 kBytesPerGb = 1'000'000'000;

  // Seeds a draft from the device's detail: the port rules and LAN devices
  // its existing shares already open, and the exit part when the device can
  // be one.
  static std::unique_ptr<ShareDraft> initial(const DeviceDetail& detail, const Device& device,
                                             std::optional<QString> recipientId);

  // The device being shared; its roles decide which parts count.
  Device device;
  std::optional<QString> recipientId;
  bool includeDevice = true;
  bool allPorts = true;
  QList<PortRule> ports;
  bool includeLan = false;
  // Insertion-ordered, no repeats: the order of the subnet items sent.
  QStringList lanIps;
  bool includeExit = false;
  ShareDuration duration = ShareDuration::OneDay;
  bool capOn = true;
  int capGb = 10;

  bool subnetRole() const { return device.roles().subnetRouter(); }
  bool lanEffective() const { return includeLan && subnetRole(); }
  bool exitAllowed() const { return device.roles().exitNode() && device.capabilities().exitNode(); }
  bool exitEffective() const { return includeExit && exitAllowed(); }

  // The number of items the request would carry.
  int count() const;
  // `friends`: the user's friends. A recipient who is not among them counts
  // as no recipient, so nothing is ever sent to a stranger.
  std::optional<ShareDraftError> validate(const QList<Friend>& friends) const;
  // None without a recipient.
  std::optional<CreateShares> toRequest() const;
  // The cap in bytes, as sent; none while the cap is off.
  std::optional<qint64> capBytes() const;
  // None for a permanent share.
  std::optional<QDateTime> endsAt(const QDateTime& now = QDateTime::currentDateTime()) const;

  // Applies `edit` once and notifies.
  void update(const std::function<void(ShareDraft&)>& edit);

  // Copies of the collections with one change, for edits.
  QStringList lanIpsWith(const QString& ip, bool selected) const;
  // The list with `rule` appended; none when an equal rule is already there.
  std::optional<QList<PortRule>> portsWith(const PortRule& rule) const;
  QList<PortRule> portsWithout(int index) const;

 Q_SIGNALS:
  void changed();

 private:
  ShareDraft(Device device, std::optional<QString> recipientId)
      : device(std::move(device)), recipientId(std::move(recipientId)) {}
};

// True when `userId` is one of `friends`.
bool isFriend(const QList<Friend>& friends, const QString& userId);

// The first three octets (no trailing dot) of the range under which
// `recipientId` will see `deviceId`'s LAN, from the user's outgoing shares.
QString previewVirtualPrefix(const QList<Share>& outgoing, const QString& deviceId,
                             const QString& recipientId);
// The address the friend will see for one LAN device.
QString previewVirtualIp(const QList<Share>& outgoing, const QString& deviceId,
                         const QString& recipientId, const QString& lanIp);
// "192.168.1.x" for the route 192.168.1.0/24; another route comes back whole.
QString lanRangeLabel(const QStringList& routes);
