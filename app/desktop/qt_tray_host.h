#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWindow>

#include <optional>

#include "core/desktop/host_channel.h"
#include "core/state/keyed_list_model.h"

class QQmlEngine;

// Qt as the host of the channel "marrowin/tray": the notification-area icon
// with a connected and a not-connected image, its tooltip and its menu as
// the app's last "update" gave them; a chosen entry goes back to the app as
// "menu". "show" brings the window to the front, "quit" ends the app,
// "setHideOnClose" makes closing the window hide it to the tray. A platform
// without a system tray serves nothing, so the app sees a host without the
// channel (and closing the window then ends the app).
//
// The icon and its menu are the platform's own (Qt Labs Platform's
// SystemTrayIcon, Menu and MenuItem in TrayIcon.qml, in the app's QML
// engine), bound to this object's properties; that module is only loaded
// when the platform has a tray, so a session without one pays nothing for
// it. The application stays a QGuiApplication. The platform's menu takes
// the system's reading direction ("rtl" is kept as sent: these menus have
// no direction of their own).
//
// `main` makes one (through DesktopHosts, desktop_hosts.h) and lets it show
// the window at start (not with "--tray"):
//   hosts.tray.showWindowAtStart(QtTrayHost::startsHidden(app.arguments()));
class QtTrayHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the tray host makes its icon, not the other way round")
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed FINAL)
  Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)
  Q_PROPERTY(bool rtl READ rtl NOTIFY changed FINAL)
  Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY changed FINAL)
  // The menu's entries as the last "update" sent them, keyed by the entry's
  // id ("line" and its ordinal for a separator): label, enabled, checkable,
  // checked, separator. Labels keep "&&", which the platform's menu shows
  // as "&".
  Q_PROPERTY(KeyedListModel* items READ items CONSTANT FINAL)

 public:
  // `engine` holds the icon and menu; without one (tests, tools) the host
  // serves the channel and keeps the state without drawing it.
  QtTrayHost(HostChannel& channel, QWindow& window, QQmlEngine* engine,
             bool trayAvailable = systemTrayAvailable(), QObject* parent = nullptr);
  ~QtTrayHost() override;

  // Whether the platform offers a notification area (asked of the platform
  // itself, without loading any tray module).
  static bool systemTrayAvailable();
  // The start argument "--tray": start hidden in the tray.
  static bool startsHidden(const QStringList& arguments);
  // Shows the window, unless the app starts hidden and a tray icon is there
  // to bring it back (without a tray a hidden window could never return).
  void showWindowAtStart(bool startHidden);

  bool trayAvailable() const { return available_; }
  bool hideOnClose() const { return hideOnClose_; }
  QString tooltip() const { return tooltip_; }
  bool connected() const { return connected_; }
  bool rtl() const { return rtl_; }
  QUrl iconSource() const;
  KeyedListModel* items() const { return items_; }
  // The loaded icon object (TrayIcon.qml), or none.
  QObject* presenter() const { return presenter_; }

  // The user picked the entry `id`: sent to the app as "menu", after the
  // menu's own signal has returned (the answer may rebuild the menu).
  Q_INVOKABLE void choose(const QString& id);
  // The icon itself was clicked.
  Q_INVOKABLE void activate() { showWindow(); }

  // The tray image of each state, drawn from the product logo.
  static QImage stateImage(bool connected, int size = 64);
  // The name of the image provider that serves stateImage to the icon.
  static constexpr const char* kImageProvider = "marrowin-tray";

 Q_SIGNALS:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<QVariant> onCall(QString method, QVariant argument);
  void update(const QVariantMap& state);
  void showWindow();
  void loadPresenter(QQmlEngine& engine);

  HostChannel& channel_;
  QPointer<QWindow> window_;
  bool available_;
  bool hideOnClose_ = false;
  bool quitting_ = false;
  QString tooltip_ = QStringLiteral("Marrowin");
  bool connected_ = false;
  bool rtl_ = false;
  KeyedListModel* items_;
  QPointer<QObject> presenter_;
};
