#include "signed_in_view_model.h"

#include <QTimer>

#include "core/navigation/navigator.h"

SignedInViewModel::SignedInViewModel(QObject* parent) : StorePageModel(parent) {}

void SignedInViewModel::setWidth(double width) {
  if (width == width_) return;
  width_ = width;
  Q_EMIT changed();
  report();
}

QString SignedInViewModel::shellKey() const {
  if (width_ <= 0) return {};
  return wide() ? QStringLiteral("desktop") : QStringLiteral("mobile");
}

void SignedInViewModel::storeReplaced() {
  Q_EMIT changed();
  report();
}

void SignedInViewModel::report() {
  // A view that has not been laid out yet has no layout to report.
  if (width_ <= 0 || !store_) return;
  const Layout now = wide() ? Layout::wide : Layout::narrow;
  if (now == reported_) return;
  const bool crossed = reported_ != Layout::none;
  reported_ = now;
  // After the current frame: the store never starts during a build. The
  // timer is dropped with this model, i.e. when the view left the tree.
  QTimer::singleShot(0, this, [this, crossed, isWide = now == Layout::wide] {
    // The app's routes belong to the layout that opened them.
    if (crossed) Navigator::instance()->popToFirst();
    if (store_) store_->setDesktopLayout(isWide);
    Q_EMIT layoutReported(isWide);
  });
}
