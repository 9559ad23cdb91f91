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
class QtWindowHost : public QObject {
  Q_OBJECT

 public:
  // `localeCode` names the language of the system menu ("en", "ar").
  QtWindowHost(HostChannel& channel, QWindow& window, std::function<QString()> localeCode = {},
               QObject* parent = nullptr);
  ~QtWindowHost() override;

  bool attached() const { return attached_; }
  // The state map the host answers and reports.
  QVariantMap state() const;
  // "top", "topLeft", "topRight" (and the host's own "left", "right",
  // "bottom", "bottomLeft", "bottomRight"); none for anything else.
  static std::optional<Qt::Edges> edgesFromName(const QString& name);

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

  HostChannel& channel_;
  QPointer<QWindow> window_;
  std::function<QString()> localeCode_;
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
