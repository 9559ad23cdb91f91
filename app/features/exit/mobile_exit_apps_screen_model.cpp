/*
 * Shows the store's app rules with their routes on the phone page and turns taps into changes of
 * the store. fillRows refills both list models, and rebuild then emits changed() for the
 * properties that are computed from the store when read. The taps start coroutines that run
 * detached; after a picker closes they check that the page and the store still exist. They write
 * to the store alone and leave the rows to the next rebuild.
 */
#include "mobile_exit_apps_screen_model.h"

#include "exit_helpers.h"
#include "exit_pickers.h"
#include "exit_rows.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"

using namespace mw::exits;

namespace {

// Decided at compile time, so it holds even without a store; everythingElseSubtitle looks at the
// device's kind for the builds where this is false.
bool phonePlatform() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  return true;
#else
  return false;
#endif
}

}  // namespace

// The roles given to rules_ are the ones fillRows fills, so a role added here needs a value there.
// The first fill yields the two mode segments and no rules.
MobileExitAppsScreenModel::MobileExitAppsScreenModel(QObject* parent)
    : StorePageModel(parent),
      modes_(new KeyedListModel(kModeRoles, this)),
      rules_(new KeyedListModel(
          {"name", "monogram", "background", "foreground", "rate", "rateTone", "chip"}, this)) {
  // The mode control shows before a store is bound.
  fillRows();
}

void MobileExitAppsScreenModel::rebuild() {
  // Rows come before the signal, so whoever reacts to changed() finds the lists already matching
  // the query and the store.
  fillRows();
  Q_EMIT changed();
}

void MobileExitAppsScreenModel::setQuery(const QString& query) {
  if (query_ == query) return;
  query_ = query;
  rebuild();
}

ExitChoice MobileExitAppsScreenModel::mode() const {
  // Tests for wholeDevice alone: off, per app and a missing store all give PerApp, so the result
  // is one of the two segments in modes_.
  return store_ && store_->local().exitMode() == ExitMode::wholeDevice ? ExitChoice::WholeDevice
                                                                       : ExitChoice::PerApp;
}

void MobileExitAppsScreenModel::fillRows() {
  const AppLocalizations& l10n = AppLanguage::texts();
  modes_->setRows(modeRows(*modes_, l10n, {ExitChoice::WholeDevice, ExitChoice::PerApp}));
  QList<KeyedListModel::Row> rows;
  if (store_) {
    // Ignores case and outer blanks while query_ keeps the text as typed: " Ma " finds "Maps", and
    // blanks alone find every rule.
    const QString key = query_.trimmed().toLower();
    for (const AppRule& rule : store_->local().appRules()) {
      if (!key.isEmpty() && !rule.app.name.toLower().contains(key)) continue;
      RouteLook chip = routeLook(l10n, store_->exitNodes(), rule.route, rule.app.name, true);
      // The same test sets the rate's tone, so the chip lights up exactly when the rate is shown
      // in the accent.
      chip.active = rateActive(rule);
      rows.append(rules_->row(rule.app.id, {{"name", rule.app.name},
                                            {"monogram", rule.app.monogram},
                                            {"background", rule.app.bg},
                                            {"foreground", rule.app.fg},
                                            {"rate", rateText(rule.rateBps)},
                                            {"rateTone", static_cast<int>(rateTone(rule))},
                                            {"chip", QVariant::fromValue(chip)}}));
    }
  }
  // Also runs without a store, which clears rows left from an earlier one.
  rules_->setRows(std::move(rows));
}

// Built in the same short form as the rules' chips but not marked active, as no single app's rate
// belongs to it.
RouteLook MobileExitAppsScreenModel::defaultChip() const {
  if (!store_) return {};
  const AppLocalizations& l10n = AppLanguage::texts();
  return routeLook(l10n, store_->exitNodes(), store_->local().defaultRoute(),
                   ExitTexts::of(l10n).exitEverythingElse(), true);
}

QString MobileExitAppsScreenModel::everythingElseSubtitle() const {
  std::optional<Device> self;
  if (store_) self = store_->thisDevice();
  const bool phone = phonePlatform() || (self && self->kind() == DeviceKind::phone);
  return phone ? ExitTexts::of().exitFromPhone() : ExitTexts::of().exitFromOwn();
}

bool MobileExitAppsScreenModel::killSwitchOn() const {
  // The qualified name is needed: inside the class the bare name finds this member, which takes no
  // rules.
  return store_ && mw::exits::killSwitchOn(store_->local().appRules());
}

void MobileExitAppsScreenModel::pickMode(int mode) {
  if (const auto choice = exitChoiceAt(mode)) pickMode(*choice);
}

void MobileExitAppsScreenModel::pickMode(ExitChoice mode) {
  if (!store_) return;
  const ExitMode chosen =
      mode == ExitChoice::WholeDevice ? ExitMode::wholeDevice : ExitMode::perApp;
  mw::common::runDetached(switchExitMode(store_->local(), availableExits(*store_), chosen),
                          "exit mode");
}

// The id of everything else stands in for an app id, so one coroutine serves the default route and
// the rules.
void MobileExitAppsScreenModel::chooseDefaultRoute() {
  chooseRoute(kEverythingElseId);
}

void MobileExitAppsScreenModel::chooseRoute(const QString& appId) {
  mw::common::runDetached(runChooseRoute(appId), "route picker");
}

// Takes the id by value because it is read again after the sheet closes, when the caller's string
// may be gone.
QCoro::Task<> MobileExitAppsScreenModel::runChooseRoute(QString appId) {
  if (!store_) co_return;
  QPointer<MobileExitAppsScreenModel> self(this);
  QPointer<PruvelStore> store(store_);
  std::optional<AppRoute> current;
  if (appId == kEverythingElseId) {
    current = store->local().defaultRoute();
  } else {
    for (const AppRule& rule : store->local().appRules())
      if (rule.app.id == appId) current = rule.route;
  }
  // An id without a rule leaves `current` empty, and no sheet opens.
  if (!current) co_return;
  QPointer<QObject> context(this);
  const auto picked = co_await showRoutePicker(context, appId, *current);
  // The sheet can outlast the page or the store, and closing it without a choice changes nothing.
  // The write goes to the local `store`, the one whose route was shown, even if the page has been
  // bound to another since.
  if (!picked || !self || !store) co_return;
  if (appId == kEverythingElseId)
    co_await store->local().setDefaultRoute(*picked);
  else
    co_await store->local().setAppRoute(appId, *picked);
}

void MobileExitAppsScreenModel::toggleKillSwitches() {
  // Sends one new state to all rules, derived from the combined one, instead of flipping each rule
  // on its own.
  if (store_)
    mw::common::runDetached(store_->local().setAllKillSwitches(!killSwitchOn()), "kill switches");
}

void MobileExitAppsScreenModel::addApps() {
  mw::common::runDetached(runAddApps(), "add apps");
}

QCoro::Task<> MobileExitAppsScreenModel::runAddApps() {
  if (!store_) co_return;
  QPointer<MobileExitAppsScreenModel> self(this);
  QPointer<PruvelStore> store(store_);
  QPointer<QObject> context(this);
  const auto app = co_await showAppPicker(context, store->local(), true);
  // Nothing is added when no app was picked or when the page or the store went away under the
  // picker.
  if (!app || !self || !store) co_return;
  co_await store->local().addApp(*app);
}
