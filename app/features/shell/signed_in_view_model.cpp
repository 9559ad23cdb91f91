#include "signed_in_view_model.h"

#include <QTimer>

#include "core/navigation/navigator.h"
#include "core/navigation/shell_crossing.h"
#include "desktop_shell_model.h"
#include "mobile_shell_model.h"

SignedInViewModel::SignedInViewModel(QObject* parent) : StorePageModel(parent) {}

void SignedInViewModel::setWidth(double width) {
  if (width == width_) return;
  const QString before = shellKey();
  width_ = width;
  if (!before.isEmpty() && shellKey() != before) cross(wide());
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

void SignedInViewModel::cross(bool toWide) {
  Navigator* navigator = Navigator::instance();
  QObject* shown = navigator->hub() ? navigator->hub()->attachedShell() : nullptr;
  RouteStack* stack = navigator->stack();
  if (!stack) return;
  // Before the shell shown goes: what it holds is read from it.
  if (toWide) {
    const auto* phone = qobject_cast<MobileShellModel*>(shown);
    place_ = QVariant::fromValue(crossToDesktop(*stack, phone ? phone->tab() : MobileTab::Devices));
  } else {
    const auto* desktop = qobject_cast<DesktopShellModel*>(shown);
    place_ = QVariant::fromValue(crossToPhone(*stack, desktop ? desktop->place() : ShellPlace{}));
  }
}

void SignedInViewModel::report() {
  // A view that has not been laid out yet has no layout to report.
  if (width_ <= 0 || !store_) return;
  const Layout now = wide() ? Layout::wide : Layout::narrow;
  if (now == reported_) return;
  reported_ = now;
  // After the current frame: the store never starts during a build. The
  // timer is dropped with this model, i.e. when the view left the tree.
  QTimer::singleShot(0, this, [this, isWide = now == Layout::wide] {
    if (store_) store_->setDesktopLayout(isWide);
    Q_EMIT layoutReported(isWide);
  });
}
