#include "marrowin_app_model.h"

#include "features/common/shell_nav.h"
#include "ui/mw_theme.h"

MarrowinAppModel::MarrowinAppModel(QObject* parent) : QObject(parent), hub_(new ShellHub(this)) {
  // Before anything is shown: every route, dialog and page finds it.
  ShellNav::instance()->setHub(hub_);
}

MarrowinAppModel::~MarrowinAppModel() {
  if (ShellNav::instance()->currentHub() == hub_) ShellNav::instance()->setHub(nullptr);
}

void MarrowinAppModel::setController(AppController* controller) {
  if (controller_ == controller) return;
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller) {
    connect(controller, &AppController::changed, this, &MarrowinAppModel::changed);
    connect(controller, &QObject::destroyed, this, &MarrowinAppModel::changed);
    MwTheme::instance()->follow(controller, [controller = QPointer<AppController>(controller)] {
      if (!controller) return MwTheme::Choices{QStringLiteral("en"), QStringLiteral("system")};
      return MwTheme::Choices{controller->effectiveLocaleCode(), controller->themeModeName()};
    });
  }
  Q_EMIT changed();
}

MarrowinAppModel::Screen MarrowinAppModel::screen() const {
  if (!controller_ || controller_->starting()) return Screen::Splash;
  // Signed in without a store cannot stay: the sign-in screen covers it.
  if (controller_->signedIn() && controller_->store()) return Screen::SignedIn;
  return Screen::SignIn;
}

PruvelStore* MarrowinAppModel::sessionStore() const {
  return screen() == Screen::SignedIn ? controller_->store() : nullptr;
}

QString MarrowinAppModel::localeCode() const {
  return controller_ ? controller_->effectiveLocaleCode() : QStringLiteral("en");
}
