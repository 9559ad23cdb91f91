/*
 * Builds a route sheet's title and choices from the app id and the current route key; either
 * setter rebuilds on a change, so they can be set in any order.
 */
#include "route_picker_sheet_model.h"

#include "exit_helpers.h"
#include "exit_pickers.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/exit_texts.h"

using namespace mw::exits;

RoutePickerSheetModel::RoutePickerSheetModel(QObject* parent)
    : StorePageModel(parent), options_(new KeyedListModel(RouteOption::roles(), this)) {}

void RoutePickerSheetModel::setAppId(const QString& id) {
  if (appId_ == id) return;
  appId_ = id;
  rebuild();
}

void RoutePickerSheetModel::setCurrent(const QString& routeKey) {
  if (current_ == routeKey) return;
  current_ = routeKey;
  rebuild();
}

void RoutePickerSheetModel::rebuild() {
  const AppLocalizations& l10n = AppLanguage::texts();
  QString name;
  if (appId_ == kEverythingElseId) {
    name = ExitTexts::of(l10n).exitEverythingElse();
  } else if (store_) {
    for (const AppRule& rule : store_->local().appRules())
      if (rule.app.id == appId_) name = rule.app.name;
  }
  // An app id without a rule leaves the name empty, but the title is still set.
  title_ = ExitTexts::of(l10n).exitRouteFor(name);
  QList<KeyedListModel::Row> rows;
  const auto current = routeFromKey(current_);
  // Without a store or a key that yields a route, the list is emptied instead of offering choices
  // with no current one.
  if (store_ && current) {
    for (const RouteOption& o : routeOptions(l10n, store_->exitNodes(), store_->thisDeviceId(),
                                             *current, OptionStyle::sheet))
      rows.append(o.row(*options_));
  }
  options_->setRows(std::move(rows));
  Q_EMIT changed();
}
