#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/local/exit_mode.h"
#include "core/models/connection.h"
#include "core/models/device.h"
#include "core/models/lan_device.h"
#include "core/models/port_rule.h"

class AppLocalizations;
class ExitNodes;
class LocalNode;

// The short texts every screen shows for numbers, times and devices. Times
// are local; `now` defaults to the wall clock and is passed in by tests.
namespace mw::fmt {

using Time = std::optional<QDateTime>;

QString num(double x);
QString fmtBytes(qint64 n);
QString fmtGb(qint64 n);
QString fmtRate(qint64 bitsPerSecond);
QString fmtMs(const AppLocalizations& l10n, qint64 ms);

QString fmtClock(const QDateTime& t);
QString fmtDate(const AppLocalizations& l10n, const QDateTime& t);
QString fmtDuration(const AppLocalizations& l10n, qint64 seconds);
int roundHours(qint64 seconds);

QString fmtIn(const AppLocalizations& l10n, const Time& t,
              const QDateTime& now = QDateTime::currentDateTime());
QString fmtEnds(const AppLocalizations& l10n, const Time& t, bool hours = false,
                const QDateTime& now = QDateTime::currentDateTime());
QString fmtEndsAt(const AppLocalizations& l10n, const Time& t,
                  const QDateTime& now = QDateTime::currentDateTime());
QString fmtUntil(const AppLocalizations& l10n, const Time& t,
                 const QDateTime& now = QDateTime::currentDateTime());
QString fmtAgo(const AppLocalizations& l10n, const Time& t,
               const QDateTime& now = QDateTime::currentDateTime());
QString fmtAgoShort(const AppLocalizations& l10n, const Time& t,
                    const QDateTime& now = QDateTime::currentDateTime());

QString connectionLabel(const AppLocalizations& l10n, const Device& device,
                        const QDateTime& now = QDateTime::currentDateTime());
QString meshSubLabel(const AppLocalizations& l10n, const Device& device,
                     const QDateTime& now = QDateTime::currentDateTime());
QString latencyLabel(const AppLocalizations& l10n, const Device& device,
                     const QDateTime& now = QDateTime::currentDateTime());
QString relayRegion(const Connection& connection);
QString osLabel(const Device& device);
// The icon's name as the icon view takes it ("server", "laptop", ...).
QString deviceIcon(DeviceKind kind);
QString lanKindLabel(const AppLocalizations& l10n, LanDeviceKind kind);
bool looksLikeHostname(const QString& text);

QString namesList(const AppLocalizations& l10n, const QStringList& names);
QString portsText(const QList<PortRule>& rules);

// The exit-routing summary of this PC's node: the settings row's value ("Per
// app", the exit node's device name, "None") and the status line.
QString exitRowValue(const AppLocalizations& l10n, ExitMode mode,
                     const std::optional<QString>& exitNodeId, const ExitNodes& nodes);
QString exitStatus(const AppLocalizations& l10n, ExitMode mode,
                   const std::optional<QString>& exitNodeId, const ExitNodes& nodes);
QString exitRowValue(const AppLocalizations& l10n, const LocalNode& node, const ExitNodes& nodes);
QString exitStatus(const AppLocalizations& l10n, const LocalNode& node, const ExitNodes& nodes);

}  // namespace mw::fmt
