/*
 * Feeds an exit-routing page from the store's local node: the mode, the exits, the per-app rules
 * with their default route, the usages and the public addresses. Lists are built as variants at
 * each read, so nothing here caches them and one changed() makes the page read them again. The
 * state held here is the open row, the last addresses and the flags for seeding and checking. User
 * actions look up what they need in the store and start a detached task on the node; their results
 * are seen when the store's state is next read.
 */
#include "desktop_exit_model.h"

#include "exit_helpers.h"
#include "exit_pickers.h"
#include "exit_rows.h"
#include "features/common/common_views.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"
#include "ui/feedback.h"
#include "ui/mw_format.h"
#include "ui/mw_theme.h"

using namespace mw::exits;

namespace {

// Takes the place of an app id for the default route, so expandedId_, toggleRow() and pickRoute()
// serve that row as well as the app rows.
const QString kDefaultId = QStringLiteral("_default");

}  // namespace

DesktopExitModel::DesktopExitModel(QObject* parent) : StorePageModel(parent) {}

void DesktopExitModel::storeReplaced() {
  rebuild();
  // The page checks the public addresses once when it opens, whatever the mode.
  if (store_ && !checked_) {
    // Set before the check starts and not cleared when the store is replaced, so a second store
    // does not start the opening check again.
    checked_ = true;
    checkIps();
  }
}

void DesktopExitModel::rebuild() {
  seed();
  Q_EMIT changed();
}

// Opens the first rule's row once. An empty rule list leaves seeded_ false, so rules that arrive
// with a later rebuild still get their first row opened; after that, rebuilds leave expandedId_
// alone and a row the user closed stays closed.
void DesktopExitModel::seed() {
  if (seeded_ || !store_) return;
  const QList<AppRule> rules = store_->local().appRules();
  if (rules.isEmpty()) return;
  expandedId_ = rules.first().app.id;
  seeded_ = true;
}

LocalNode* DesktopExitModel::node() const {
  return store_ ? &store_->local() : nullptr;
}

void DesktopExitModel::run(QCoro::Task<> task, const char* what) {
  mw::common::runDetached(std::move(task), what);
}

ExitChoice DesktopExitModel::mode() const {
  return store_ ? exitChoiceOf(store_->local().exitMode()) : ExitChoice::Off;
}

QVariantList DesktopExitModel::modes() const {
  const AppLocalizations& l10n = AppLanguage::texts();
  return {
      QVariantMap{{QStringLiteral("value"), static_cast<int>(ExitChoice::Off)},
                  {QStringLiteral("label"), ExitTexts::of(l10n).exitModeOff()}},
      QVariantMap{{QStringLiteral("value"), static_cast<int>(ExitChoice::WholeDevice)},
                  {QStringLiteral("label"), ExitTexts::of(l10n).exitModeWholeDevice()}},
      QVariantMap{{QStringLiteral("value"), static_cast<int>(ExitChoice::PerApp)},
                  {QStringLiteral("label"), ExitTexts::of(l10n).exitModePerApp()}},
  };
}

QVariantList DesktopExitModel::exits() const {
  QVariantList out;
  if (!store_) return out;
  const auto selected = store_->local().exitNodeId();
  for (const ExitNode& exit : availableExits(*store_)) {
    out.append(exitRow(AppLanguage::texts(), MwTheme::instance()->pal(), exit,
                       selected && *selected == exit.device().id(), MwFormat::instance()->now()));
  }
  return out;
}

QVariantList DesktopExitModel::usages() const {
  return store_ ? usageRows(AppLanguage::texts(), MwTheme::instance()->pal(), *store_,
                            MwFormat::instance()->now())
                : QVariantList();
}

QVariantList DesktopExitModel::rules() const {
  QVariantList out;
  if (!store_) return out;
  const AppLocalizations& l10n = AppLanguage::texts();
  const MwPalette& pal = MwTheme::instance()->pal();
  for (const AppRule& rule : store_->local().appRules()) {
    QVariantMap row = ruleRow(l10n, pal, store_->exitNodes(), rule);
    row.insert(QStringLiteral("expanded"), expandedId_ && *expandedId_ == rule.app.id);
    row.insert(QStringLiteral("killLabel"), ExitTexts::of(l10n).exitBlockIfDropsFor(rule.app.name));
    row.insert(QStringLiteral("removeLabel"), ExitTexts::of(l10n).exitRemoveRule(rule.app.name));
    out.append(row);
  }
  return out;
}

QVariantMap DesktopExitModel::defaultRule() const {
  if (!store_) return {};
  const AppLocalizations& l10n = AppLanguage::texts();
  QVariantMap row =
      routeButton(l10n, MwTheme::instance()->pal(), store_->exitNodes(),
                  store_->local().defaultRoute(), ExitTexts::of(l10n).exitEverythingElse(), false);
  row.insert(QStringLiteral("expanded"), expandedId_ && *expandedId_ == kDefaultId);
  return row;
}

// Offers the routes for the one open row, with that row's current route passed along. When the
// open id matches no rule, as after its rule was removed, no route is found and the list is empty.
QVariantList DesktopExitModel::openOptions() const {
  QVariantList out;
  if (!store_ || !expandedId_) return out;
  std::optional<AppRoute> route;
  if (*expandedId_ == kDefaultId) {
    route = store_->local().defaultRoute();
  } else {
    for (const AppRule& rule : store_->local().appRules())
      if (rule.app.id == *expandedId_) route = rule.route;
  }
  if (!route) return out;
  for (const RouteOption& o :
       routeOptions(AppLanguage::texts(), MwTheme::instance()->pal(), store_->exitNodes(),
                    store_->thisDeviceId(), *route, OptionStyle::chips)) {
    out.append(o.toVariant());
  }
  return out;
}

QString DesktopExitModel::openOptionsLabel() const {
  if (!store_ || !expandedId_) return {};
  const AppLocalizations& l10n = AppLanguage::texts();
  if (*expandedId_ == kDefaultId)
    return ExitTexts::of(l10n).exitRouteFor(ExitTexts::of(l10n).exitEverythingElse());
  for (const AppRule& rule : store_->local().appRules())
    if (rule.app.id == *expandedId_) return ExitTexts::of(l10n).exitRouteFor(rule.app.name);
  return {};
}

QString DesktopExitModel::rulesCount() const {
  return ExitTexts::of().appsRouted(store_ ? static_cast<int>(store_->local().appRules().size())
                                           : 0);
}

// Addresses from a check made in another mode are kept, so switching to per-app shows them without
// a new check.
bool DesktopExitModel::showIpRows() const {
  return mode() == ExitChoice::PerApp && publicIps_.has_value();
}

QVariantList DesktopExitModel::ipRows() const {
  QVariantList out;
  // showIpRows() also vouches that publicIps_ holds a value, which the dereference below relies
  // on.
  if (!store_ || !showIpRows()) return out;
  for (const PublicIpRow& row : publicIpRows(AppLanguage::texts(), store_->local().appRules(),
                                             store_->local().defaultRoute(), *publicIps_)) {
    out.append(QVariantMap{{QStringLiteral("label"), row.label},
                           {QStringLiteral("address"), row.address},
                           {QStringLiteral("direct"), row.tag == QLatin1String("direct")}});
  }
  return out;
}

void DesktopExitModel::pickMode(ExitChoice mode) {
  if (!store_) return;
  run(switchExitMode(store_->local(), availableExits(*store_), exitModeOf(mode)), "exit mode");
}

// Takes the number the modes() rows carry as their value; one that exitChoiceAt() gives no choice
// for is ignored.
void DesktopExitModel::pickMode(int mode) {
  if (const auto choice = exitChoiceAt(mode)) pickMode(*choice);
}

// Looks the id up among the exits available now, so a tap on a row that has since gone offline or
// left the list does nothing.
void DesktopExitModel::chooseExit(const QString& deviceId) {
  if (!store_) return;
  for (const ExitNode& exit : availableExits(*store_)) {
    if (exit.device().id() == deviceId && exit.online()) {
      run(store_->local().useExitNode(deviceId), "exit node");
      return;
    }
  }
}

void DesktopExitModel::checkIps() {
  if (checking_) return;
  run(runCheckIps(), "public address check");
}

QCoro::Task<> DesktopExitModel::runCheckIps() {
  if (!store_ || checking_) co_return;
  // The pointer turns null if this model is destroyed during the await, and it is tested before
  // members are touched again. checking_ is set ahead of the await so that a second call returns
  // at once.
  QPointer<DesktopExitModel> self(this);
  checking_ = true;
  Q_EMIT changed();
  try {
    // A local of the coroutine, so the list stays alive in its frame for as long as the check
    // runs.
    QList<ExitNode> exits = availableExits(*store_);
    PublicIps ips = co_await store_->local().checkPublicIps(exits);
    if (self) publicIps_ = std::move(ips);
  } catch (...) {
    // A failed check keeps the last addresses; the page says nothing.
  }
  if (!self) co_return;
  // Reached after success and failure alike, so a failed check does not leave the page checking
  // for good and a later checkIps() can run.
  checking_ = false;
  Q_EMIT changed();
}

void DesktopExitModel::stop(const QString& shareId) {
  run(runStop(shareId), "stop exit usage");
}

// Takes the id by value: the caller's reference may be gone by the time the coroutine resumes,
// while its own copy lives in the frame.
QCoro::Task<> DesktopExitModel::runStop(QString shareId) {
  if (!store_) co_return;
  QPointer<QObject> context(this);
  co_await stopUsage(context, store_, shareId);
}

// At most one row is open: with "a" open, toggling "b" moves the opening to "b", and toggling "b"
// again closes it.
void DesktopExitModel::toggleRow(const QString& appId) {
  if (expandedId_ && *expandedId_ == appId)
    expandedId_.reset();
  else
    expandedId_ = appId;
  Q_EMIT changed();
}

void DesktopExitModel::toggleDefault() {
  toggleRow(kDefaultId);
}

// A key that does not parse to a route is dropped before the node is asked for anything.
void DesktopExitModel::pickRoute(const QString& appId, const QString& routeKey) {
  const auto route = routeFromKey(routeKey);
  if (!store_ || !route) return;
  if (appId == kDefaultId)
    run(store_->local().setDefaultRoute(*route), "default route");
  else
    run(store_->local().setAppRoute(appId, *route), "app route");
}

// Sends the opposite of the flag the rule has in the store at this moment; an id without a rule
// sends nothing.
void DesktopExitModel::toggleKillSwitch(const QString& appId) {
  if (!store_) return;
  for (const AppRule& rule : store_->local().appRules()) {
    if (rule.app.id == appId) {
      run(store_->local().setKillSwitch(appId, !rule.killSwitch), "kill switch");
      return;
    }
  }
}

void DesktopExitModel::removeRule(const QString& appId) {
  if (store_) run(store_->local().removeApp(appId), "remove app rule");
}

void DesktopExitModel::addApp(bool installed) {
  run(runAddApp(installed), "add app");
}

QCoro::Task<> DesktopExitModel::runAddApp(bool installed) {
  if (!store_) co_return;
  QPointer<DesktopExitModel> self(this);
  // Held apart from store_ because the picker can stay open for long: the app goes to the store
  // whose node the picker was opened on, even if the page has been bound to another meanwhile. A
  // cancelled picker, a destroyed page or a destroyed store ends the task with nothing added.
  QPointer<PruvelStore> store(store_);
  QPointer<QObject> context(this);
  const auto app = co_await showAppPicker(context, store->local(), installed);
  if (!app || !self || !store) co_return;
  co_await store->local().addApp(*app);
}
