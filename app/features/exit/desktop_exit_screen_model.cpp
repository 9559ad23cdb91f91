/*
 * Feeds an exit-routing page through keyed list models that live as long as the page model and
 * have their rows replaced in place. Store changes go through rebuild(), which seeds the open row,
 * refills the lists and emits changed(); a toggled row takes the same path without the seeding.
 * expandedId_ and publicIps_ are the local state that fillRows() combines with the store, so
 * whoever changes either must refill the lists afterwards. User actions start detached tasks on
 * the local node and do not edit rows themselves.
 */
#include "desktop_exit_screen_model.h"

#include "exit_helpers.h"
#include "exit_pickers.h"
#include "exit_rows.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"
#include "ui/feedback.h"
#include "ui/mw_format.h"

using namespace mw::exits;

// The lists are created in the initializer list because fillRows() in the body already writes to
// all of them.
DesktopExitScreenModel::DesktopExitScreenModel(QObject* parent)
    : StorePageModel(parent),
      modes_(new KeyedListModel(kModeRoles, this)),
      exits_(new KeyedListModel(
          {"name", "detail", "latency", "latencyTone", "statusTone", "online", "selected"}, this)),
      usages_(new KeyedListModel(kUsageRoles, this)),
      rules_(new KeyedListModel(
          {"name", "process", "monogram", "background", "foreground", "route", "via", "killSwitch",
           "rate", "rateTone", "expanded", "killLabel", "removeLabel"},
          this)),
      openOptions_(new KeyedListModel(RouteOption::roles(), this)),
      ipRows_(new KeyedListModel({"label", "address", "addressTone"}, this)),
      columns_(new KeyedListModel({"label", "flex"}, this)) {
  // The mode switch shows before a store is bound.
  fillRows();
}

void DesktopExitScreenModel::storeReplaced() {
  rebuild();
  // The page checks the public addresses once when it opens, whatever the mode.
  if (store_ && !checked_) {
    // Marks the opening check as done before it starts; a store bound later gets its rows but no
    // automatic check.
    checked_ = true;
    checkIps();
  }
}

void DesktopExitScreenModel::rebuild() {
  // Seeding comes before the fill, so the first rows made from a store already have the first rule
  // expanded and its options listed.
  seed();
  update();
}

// The rows are replaced before changed() goes out, so a binding that reads a label or a flag on
// that signal finds the lists in step with it.
void DesktopExitScreenModel::update() {
  fillRows();
  Q_EMIT changed();
}

// Picks the first rule as the open row a single time. While there are no rules the flag stays
// false and the next rebuild tries again; later rebuilds keep whatever the user opened or closed.
void DesktopExitScreenModel::seed() {
  if (seeded_ || !store_) return;
  const QList<AppRule> rules = store_->local().appRules();
  if (rules.isEmpty()) return;
  expandedId_ = rules.first().app.id;
  seeded_ = true;
}

LocalNode* DesktopExitScreenModel::node() const {
  return store_ ? &store_->local() : nullptr;
}

void DesktopExitScreenModel::run(QCoro::Task<> task, const char* what) {
  mw::common::runDetached(std::move(task), what);
}

ExitChoice DesktopExitScreenModel::mode() const {
  return store_ ? exitChoiceOf(store_->local().exitMode()) : ExitChoice::Off;
}

// Worked out at each read instead of being kept as a row of rules_, since the default route
// belongs to no app; without a store it is an empty look.
RouteLook DesktopExitScreenModel::defaultRule() const {
  if (!store_) return {};
  const AppLocalizations& l10n = AppLanguage::texts();
  return routeLook(l10n, store_->exitNodes(), store_->local().defaultRoute(),
                   ExitTexts::of(l10n).exitEverythingElse(), false);
}

// Recomputes every list from the store and the local state. Modes and columns need only the texts,
// so they are filled even with no store, while the other lists are then set to empty.
void DesktopExitScreenModel::fillRows() {
  const AppLocalizations& l10n = AppLanguage::texts();
  modes_->setRows(
      modeRows(*modes_, l10n, {ExitChoice::Off, ExitChoice::WholeDevice, ExitChoice::PerApp}));
  const auto& texts = ExitTexts::of(l10n);
  columns_->setRows(
      {columns_->row("app", {{"label", texts.exitColumnApp()}, {"flex", 186}}),
       columns_->row("route", {{"label", texts.exitColumnRoute()}, {"flex", 230}}),
       columns_->row("killSwitch", {{"label", texts.exitColumnKillSwitch()}, {"flex", 171}}),
       columns_->row("now", {{"label", texts.exitColumnNow()}, {"flex", 98}})});
  QList<KeyedListModel::Row> exits, usages, rules, options, ips;
  if (store_) {
    const QDateTime now = MwFormat::instance()->now();
    const auto selected = store_->local().exitNodeId();
    for (const ExitNode& exit : availableExits(*store_)) {
      exits.append(exits_->row(exit.device().id(),
                               {{"name", exit.device().name()},
                                {"detail", exitDetail(l10n, exit, now)},
                                {"latency", exitLatency(l10n, exit)},
                                {"latencyTone", static_cast<int>(exitLatencyTone(exit))},
                                {"statusTone", static_cast<int>(exitStatusTone(exit))},
                                {"online", exit.online()},
                                {"selected", selected && *selected == exit.device().id()}}));
    }
    usages = usageRows(*usages_, l10n, *store_, now);

    const ExitNodes& nodes = store_->exitNodes();
    // Found along the way while the rules are turned into rows: the default route if that row is
    // open, else the route of the expanded rule. It stays unset when no row is open or the open
    // rule has been removed, and the options list then comes out empty.
    std::optional<AppRoute> openRoute;
    if (expandedId_ && *expandedId_ == kEverythingElseId)
      openRoute = store_->local().defaultRoute();
    for (const AppRule& rule : store_->local().appRules()) {
      const bool expanded = expandedId_ && *expandedId_ == rule.app.id;
      if (expanded) openRoute = rule.route;
      rules.append(rules_->row(
          rule.app.id,
          {{"name", rule.app.name},
           {"process", rule.app.process},
           {"monogram", rule.app.monogram},
           {"background", rule.app.bg},
           {"foreground", rule.app.fg},
           {"route", QVariant::fromValue(routeLook(l10n, nodes, rule.route, rule.app.name, false))},
           {"via", rule.route.kind() == AppRoute::Kind::via},
           {"killSwitch", rule.killSwitch},
           {"rate", rateText(rule.rateBps)},
           {"rateTone", static_cast<int>(rateTone(rule))},
           {"expanded", expanded},
           {"killLabel", ExitTexts::of(l10n).exitBlockIfDropsFor(rule.app.name)},
           {"removeLabel", ExitTexts::of(l10n).exitRemoveRule(rule.app.name)}}));
    }
    if (openRoute) {
      for (const RouteOption& o :
           routeOptions(l10n, nodes, store_->thisDeviceId(), *openRoute, OptionStyle::chips))
        options.append(o.row(*openOptions_));
    }

    // The condition also guarantees that publicIps_ holds a value for the dereference in the next
    // statement.
    if (showIpRows()) {
      const QList<PublicIpRow> groups = publicIpRows(l10n, store_->local().appRules(),
                                                     store_->local().defaultRoute(), *publicIps_);
      for (qsizetype i = 0; i < groups.size(); ++i) {
        const PublicIpRow& row = groups[i];
        // Traffic that leaves directly reads plain; through an exit (or
        // blocked) in the accent.
        const MwTone tone = row.tag == QLatin1String("direct") ? MwTone::Soft : MwTone::Cyan;
        // The last group is keyed by the fixed id and the others by their tag: with three groups,
        // rows 0 and 1 use their tags and row 2 uses kEverythingElseId. The last row thus keeps
        // its key when the default route, and with it the tag, changes.
        ips.append(ipRows_->row(i == groups.size() - 1 ? kEverythingElseId : row.tag,
                                {{"label", row.label},
                                 {"address", row.address},
                                 {"addressTone", static_cast<int>(tone)}}));
      }
    }
  }
  // Done outside the store test, so that unbinding the store clears the rows it left behind.
  exits_->setRows(std::move(exits));
  usages_->setRows(std::move(usages));
  rules_->setRows(std::move(rules));
  openOptions_->setRows(std::move(options));
  ipRows_->setRows(std::move(ips));
}

// Empty when no row is open or when the open id no longer has a rule, the same cases in which
// fillRows() lists no options.
QString DesktopExitScreenModel::openOptionsLabel() const {
  if (!store_ || !expandedId_) return {};
  const AppLocalizations& l10n = AppLanguage::texts();
  if (*expandedId_ == kEverythingElseId)
    return ExitTexts::of(l10n).exitRouteFor(ExitTexts::of(l10n).exitEverythingElse());
  for (const AppRule& rule : store_->local().appRules())
    if (rule.app.id == *expandedId_) return ExitTexts::of(l10n).exitRouteFor(rule.app.name);
  return {};
}

bool DesktopExitScreenModel::defaultExpanded() const {
  return expandedId_ && *expandedId_ == kEverythingElseId;
}

QString DesktopExitScreenModel::rulesCount() const {
  return ExitTexts::of().appsRouted(store_ ? static_cast<int>(store_->local().appRules().size())
                                           : 0);
}

// Both parts are needed: a check may have filled publicIps_ in another mode, and per-app mode may
// be on before a first check has succeeded.
bool DesktopExitScreenModel::showIpRows() const {
  return mode() == ExitChoice::PerApp && publicIps_.has_value();
}

void DesktopExitScreenModel::pickMode(ExitChoice mode) {
  if (!store_) return;
  run(switchExitMode(store_->local(), availableExits(*store_), exitModeOf(mode)), "exit mode");
}

// Entry for a plain number from the view; one that maps to no choice is dropped instead of being
// cast to the enum.
void DesktopExitScreenModel::pickMode(int mode) {
  if (const auto choice = exitChoiceAt(mode)) pickMode(*choice);
}

// The row tapped may be out of date, so the id is matched against the exits available now and an
// offline one is refused without a message.
void DesktopExitScreenModel::chooseExit(const QString& deviceId) {
  if (!store_) return;
  for (const ExitNode& exit : availableExits(*store_)) {
    if (exit.device().id() == deviceId && exit.online()) {
      run(store_->local().useExitNode(deviceId), "exit node");
      return;
    }
  }
}

void DesktopExitScreenModel::checkIps() {
  if (checking_.busy()) return;
  run(runCheckIps(), "public address check");
}

QCoro::Task<> DesktopExitScreenModel::runCheckIps() {
  // Tested here as well as in checkIps(), so a direct call of the task cannot start a second check
  // beside a running one.
  if (!store_ || checking_.busy()) co_return;
  // Guards the members after the await: if the page model was destroyed while the node was
  // checking, the coroutine returns without touching them.
  QPointer<DesktopExitScreenModel> self(this);
  BusyState::Scope checking = checking_.begin(QStringLiteral("publicIps"));
  try {
    QList<ExitNode> exits = availableExits(*store_);
    PublicIps ips = co_await store_->local().checkPublicIps(exits);
    if (self) publicIps_ = std::move(ips);
  } catch (...) {
    // A failed check keeps the last addresses; the page says nothing.
  }
  if (!self) co_return;
  // The address rows are refilled while the check still counts as busy, so they are in place when
  // the busy state ends. After a failure this refills them from the addresses kept before.
  fillRows();
  checking.end();
}

void DesktopExitScreenModel::stop(const QString& shareId) {
  run(runStop(shareId), "stop exit usage");
}

// The id is copied into the coroutine, which may resume after the string behind stop()'s reference
// is gone.
QCoro::Task<> DesktopExitScreenModel::runStop(QString shareId) {
  if (!store_) co_return;
  QPointer<QObject> context(this);
  co_await stopUsage(context, store_, shareId);
}

void DesktopExitScreenModel::toggleRow(const QString& appId) {
  if (expandedId_ && *expandedId_ == appId)
    expandedId_.reset();
  else
    expandedId_ = appId;
  // A bare changed() would not do here: the expanded flag and the open row's options are stored in
  // list rows, which must be made again.
  update();
}

void DesktopExitScreenModel::toggleDefault() {
  toggleRow(kEverythingElseId);
}

void DesktopExitScreenModel::pickDefaultRoute(const QString& routeKey) {
  pickRoute(kEverythingElseId, routeKey);
}

// Serves app rows and the default row, told apart by the id; an unreadable route key or a missing
// store ends it before any request.
void DesktopExitScreenModel::pickRoute(const QString& appId, const QString& routeKey) {
  const auto route = routeFromKey(routeKey);
  if (!store_ || !route) return;
  if (appId == kEverythingElseId)
    run(store_->local().setDefaultRoute(*route), "default route");
  else
    run(store_->local().setAppRoute(appId, *route), "app route");
}

void DesktopExitScreenModel::toggleKillSwitch(const QString& appId) {
  if (!store_) return;
  for (const AppRule& rule : store_->local().appRules()) {
    if (rule.app.id == appId) {
      // The new value is derived from the rule in the store, not from the row on screen, so the
      // request flips the state as the store has it now.
      run(store_->local().setKillSwitch(appId, !rule.killSwitch), "kill switch");
      return;
    }
  }
}

void DesktopExitScreenModel::removeRule(const QString& appId) {
  if (store_) run(store_->local().removeApp(appId), "remove app rule");
}

void DesktopExitScreenModel::addApp(bool installed) {
  run(runAddApp(installed), "add app");
}

QCoro::Task<> DesktopExitScreenModel::runAddApp(bool installed) {
  if (!store_) co_return;
  QPointer<DesktopExitScreenModel> self(this);
  // Keeps hold of the store the picker was opened with. If store_ is replaced while the user
  // chooses, the app is still added to the first store, provided that store and this model are
  // alive and an app was picked.
  QPointer<PruvelStore> store(store_);
  QPointer<QObject> context(this);
  const auto app = co_await showAppPicker(context, store->local(), installed);
  if (!app || !self || !store) co_return;
  co_await store->local().addApp(*app);
}
