/*
 * Builds the list of route choices and runs the two picker dialogs as awaitable calls. Options
 * travel to the views as model rows keyed by route key, and the route sheet answers with such a
 * key, which routeFromKey turns back into a route. The app picker answers with an app id that is
 * looked up again in the node. Both dialogs suspend for as long as the user takes, so objects they
 * depend on are held through QPointer and checked after resuming.
 */
#include "exit_pickers.h"

#include "core/local/local_node.h"
#include "core/navigation/navigator.h"
#include "exit_helpers.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"

namespace mw::exits {

// These names must match the ones `row` fills in; a role added to one belongs in the other too.
// The list is built once, on first use.
const QList<QByteArray>& RouteOption::roles() {
  static const QList<QByteArray> kRoles{"title",    "titleTone",    "hasDot",     "dotTone",
                                        "trailing", "trailingTone", "borderTone", "selected"};
  return kRoles;
}

KeyedListModel::Row RouteOption::row(const KeyedListModel& model) const {
  return model.row(routeKey(route), {{"title", title},
                                     {"titleTone", static_cast<int>(titleTone)},
                                     {"hasDot", dot.has_value()},
                                     {"dotTone", static_cast<int>(dot.value_or(MwTone::Neutral))},
                                     {"trailing", trailing},
                                     {"trailingTone", static_cast<int>(trailingTone)},
                                     {"borderTone", static_cast<int>(borderTone)},
                                     {"selected", selected}});
}

QList<RouteOption> routeOptions(const AppLocalizations& l10n, const ExitNodes& nodes,
                                const std::optional<QString>& thisDeviceId, const AppRoute& current,
                                OptionStyle style) {
  QList<RouteOption> out;
  out.append({.route = AppRoute::direct(),
              .title = ExitTexts::of(l10n).exitRouteDirectLong(),
              .titleTone = MwTone::Soft});
  for (const ExitNode& exit : availableExits(nodes, thisDeviceId)) {
    RouteOption o{.route = AppRoute::via(exit.device().id()),
                  .title = exitTitle(exit),
                  .titleTone = MwTone::Text,
                  .dot = exitStatusTone(exit),
                  .trailing = exitLatency(l10n, exit),
                  .trailingTone = exitLatencyTone(exit)};
    if (style == OptionStyle::chips) {
      o.trailingTone = MwTone::Muted;
      // exitLatency returns a dash for an offline or unmeasured exit, so the same conditions are
      // tested here to keep the relay wording off a dash. The text set above is wrapped, not
      // computed again.
      if (exit.online() && exit.connection().rttMs() &&
          exit.connection().type() == ConnectionType::relay) {
        o.trailing = ExitTexts::of(l10n).exitRelayLatency(o.trailing);
      }
    }
    out.append(o);
  }
  out.append({.route = AppRoute::block(),
              .title = ExitTexts::of(l10n).exitRouteBlock(),
              .titleTone = MwTone::Red,
              .borderTone = style == OptionStyle::chips ? MwTone::Red : MwTone::Neutral});
  // Selection is settled in one pass at the end, so direct, via and block entries are all compared
  // by the same rule.
  for (RouteOption& o : out) o.selected = o.route == current;
  return out;
}

namespace {

// Kept out of the coroutines below: g++ 12 rejects QStringLiteral in a
// coroutine frame.
QVariantMap routePickerArguments(const QString& appId, const AppRoute& current) {
  return {{QStringLiteral("appId"), appId}, {QStringLiteral("current"), routeKey(current)}};
}

}  // namespace

QCoro::Task<std::optional<AppInfo>> showAppPicker(QPointer<QObject> context, LocalNode& node,
                                                  bool /*installed*/) {
  // Taken before the first suspension: afterwards the reference may dangle, and only this pointer
  // can tell whether the node still exists.
  QPointer<LocalNode> alive(&node);
  const auto result =
      co_await Navigator::instance()->openAndWait(RouteType::AppPicker, QVariantMap());
  if (!result || !context || !alive) co_return std::nullopt;
  // The dialog answers with an id; the app is the node's record of it.
  const QString id = result->toString();
  // Asked for after the dialog closes, so the returned record is current and an app that has gone
  // by then yields none.
  const QList<AppInfo> apps = co_await node.runningApps();
  // The second await may also outlast the context or the node, so the earlier check does not cover
  // this point.
  if (!context || !alive) co_return std::nullopt;
  for (const AppInfo& app : apps)
    if (app.id == id) co_return app;
  co_return std::nullopt;
}

// `appId` and `current` are taken by value, so the coroutine holds its own copies while the sheet
// is open.
QCoro::Task<std::optional<AppRoute>> showRoutePicker(QPointer<QObject> context, QString appId,
                                                     AppRoute current) {
  const auto result = co_await Navigator::instance()->openAndWait(
      RouteType::RoutePicker, routePickerArguments(appId, current));
  if (!result || !context) co_return std::nullopt;
  // An answer that is not a valid route key also comes back as none, which callers cannot tell
  // from a dismissed sheet.
  co_return routeFromKey(result->toString());
}

}  // namespace mw::exits
