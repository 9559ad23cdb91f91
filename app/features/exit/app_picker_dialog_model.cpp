/*
 * Asks the bound store's local node for its running apps and shows them as rows keyed by app id; a
 * new store empties the list first and then starts a fresh load.
 */
#include "app_picker_dialog_model.h"

#include "features/common/run_detached.h"

AppPickerDialogModel::AppPickerDialogModel(QObject* parent)
    : StorePageModel(parent),
      apps_(new KeyedListModel({"name", "process", "monogram", "background", "foreground"}, this)) {
}

void AppPickerDialogModel::storeReplaced() {
  running_.clear();
  loaded_ = false;
  rebuild();
  if (store_) mw::common::runDetached(load(), "running apps");
}

QCoro::Task<> AppPickerDialogModel::load() {
  const Liveness::Token alive = liveness_.token();
  QPointer<PruvelStore> store(store_);
  const QList<AppInfo> apps = co_await store->local().runningApps();
  // The answer can come after this model or its store is gone, so the token is tested before
  // store_ is read, and an answer from a store since replaced is dropped.
  if (!alive || !store || store != store_) co_return;
  running_ = apps;
  loaded_ = true;
  rebuild();
}

void AppPickerDialogModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  for (const AppInfo& app : running_)
    rows.append(apps_->row(app.id, {{"name", app.name},
                                    {"process", app.process},
                                    {"monogram", app.monogram},
                                    {"background", app.bg},
                                    {"foreground", app.fg}}));
  apps_->setRows(std::move(rows));
  Q_EMIT changed();
}
