#include "exit_rows.h"

#include "core/state/pruvel_store.h"
#include "exit_helpers.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_palette.h"
#include "ui/rich_message.h"

namespace mw::exits {

namespace {

QCoro::Task<> revoke(QPointer<PruvelStore> store, QStringList shareIds) {
  if (!store) co_return;
  co_await store->revokeShares(std::move(shareIds));
}

}  // namespace

QVariantMap exitRow(const AppLocalizations& l10n, const MwPalette& pal, const ExitNode& exit,
                    bool selected, const QDateTime& now) {
  return {
      {QStringLiteral("id"), exit.device().id()},
      {QStringLiteral("name"), exit.device().name()},
      {QStringLiteral("detail"), exitDetail(l10n, exit, now)},
      {QStringLiteral("latency"), exitLatency(l10n, exit)},
      {QStringLiteral("latencyColor"), exitLatencyColor(pal, exit)},
      {QStringLiteral("statusColor"), exitStatusColor(pal, exit)},
      {QStringLiteral("online"), exit.online()},
      {QStringLiteral("mine"), exit.mine()},
      {QStringLiteral("selected"), selected},
  };
}

QVariantMap usageRow(const AppLocalizations& l10n, const MwPalette& pal, const PruvelStore& store,
                     const ExitUsage& usage, const QDateTime& now) {
  const QString exitName = usageExitName(store, usage);
  return {
      {QStringLiteral("shareId"), usage.shareId()},
      {QStringLiteral("userName"), usage.user().name()},
      {QStringLiteral("avatar"), usage.user().avatar()},
      {QStringLiteral("line"),
       richMessage(ExitTexts::of(l10n).exitUsageLine(usage.user().name(), mw::ui::ltr(exitName)),
                   pal.text)},
      {QStringLiteral("today"),
       ExitTexts::of(l10n).exitUsageToday(mw::ui::ltr(mw::fmt::fmtBytes(usage.usedTodayBytes())),
                                          mw::fmt::fmtUntil(l10n, usage.expiresAt(), now))},
  };
}

QVariantList usageRows(const AppLocalizations& l10n, const MwPalette& pal, const PruvelStore& store,
                       const QDateTime& now) {
  QVariantList out;
  for (const ExitUsage& usage : store.exitNodes().usingMine())
    out.append(usageRow(l10n, pal, store, usage, now));
  return out;
}

QVariantMap routeButton(const AppLocalizations& l10n, const MwPalette& pal, const ExitNodes& nodes,
                        const AppRoute& route, const QString& name, bool shortForm) {
  const QString label = routeLabel(l10n, nodes, route, shortForm);
  const RouteColors colours = routeColors(pal, nodes, route);
  const auto exit = route.kind() == AppRoute::Kind::via ? exitById(nodes, route.deviceId())
                                                        : std::optional<ExitNode>();
  return {
      {QStringLiteral("key"), routeKey(route)},
      {QStringLiteral("label"), label},
      {QStringLiteral("hasDot"), colours.dot.has_value()},
      {QStringLiteral("dotColor"), colours.dot.value_or(QColor(Qt::transparent))},
      {QStringLiteral("textColor"), colours.text},
      {QStringLiteral("ownExit"), exit.has_value() && exit->mine()},
      {QStringLiteral("semantics"), ExitTexts::of(l10n).exitRouteForLabel(name, label)},
  };
}

QString rateText(const std::optional<qint64>& rateBps) {
  if (!rateBps || *rateBps <= 0) return ExitTexts::of().exitIdle();
  return QStringLiteral("↓ ") + mw::ui::ltr(mw::fmt::fmtRate(*rateBps));
}

QVariantMap ruleRow(const AppLocalizations& l10n, const MwPalette& pal, const ExitNodes& nodes,
                    const AppRule& rule) {
  const bool active = rule.rateBps && *rule.rateBps > 0;
  return {
      {QStringLiteral("appId"), rule.app.id},
      {QStringLiteral("name"), rule.app.name},
      {QStringLiteral("process"), rule.app.process},
      {QStringLiteral("monogram"), rule.app.monogram},
      {QStringLiteral("background"), rule.app.bg},
      {QStringLiteral("foreground"), rule.app.fg},
      {QStringLiteral("route"), routeButton(l10n, pal, nodes, rule.route, rule.app.name, false)},
      {QStringLiteral("via"), rule.route.kind() == AppRoute::Kind::via},
      {QStringLiteral("killSwitch"), rule.killSwitch},
      {QStringLiteral("rate"), rateText(rule.rateBps)},
      {QStringLiteral("rateActive"), active},
  };
}

QCoro::Task<> stopUsage(QPointer<QObject> context, QPointer<PruvelStore> store, QString shareId) {
  if (!store) co_return;
  std::optional<ExitUsage> usage;
  for (const ExitUsage& u : store->exitNodes().usingMine())
    if (u.shareId() == shareId) usage = u;
  if (!usage) co_return;
  const AppLocalizations& l10n = AppLanguage::texts();
  const QString name = usage->user().name();
  const bool yes = co_await Feedback::instance()->confirmAsync(
      ExitTexts::of(l10n).exitStopTitle(name),
      ExitTexts::of(l10n).exitStopMessage(name, mw::ui::ltr(usageExitName(*store, *usage))),
      ExitTexts::of(l10n).exitStop());
  if (!yes || !context || !store) co_return;
  // Arguments of an awaited call are built first: g++ 12 destroys some
  // temporaries of a co_await expression twice.
  std::function<QCoro::Task<>()> action = [store, shareId] {
    return revoke(store, QStringList{shareId});
  };
  co_await runAction(context, std::move(action));
}

}  // namespace mw::exits
