/*
 * Derives the root screen, locale and direction from the controller on each read, keeping no copy,
 * and tells the views through the single changed() signal. The constructor attaches the hub before
 * a controller exists; setController then wires the signals, the theme, the chrome and the tray.
 * Until a controller is set, the splash shows and the locale reads "en".
 */
#include "marrowin_app_model.h"

#include "core/desktop/host_channel.h"
#include "core/desktop/tray_controller.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_type.h"
#include "ui/mw_theme.h"

MarrowinAppModel::MarrowinAppModel(QObject* parent)
    : QObject(parent),
      hub_(new ShellHub(this)),
      chrome_(new WindowChrome(HostChannel::named(WindowChrome::kChannel), this)) {
  // Before anything is shown: every route, dialog and page finds it.
  Navigator::instance()->attachHub(hub_);
}

MarrowinAppModel::~MarrowinAppModel() {
  // The tray goes first, then the chrome with this object.
  if (tray_) tray_->dispose();
  delete tray_;
  tray_ = nullptr;
  Navigator::instance()->detachHub(hub_);
}

void MarrowinAppModel::setController(AppController* controller) {
  if (controller_ == controller) return;
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  // A non-null tray_ also marks the first setup as done, so a later controller, or null in
  // between, does not attach the chrome or start a tray again.
  if (controller && !tray_) {
    chrome_->startAttach();
    tray_ = new TrayController(
        *controller, [] { Navigator::instance()->go(Dest::Settings); },
        HostChannel::named(TrayController::kChannel), TrayController::kPeriod, this);
    tray_->start();
  }
  if (controller) {
    connect(controller, &AppController::changed, this, &MarrowinAppModel::changed);
    // QPointers are cleared before destroyed() is emitted, so views that read again on this signal
    // find no controller and fall back to the splash.
    connect(controller, &QObject::destroyed, this, &MarrowinAppModel::changed);
    // The callback keeps its own QPointer, so it can still answer with defaults once the
    // controller is gone.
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

QUrl MarrowinAppModel::screenSource() const {
  switch (screen()) {
    case Screen::Splash:
      return featureFile("Shell", "SplashScreen.qml");
    case Screen::SignIn:
      return featureFile("Auth", "LoginScreen.qml");
    case Screen::SignedIn:
      break;
  }
  return {};
}

PruvelStore* MarrowinAppModel::sessionStore() const {
  // SignedIn implies a live controller_, so the pointer needs no second test.
  return screen() == Screen::SignedIn ? controller_->store() : nullptr;
}

bool MarrowinAppModel::rtl() const {
  return controller_ && controller_->rtl();
}

QString MarrowinAppModel::localeCode() const {
  return controller_ ? controller_->effectiveLocaleCode() : QStringLiteral("en");
}
