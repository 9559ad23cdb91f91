/*
 * Starts the store's mark-all-read without awaiting it; the coroutine holds its own QPointer by
 * value and turns exceptions into log lines.
 */
#include "mobile_notifications_page_model.h"

#include <QDebug>

namespace {

QCoro::Task<> markAllIgnoringFailure(QPointer<PruvelStore> store) {
  try {
    if (store) co_await store->markAllRead();
  } catch (const ApiException& e) {
    qInfo("mark all read failed: %s", qPrintable(e.code()));
  } catch (...) {
    qInfo("mark all read failed");
  }
}

}  // namespace

void MobileNotificationsPageModel::markAllRead() {
  markAllIgnoringFailure(store_);
}
