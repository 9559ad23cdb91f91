#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/local/app_route.h"
#include "core/local/app_rule.h"
#include "core/local/exit_mode.h"
#include "core/local/public_ip.h"
#include "core/models/exit_nodes.h"
#include "core/models/share.h"
#include "ui/mw_tone.h"

class AppLocalizations;
class LocalNode;
class PruvelStore;

// The exit mode as the exit pages show and pick it, in the order of the
// desktop mode switch; the switches' segments carry these values and QML
// compares with ExitChoice.PerApp.
namespace ExitChoices {
Q_NAMESPACE
QML_NAMED_ELEMENT(ExitChoice)
enum class ExitChoice { Off, WholeDevice, PerApp };
Q_ENUM_NS(ExitChoice)
}  // namespace ExitChoices
using ExitChoice = ExitChoices::ExitChoice;

ExitChoice exitChoiceOf(ExitMode mode);
ExitMode exitModeOf(ExitChoice choice);
// None for a number (a QML caller's) that is no choice.
std::optional<ExitChoice> exitChoiceAt(int value);

// The shared vocabulary of the exit pages: which exits can be chosen and in
// what order, how exits and routes are named, described and coloured.
namespace mw::exits {

// Where views name rules by app id, the default route's row (no app has it).
extern const QString kEverythingElseId;

// Online before offline, then by round trip; an unmeasured exit sinks to the
// end of its group.
bool byLatency(const ExitNode& a, const ExitNode& b);

// The user's own exits without this device, then the friends' exits, each
// sorted by latency (stable, so ties keep the server's order).
QList<ExitNode> availableExits(const ExitNodes& nodes, const std::optional<QString>& thisDeviceId);
QList<ExitNode> availableExits(const PruvelStore& store);
// Own exits first, then shared, unfiltered.
std::optional<ExitNode> exitById(const ExitNodes& nodes, const QString& id);
std::optional<ExitNode> exitById(const PruvelStore& store, const QString& id);

QString exitTitle(const ExitNode& exit);
QString exitLatency(const AppLocalizations& l10n, const ExitNode& exit);
QString exitDetail(const AppLocalizations& l10n, const ExitNode& exit,
                   const QDateTime& now = QDateTime::currentDateTime());
QString timeLeftShort(const AppLocalizations& l10n, const std::optional<QDateTime>& time,
                      const QDateTime& now = QDateTime::currentDateTime());
QString usageExitName(const QList<Share>& outgoing, const ExitUsage& usage);
QString usageExitName(const PruvelStore& store, const ExitUsage& usage);

QString routeLabel(const AppLocalizations& l10n, const ExitNodes& nodes, const AppRoute& route,
                   bool shortForm = false);
QString routeLabel(const AppLocalizations& l10n, const PruvelStore& store, const AppRoute& route,
                   bool shortForm = false);

// The exit's state dot: green, amber when relayed, red when it cannot be
// reached.
MwTone exitStatusTone(const ExitNode& exit);
// The tone of the exit's latency text: amber when relayed, else green.
MwTone exitLatencyTone(const ExitNode& exit);
struct RouteTones {
  std::optional<MwTone> dot;  // none: the route shows no dot
  MwTone text;
};
RouteTones routeTones(const ExitNodes& nodes, const AppRoute& route);

// Where a group of apps leaves: the exit's device id, "direct" or "block".
QString routeTag(const AppRoute& route);
// A route as views pass it around: "direct", "block" or "via:" + device id.
QString routeKey(const AppRoute& route);
std::optional<AppRoute> routeFromKey(const QString& key);

// One address row of "Public IP per app".
struct PublicIpRow {
  QString label;
  QString tag;
  QString address;
};
// The groups of rules that do not follow the default route, in the order
// their tag first appears, then "Everything else".
QList<PublicIpRow> publicIpRows(const AppLocalizations& l10n, const QList<AppRule>& rules,
                                const AppRoute& defaultRoute, const PublicIps& ips);

// The mode switch of the exit pages: whole device without a remembered exit
// takes the first online one; anything else only sets the mode.
QCoro::Task<> switchExitMode(LocalNode& node, QList<ExitNode> available, ExitMode mode);

// The phone exit page's line under an exit: the connection word ("direct",
// "via relay") after the location, and for a friend's exit when it ends.
QString phoneExitDetail(const AppLocalizations& l10n, const ExitNode& exit,
                        const QDateTime& now = QDateTime::currentDateTime());
// The phone exit page's first selection: the remembered whole-device exit
// when offered (in any state), else the first online friend's exit, else
// the first exit; none without exits.
std::optional<QString> defaultSelection(const QList<ExitNode>& exits,
                                        const std::optional<QString>& exitNodeId);

// At least one rule goes through an exit and every such rule has its kill
// switch on.
bool killSwitchOn(const QList<AppRule>& rules);

}  // namespace mw::exits
