#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "core/navigation/shell_hub.h"
#include "core/state/app_controller.h"
#include "core/state/pruvel_store.h"
#include "ui/window/window_chrome.h"

class TrayController;

// The root view's decisions: which of the splash, the sign-in screen and the
// signed-in shell shows, which store keys the signed-in view (a new session
// builds a new one), which store stands in the views' scope, and the theme
// and language the whole window follows.
class MarrowinAppModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(AppController* controller READ controller WRITE setController NOTIFY changed FINAL)
  Q_PROPERTY(Screen screen READ screen NOTIFY changed FINAL)
  // The file of the splash or the sign-in screen while one shows; empty
  // while signed in. Loaded by file, so a signed-in start never loads them.
  Q_PROPERTY(QUrl screenSource READ screenSource NOTIFY changed FINAL)
  // The current session's store while the signed-in shell shows, else none.
  Q_PROPERTY(PruvelStore* sessionStore READ sessionStore NOTIFY changed FINAL)
  // The current store, else the retiring one during the sign-out linger.
  Q_PROPERTY(PruvelStore* scopeStore READ scopeStore NOTIFY changed FINAL)
  Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed FINAL)
  Q_PROPERTY(bool rtl READ rtl NOTIFY changed FINAL)
  Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
  // Light system bars over the dark palette, dark ones over the light one.
  Q_PROPERTY(bool lightOverlay READ dark NOTIFY changed FINAL)
  Q_PROPERTY(QString title READ title CONSTANT FINAL)
  Q_PROPERTY(int themeChangeMs READ themeChangeMs CONSTANT FINAL)
  // The one navigation hub, attached to the Navigator while this lives.
  Q_PROPERTY(ShellHub* hub READ hub CONSTANT FINAL)
  // The window frame's state, for WindowFrame.
  Q_PROPERTY(WindowChrome* chrome READ chrome CONSTANT FINAL)

 public:
  enum class Screen { Splash, SignIn, SignedIn };
  Q_ENUM(Screen)

  explicit MarrowinAppModel(QObject* parent = nullptr);
  ~MarrowinAppModel() override;

  ShellHub* hub() const { return hub_; }
  WindowChrome* chrome() const { return chrome_; }
  // None until the controller is set.
  TrayController* tray() const { return tray_; }

  AppController* controller() const { return controller_.data(); }
  // Set once: the theme follows that controller from then on, the chrome
  // attaches to the window host and the tray controller starts.
  void setController(AppController* controller);

  Screen screen() const;
  QUrl screenSource() const;
  PruvelStore* sessionStore() const;
  PruvelStore* scopeStore() const { return controller_ ? controller_->scopeStore() : nullptr; }
  QString localeCode() const;
  bool rtl() const;
  bool dark() const { return controller_ && controller_->dark(); }
  QString title() const { return QStringLiteral("Marrowin"); }
  int themeChangeMs() const { return 200; }

 Q_SIGNALS:
  void changed();

 private:
  QPointer<AppController> controller_;
  ShellHub* hub_ = nullptr;
  WindowChrome* chrome_ = nullptr;
  TrayController* tray_ = nullptr;
};
