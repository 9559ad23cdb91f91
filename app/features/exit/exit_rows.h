#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "core/local/app_route.h"
#include "core/local/app_rule.h"
#include "core/models/exit_nodes.h"

class AppLocalizations;
class MwPalette;
class PruvelStore;

// The rows the exit pages show, as the QML views read them, and the Stop of a
// friend's use that both exit pages share.
namespace mw::exits {

// An exit to choose: id, name, detail, latency, latencyColor, statusColor,
// online, mine, selected.
QVariantMap exitRow(const AppLocalizations& l10n, const MwPalette& pal, const ExitNode& exit,
                    bool selected, const QDateTime& now);
// A friend using one of the user's exits (ExitUsageRow): shareId, userName,
// avatar, line (styled text), today.
QVariantMap usageRow(const AppLocalizations& l10n, const MwPalette& pal, const PruvelStore& store,
                     const ExitUsage& usage, const QDateTime& now);
// The rows of every friend using one of the user's exits, in the store's order.
QVariantList usageRows(const AppLocalizations& l10n, const MwPalette& pal, const PruvelStore& store,
                       const QDateTime& now);
// How a route button or chip shows a route: label, hasDot, dotColor,
// textColor, semantics ("Route for <name>: <label>").
QVariantMap routeButton(const AppLocalizations& l10n, const MwPalette& pal, const ExitNodes& nodes,
                        const AppRoute& route, const QString& name, bool shortForm);
// One rule: appId, name, process, monogram, background, foreground, route
// (a routeButton), via, killSwitch, rate, rateActive.
QVariantMap ruleRow(const AppLocalizations& l10n, const MwPalette& pal, const ExitNodes& nodes,
                    const AppRule& rule);
// "idle" without a positive rate, else "↓ " and the rate.
QString rateText(const std::optional<qint64>& rateBps);

// Asks "Stop sharing with …?" and, when confirmed while `context` and the
// store remain, revokes the usage's share (a failure shows an error snack).
QCoro::Task<> stopUsage(QPointer<QObject> context, QPointer<PruvelStore> store, QString shareId);

}  // namespace mw::exits
