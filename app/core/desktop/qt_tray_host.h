#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QVariant>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

#include "core/desktop/host_channel.h"

// Qt as the host of the channel "marrowin/tray": a QSystemTrayIcon with a
// connected and a not-connected icon, its tooltip and a QMenu built from the
// app's "update"; a chosen entry goes back to the app as "menu". "show"
// brings the window to the front, "quit" ends the app, "setHideOnClose"
// makes closing the window hide it to the tray. A platform without a system
// tray serves nothing, so the app sees a host without the channel (and
// closing the window then ends the app).
//
// `main` makes one (through DesktopHosts, desktop_hosts.h) under a
// QApplication, and lets it show the window at start (not with "--tray"):
//   hosts.tray.showWindowAtStart(QtTrayHost::startsHidden(app.arguments()));
class QtTrayHost : public QObject {
  Q_OBJECT

 public:
  QtTrayHost(HostChannel& channel, QWindow& window,
             bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable(),
             QObject* parent = nullptr);
  ~QtTrayHost() override;

  // The start argument "--tray": start hidden in the tray.
  static bool startsHidden(const QStringList& arguments);
  // Shows the window, unless the app starts hidden and a tray icon is there
  // to bring it back (without a tray a hidden window could never return).
  void showWindowAtStart(bool startHidden);

  bool trayAvailable() const { return available_; }
  bool hideOnClose() const { return hideOnClose_; }
  QSystemTrayIcon& icon() { return icon_; }
  // Only with a tray.
  QMenu& menu() { return *menu_; }

  // Fills a menu from the "items" of an "update": separators, disabled and
  // checked entries, labels as sent ("&&" shows as "&"). `chosen` gets the
  // id of the entry the user picks.
  static void fillMenu(QMenu& menu, const QVariantList& items,
                       const std::function<void(const QString&)>& chosen);
  // The tray icon of each state, drawn from the product logo.
  static QIcon stateIcon(bool connected);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<QVariant> onCall(QString method, QVariant argument);
  void update(const QVariantMap& state);
  void choose(const QString& id);
  void showWindow();

  HostChannel& channel_;
  QPointer<QWindow> window_;
  bool available_;
  bool hideOnClose_ = false;
  QSystemTrayIcon icon_;
  std::unique_ptr<QMenu> menu_;
  QVariantList items_;
  std::optional<bool> connected_;
};
