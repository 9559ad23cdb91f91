#include "exit_pickers.h"

#include "core/local/local_node.h"
#include "core/state/pruvel_store.h"
#include "exit_helpers.h"
#include "features/common/route_nav.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"

namespace mw::exits {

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

QVariantMap RouteOption::toVariant() const {
  return {
      {QStringLiteral("key"), routeKey(route)},
      {QStringLiteral("title"), title},
      {QStringLiteral("titleTone"), static_cast<int>(titleTone)},
      {QStringLiteral("hasDot"), dot.has_value()},
      {QStringLiteral("dotTone"), static_cast<int>(dot.value_or(MwTone::Neutral))},
      {QStringLiteral("trailing"), trailing},
      {QStringLiteral("trailingTone"), static_cast<int>(trailingTone)},
      {QStringLiteral("borderTone"), static_cast<int>(borderTone)},
      {QStringLiteral("selected"), selected},
  };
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
  for (RouteOption& o : out) o.selected = o.route == current;
  return out;
}

QVariantMap appVariant(const AppInfo& app) {
  return {
      {QStringLiteral("id"), app.id},           {QStringLiteral("name"), app.name},
      {QStringLiteral("process"), app.process}, {QStringLiteral("monogram"), app.monogram},
      {QStringLiteral("background"), app.bg},   {QStringLiteral("foreground"), app.fg},
  };
}

namespace {

// Kept out of the coroutines below: g++ 12 rejects QStringLiteral in a
// coroutine frame.
QVariantMap appPickerArguments(const QList<AppInfo>& apps) {
  QVariantList list;
  for (const AppInfo& app : apps) list.append(appVariant(app));
  return {{QStringLiteral("apps"), list}};
}

QVariantMap routePickerArguments(const PruvelStore& store, const AppRoute& current,
                                 const QString& appName) {
  const AppLocalizations& l10n = AppLanguage::texts();
  QVariantList options;
  for (const RouteOption& o :
       routeOptions(l10n, store.exitNodes(), store.thisDeviceId(), current, OptionStyle::sheet)) {
    options.append(o.toVariant());
  }
  return {{QStringLiteral("title"), ExitTexts::of(l10n).exitRouteFor(appName)},
          {QStringLiteral("options"), options}};
}

}  // namespace

QCoro::Task<std::optional<AppInfo>> showAppPicker(QPointer<QObject> context, LocalNode& node,
                                                  bool /*installed*/) {
  QPointer<LocalNode> alive(&node);
  const QList<AppInfo> apps = co_await node.runningApps();
  if (!context || !alive) co_return std::nullopt;
  const auto result = co_await openAndWait(RouteNav::instance()->stack(), RouteType::AppPicker,
                                           appPickerArguments(apps));
  if (!result || !context) co_return std::nullopt;
  const QString id = result->toString();
  for (const AppInfo& app : apps)
    if (app.id == id) co_return app;
  co_return std::nullopt;
}

QCoro::Task<std::optional<AppRoute>> showRoutePicker(QPointer<QObject> context,
                                                     const PruvelStore& store, AppRoute current,
                                                     QString appName) {
  const auto result = co_await openAndWait(RouteNav::instance()->stack(), RouteType::RoutePicker,
                                           routePickerArguments(store, current, appName));
  if (!result || !context) co_return std::nullopt;
  co_return routeFromKey(result->toString());
}

}  // namespace mw::exits
