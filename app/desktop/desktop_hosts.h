#pragma once

#include <QQuickView>
#include <QString>

#include <functional>

#include "core/desktop/host_channel.h"
#include "desktop/qt_tray_host.h"
#include "desktop/qt_window_host.h"

// Qt as the native host of the app's window: both hosts over the process's
// channels "marrowin/window" and "marrowin/tray", for one window.
//
// How the app is put together (main and the root view):
//
// main (a QGuiApplication: the tray and the system menu are the
// platform's own, held by the view's QML engine):
//   QGuiApplication app(argc, argv);
//   const bool startHidden = QtTrayHost::startsHidden(app.arguments());  // "--tray"
//   ... settings, AppController controller ...
//   QQuickView view;                     // the window exists before the root view
//   view.setResizeMode(QQuickView::SizeRootObjectToView);
//   view.setTitle(QStringLiteral("Marrowin"));
//   DesktopHosts hosts(view, [&] { return controller.effectiveLocaleCode(); });
//   view.setInitialProperties({{"controller", QVariant::fromValue(&controller)}});
//   view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Features/Shell/MarrowinApp.qml")));
//   hosts.tray.showWindowAtStart(startHidden);  // instead of view.show()
//   controller.restore() ...
// The hosts must serve before the root view starts: the chrome asks
// "attach" once, when the root is created, and a host that comes later
// leaves the app without its title bar.
//
// The root view's state (C++, it owns both and lives as long as the root):
//   chrome_ = new WindowChrome(HostChannel::named(kWindowChannel), this);
//   chrome_->startAttach();
//   tray_ = new TrayController(controller, [hub] { hub->go(Dest::settings); },
//                              HostChannel::named(kTrayChannel),
//                              TrayController::kPeriod, this);
//   tray_->start();
//   // when the root goes: tray_->dispose(); then the chrome with the root
// The set-up callback is any std::function: the hub's go(settings) while
// a shell is attached to it; signed out it does nothing and the tray only
// shows the window.
//
// The root view's QML (import Marrowin.Window) wraps everything it shows,
// under the direction mirroring that it turns on for Arabic:
//   LayoutMirroring.enabled: MwTheme.rtl
//   LayoutMirroring.childrenInherit: true
//   WindowFrame {
//       anchors.fill: parent
//       chrome: root.model.chrome       // a WindowChrome* property
//       Item { anchors.fill: parent; ... splash, sign-in or shell ... }
//   }
// Programs link mw_desktop_hosts (main), mw_tray (root state) and
// mw_window_module (the QML module Marrowin.Window).
struct DesktopHosts {
  DesktopHosts(QQuickView& appWindow, std::function<QString()> localeCode)
      : window(HostChannel::named(kWindowChannel), appWindow, std::move(localeCode),
               appWindow.engine()),
        tray(HostChannel::named(kTrayChannel), appWindow, appWindow.engine()) {}

  QtWindowHost window;
  QtTrayHost tray;
};
