/*
 * Binds a page model to one store at a time and turns theme, language and store signals into
 * overridable hooks. Request pages add a gate that runs one action and drops those started
 * meanwhile.
 */
#include "store_page_model.h"

#include "l10n/app_language.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"

StorePageModel::StorePageModel(QObject* parent) : QObject(parent) {
  connect(MwTheme::instance(), &MwTheme::changed, this, [this] { themeChanged(); });
  connect(AppLanguage::instance(), &AppLanguage::changed, this, [this] { languageChanged(); });
}

void StorePageModel::setStore(PruvelStore* store) {
  if (store_ == store) return;
  // Cut first, so the old store can no longer reach followStore(); on the first call the
  // connection is empty and this does nothing.
  disconnect(storeChanged_);
  store_ = store;
  if (store) storeChanged_ = connect(store, &PruvelStore::changed, this, [this] { followStore(); });
  storeReplaced();
}

void StorePageModel::tellIfChanged(QVariantList outputs) {
  if (outputs == told_) return;
  told_ = std::move(outputs);
  Q_EMIT changed();
}

void StorePageModel::setDesktop(bool desktop) {
  if (desktop_ == desktop) return;
  desktop_ = desktop;
  Q_EMIT changed();
}

QCoro::Task<> RequestPageModel::runBusy(QString key, std::function<QCoro::Task<>()> action,
                                        std::optional<QString> success) {
  if (!store_) co_return;
  // Lives in the coroutine's frame, so the key stays taken until the awaited action has ended.
  const BusyState::Scope running = busy_.begin(std::move(key));
  if (!running) co_return;
  auto run = runAction(this, std::move(action), std::move(success));
  co_await std::move(run);
}
