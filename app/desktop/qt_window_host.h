#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWindow>

#include <functional>
#include <optional>

#include "core/desktop/host_channel.h"

class QQmlEngine;

// Qt as the host of the channel "marrowin/window": on "attach" the window
// loses its native frame (the app draws its own title bar) and the host
// answers its state; the caption calls act on the window; every change of
// maximised or active state is reported to the app with "state".
//
// `main` makes one (through DesktopHosts, desktop_hosts.h) over the app's
// window before the root view is loaded into it.
//
// Moves and resizes go to the window system (startSystemMove/Resize); where
// it cannot do them the host follows the mouse itself until the button is
// released. A frameless window keeps resize borders on its other edges
// through the host, as the title bar only has the top ones.
//
// "systemMenu" opens the platform's own menu (WindowMenu.qml, Qt Labs
// Platform, in the app's QML engine) at the pointer: a native popup where
// the platform has one, outside the window's bounds like the system's own
// window menu. Where the platform has no menus of its own the call fails
// with a platform error, which the app ignores.
class QtWindowHost : public QObject {
  Q_OBJECT

 public:
  // `localeCode` names the language of the system menu ("en", "ar").
  // `engine` holds the system menu; without one there is none.
  QtWindowHost(HostChannel& channel, QWindow& window, std::function<QString()> localeCode = {},
               QQmlEngine* engine = nullptr, QObject* parent = nullptr);
  ~QtWindowHost() override;

  bool attached() const { return attached_; }
  // The state map the host answers and reports.
  QVariantMap state() const;
  // "top", "topLeft", "topRight" (and the host's own "left", "right",
  // "bottom", "bottomLeft", "bottomRight"); none for anything else.
  static std::optional<Qt::Edges> edgesFromName(const QString& name);

  // Whether the platform draws menus of its own (asked of the platform,
  // without loading the menu module).
  static bool platformMenusAvailable();
  // The system menu once it has been opened, or none.
  QObject* systemMenu() const { return systemMenu_; }

  // Width of the host's own resize borders on the sides and the bottom.
  static constexpr int kBorder = 5;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<QVariant> onCall(QString method, QVariant argument);
  void report();
  void beginFollow(std::optional<Qt::Edges> edges);
  void follow(const QPoint& globalPos);
  Qt::Edges borderAt(const QPointF& pos) const;
  void showSystemMenu();
  Q_SLOT void actOnSystemMenu(const QString& action);

  HostChannel& channel_;
  QPointer<QWindow> window_;
  std::function<QString()> localeCode_;
  QPointer<QQmlEngine> engine_;
  QPointer<QObject> systemMenu_;
  bool attached_ = false;
  QVariantMap lastReported_;
  // A move (no edges) or resize that the host does itself.
  struct Follow {
    std::optional<Qt::Edges> edges;
    QPoint startCursor;
    QRect startGeometry;
  };
  std::optional<Follow> following_;
  bool borderCursor_ = false;
};
