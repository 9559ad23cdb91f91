/*
 * Turns exit nodes, routes and rules into the order, text and tones that the exit views display,
 * and maps between route objects, string keys and exit modes. Most functions compute their result
 * from their arguments; the overloads taking a PruvelStore just unpack it and forward. Route
 * functions share one shape: direct and block are answered in the switch, while via breaks out of
 * it and is resolved by device id afterwards. Only switchExitMode acts on the node, and it is a
 * coroutine, so its effects come when the task runs.
 */
#include "exit_helpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/local/local_node.h"
#include "core/state/pruvel_store.h"
#include "features/common/connection_tone.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/exit_texts.h"
#include "l10n/gen/format_texts.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace mw::exits {

// The extern declaration in the header gives this const external linkage; without it the name
// would be private to this file.
const QString kEverythingElseId = QStringLiteral("_default");

namespace {

// Stands in for a missing round trip so that unmeasured exits sort behind measured ones with
// smaller values; it is a sort key and is not displayed.
constexpr qint64 kUnmeasuredRtt = 1048576;

qint64 rttKey(const ExitNode& e) {
  return e.connection().rttMs().value_or(kUnmeasuredRtt);
}

// Takes the list by value because the sort reorders it in place, leaving the caller's nodes
// untouched.
QList<ExitNode> sortedByLatency(QList<ExitNode> list) {
  std::stable_sort(list.begin(), list.end(), byLatency);
  return list;
}

}  // namespace

// Must stay a strict ordering for std::stable_sort: two exits with equal state and equal round
// trip compare false both ways. An online exit at 300 ms still precedes an offline one at 20 ms.
bool byLatency(const ExitNode& a, const ExitNode& b) {
  if (a.online() != b.online()) return a.online();
  return rttKey(a) < rttKey(b);
}

QList<ExitNode> availableExits(const ExitNodes& nodes, const std::optional<QString>& thisDeviceId) {
  QList<ExitNode> mine;
  for (const ExitNode& e : nodes.mine()) {
    // Without a known device id nothing is filtered, so every own exit stays in the list.
    if (!thisDeviceId || e.device().id() != *thisDeviceId) mine.append(e);
  }
  QList<ExitNode> out = sortedByLatency(std::move(mine));
  // Appended after its own sort instead of merged, so an offline own exit still precedes an online
  // friend's exit.
  out.append(sortedByLatency(nodes.shared()));
  return out;
}

QList<ExitNode> availableExits(const PruvelStore& store) {
  return availableExits(store.exitNodes(), store.thisDeviceId());
}

// Searches the full node lists, not availableExits, so a route through this very device still
// resolves to a name and tone.
std::optional<ExitNode> exitById(const ExitNodes& nodes, const QString& id) {
  for (const ExitNode& e : nodes.mine())
    if (e.device().id() == id) return e;
  for (const ExitNode& e : nodes.shared())
    if (e.device().id() == id) return e;
  return std::nullopt;
}

std::optional<ExitNode> exitById(const PruvelStore& store, const QString& id) {
  return exitById(store.exitNodes(), id);
}

QString exitTitle(const ExitNode& exit) {
  const QString& name = exit.device().name();
  return exit.location() ? name + QStringLiteral(" · ") + *exit.location() : name;
}

QString exitLatency(const AppLocalizations& l10n, const ExitNode& exit) {
  // An offline exit gets the dash even when a round trip is still recorded for it.
  const auto rtt = exit.connection().rttMs();
  if (!exit.online() || !rtt) return CommonViewsTexts::of(l10n).noneDash();
  return mw::fmt::fmtMs(l10n, *rtt);
}

QString exitDetail(const AppLocalizations& l10n, const ExitNode& exit, const QDateTime& now) {
  if (exit.mine())
    return exit.location() ? ExitTexts::of(l10n).exitYoursAt(*exit.location())
                           : ExitTexts::of(l10n).exitYours();
  QStringList parts{exit.owner().name()};
  if (exit.location()) parts << *exit.location();
  if (const auto cap = exit.dataCapBytes()) {
    // The lower bound of 0 covers usage beyond the cap: 10 used of 8 leaves 0, not -2. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    const qint64 left = std::clamp<qint64>(*cap - exit.usedBytes(), 0, std::max<qint64>(*cap, 0));
    parts << ExitTexts::of(l10n).exitAmountLeft(
        mw::ui::ltr(mw::fmt::fmtGb(left) + QStringLiteral(" GB")));
  }
  parts << (exit.expiresAt() ? mw::ui::isolateValue(timeLeftShort(l10n, exit.expiresAt(), now))
                             : FormatTexts::of(l10n).fmtPermanent());
  return parts.join(QStringLiteral(" · "));
}

QString timeLeftShort(const AppLocalizations& l10n, const std::optional<QDateTime>& time,
                      const QDateTime& now) {
  if (!time) return FormatTexts::of(l10n).fmtPermanent();
  const qint64 ms = now.msecsTo(*time);
  if (ms < 0) return FormatTexts::of(l10n).fmtExpired();
  constexpr qint64 kHour = 3'600'000;
  // Under 48 hours the text counts hours, from there on whole days. The division truncates, so 47
  // h 59 min still counts as hours and exactly 48 h becomes 2 days.
  if (ms / kHour < 48) {
    const qint64 minutes = ms / 60'000;
    // Rounds to the nearest hour: 90 minutes gives 2. The clamp then lifts 10 minutes from 0 to 1,
    // and holds 47 h 40 min at 47 where rounding gives 48.
    const auto hours = static_cast<int>(std::round(static_cast<double>(minutes) / 60.0));
    return ExitTexts::of(l10n).exitHoursShort(std::clamp(hours, 1, 47));
  }
  // Days are cut, not rounded: 71 hours reads as 2 days.
  return FormatTexts::of(l10n).inDays(static_cast<int>(ms / (24 * kHour)));
}

// The device name on the matching outgoing share wins; the name carried by the usage record serves
// when no share with that id is listed.
QString usageExitName(const QList<Share>& outgoing, const ExitUsage& usage) {
  for (const Share& s : outgoing)
    if (s.id() == usage.shareId()) return s.device().name();
  return usage.device().name();
}

QString usageExitName(const PruvelStore& store, const ExitUsage& usage) {
  return usageExitName(store.outgoingShares(), usage);
}

QString routeLabel(const AppLocalizations& l10n, const ExitNodes& nodes, const AppRoute& route,
                   bool shortForm) {
  switch (route.kind()) {
    case AppRoute::Kind::direct:
      return shortForm ? ExitTexts::of(l10n).exitRouteDirect()
                       : ExitTexts::of(l10n).exitRouteDirectLong();
    case AppRoute::Kind::block:
      return ExitTexts::of(l10n).exitRouteBlock();
    case AppRoute::Kind::via:
      break;
  }
  const auto exit = exitById(nodes, route.deviceId());
  // The rule can outlive its exit, so a device id found in neither list gets a label of its own
  // instead of an empty one.
  if (!exit) return ExitTexts::of(l10n).exitRouteUnavailable();
  return shortForm ? exit->device().name() : exitTitle(*exit);
}

QString routeLabel(const AppLocalizations& l10n, const PruvelStore& store, const AppRoute& route,
                   bool shortForm) {
  return routeLabel(l10n, store.exitNodes(), route, shortForm);
}

MwTone exitStatusTone(const ExitNode& exit) {
  return mw::common::connectionTone(mw::common::ConnectionToneCase::ExitStatus,
                                    exit.connection().type(), exit.online());
}

MwTone exitLatencyTone(const ExitNode& exit) {
  return mw::common::connectionTone(mw::common::ConnectionToneCase::ExitLatency,
                                    exit.connection().type(), exit.online());
}

RouteTones routeTones(const ExitNodes& nodes, const AppRoute& route) {
  switch (route.kind()) {
    case AppRoute::Kind::direct:
      return {std::nullopt, MwTone::Soft};
    case AppRoute::Kind::block:
      return {std::nullopt, MwTone::Red};
    case AppRoute::Kind::via:
      break;
  }
  const auto exit = exitById(nodes, route.deviceId());
  // An exit that cannot be found gets a red dot, while the text keeps the normal tone; red text is
  // kept for block.
  return {exit ? exitStatusTone(*exit) : MwTone::Red, MwTone::Text};
}

QString routeTag(const AppRoute& route) {
  switch (route.kind()) {
    case AppRoute::Kind::direct:
      return QStringLiteral("direct");
    case AppRoute::Kind::block:
      return QStringLiteral("block");
    case AppRoute::Kind::via:
      break;
  }
  return route.deviceId();
}

// The prefix keeps device ids apart from the two fixed words, which routeTag does not do.
// routeFromKey reverses this form.
QString routeKey(const AppRoute& route) {
  return route.kind() == AppRoute::Kind::via ? QStringLiteral("via:") + route.deviceId()
                                             : routeTag(route);
}

std::optional<AppRoute> routeFromKey(const QString& key) {
  if (key == QLatin1String("direct")) return AppRoute::direct();
  if (key == QLatin1String("block")) return AppRoute::block();
  // The size check rejects a bare "via:", which would otherwise make a route with an empty device
  // id.
  if (key.startsWith(QLatin1String("via:")) && key.size() > 4) return AppRoute::via(key.mid(4));
  return std::nullopt;
}

QList<PublicIpRow> publicIpRows(const AppLocalizations& l10n, const QList<AppRule>& rules,
                                const AppRoute& defaultRoute, const PublicIps& ips) {
  const auto ipText = [&](const QString& tag) {
    // Block is answered before the lookup, so a blocked group shows the block text whatever `ips`
    // holds.
    if (tag == QLatin1String("block")) return ExitTexts::of(l10n).exitRouteBlock();
    const auto it =
        std::find_if(ips.cbegin(), ips.cend(), [&](const auto& e) { return e.first == tag; });
    if (it == ips.cend() || it->second.ownIsp) return ExitTexts::of(l10n).exitYourIsp();
    const PublicIp& ip = it->second;
    const QString address = mw::ui::ltr(ip.ip);
    return ip.location ? *ip.location + QStringLiteral(" · ") + address : address;
  };
  // `tags` and `names` are parallel lists: names[i] holds the apps of tags[i], so both must grow
  // together. With a direct default, rules A via x, B block, C via x and D direct give the rows "A
  // and C", "B" and everything else; D is skipped because it follows the default.
  QStringList tags;
  QList<QStringList> names;
  for (const AppRule& rule : rules) {
    if (rule.route == defaultRoute) continue;
    const QString tag = routeTag(rule.route);
    qsizetype i = tags.indexOf(tag);
    if (i < 0) {
      tags << tag;
      names.append(QStringList());
      i = tags.size() - 1;
    }
    names[i] << rule.app.name;
  }
  QList<PublicIpRow> rows;
  for (qsizetype i = 0; i < tags.size(); ++i)
    rows.append(
        {names[i].join(ExitTexts::of(l10n).exitNamesSeparator()), tags[i], ipText(tags[i])});
  const QString tag = routeTag(defaultRoute);
  rows.append({ExitTexts::of(l10n).exitEverythingElse(), tag, ipText(tag)});
  return rows;
}

// The list is taken by value so the coroutine owns it, but `node` is a reference and must outlive
// the task.
QCoro::Task<> switchExitMode(LocalNode& node, QList<ExitNode> available, ExitMode mode) {
  if (mode == ExitMode::wholeDevice && !node.exitNodeId()) {
    const auto it = std::find_if(available.cbegin(), available.cend(),
                                 [](const ExitNode& e) { return e.online(); });
    if (it != available.cend()) {
      // Kept in a named local so the id lives in the coroutine frame while the call is awaited.
      std::optional<QString> id = it->device().id();
      co_await node.useExitNode(id);
      // Choosing an exit replaces the setExitMode call. When no exit is online, control falls
      // through and the mode is set without one.
      co_return;
    }
  }
  co_await node.setExitMode(mode);
}

QString phoneExitDetail(const AppLocalizations& l10n, const ExitNode& exit, const QDateTime& now) {
  const QString word = exit.connection().type() == ConnectionType::relay
                           ? ExitTexts::of(l10n).exitWordRelay()
                           : ExitTexts::of(l10n).exitWordDirect();
  QStringList parts;
  if (exit.location()) parts << *exit.location();
  parts << word;
  if (!exit.mine()) {
    parts << (exit.expiresAt() ? mw::fmt::fmtEnds(l10n, exit.expiresAt(), true, now)
                               : FormatTexts::of(l10n).fmtPermanent());
  }
  return parts.join(QStringLiteral(" · "));
}

// A remembered exit missing from the list is ignored and the search goes on. An own online exit
// does not win the second step, but can still be taken as the first entry if no friend's exit is
// online.
std::optional<QString> defaultSelection(const QList<ExitNode>& exits,
                                        const std::optional<QString>& exitNodeId) {
  if (exitNodeId) {
    for (const ExitNode& e : exits)
      if (e.device().id() == *exitNodeId) return *exitNodeId;
  }
  for (const ExitNode& e : exits)
    if (!e.mine() && e.online()) return e.device().id();
  if (!exits.isEmpty()) return exits.first().device().id();
  return std::nullopt;
}

bool killSwitchOn(const QList<AppRule>& rules) {
  bool any = false;
  for (const AppRule& rule : rules) {
    // Direct and block rules do not count either way, so a list holding nothing else returns
    // false, as does an empty one.
    if (rule.route.kind() != AppRoute::Kind::via) continue;
    if (!rule.killSwitch) return false;
    any = true;
  }
  return any;
}

}  // namespace mw::exits

ExitChoice exitChoiceOf(ExitMode mode) {
  switch (mode) {
    case ExitMode::wholeDevice:
      return ExitChoice::WholeDevice;
    case ExitMode::perApp:
      return ExitChoice::PerApp;
    case ExitMode::off:
      break;
  }
  return ExitChoice::Off;
}

ExitMode exitModeOf(ExitChoice choice) {
  switch (choice) {
    case ExitChoice::WholeDevice:
      return ExitMode::wholeDevice;
    case ExitChoice::PerApp:
      return ExitMode::perApp;
    case ExitChoice::Off:
      break;
  }
  return ExitMode::off;
}

std::optional<ExitChoice> exitChoiceAt(int value) {
  // The range test relies on Off being the first enumerator and PerApp the last, with no gaps; a
  // choice added at either end must be reflected here.
  if (value < static_cast<int>(ExitChoice::Off) || value > static_cast<int>(ExitChoice::PerApp))
    return std::nullopt;
  return static_cast<ExitChoice>(value);
}
