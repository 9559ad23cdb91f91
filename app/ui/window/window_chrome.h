#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "core/desktop/host_channel.h"

// The app's model of its window, over the channel "marrowin/window": whether
// the host lets the app draw the title bar (`attached`), and the window's
// maximised and active state as the host reports it. The caption actions ask
// the host to act on the real window.
//
// The root view creates one chrome over HostChannel::named("marrowin/window"),
// calls `startAttach()` once (without waiting) and hands the chrome to
// `WindowFrame { chrome: ... }`, which draws the title bar above the app's
// content while `attached`. Without a host nothing is drawn. The whole
// recipe, main included: desktop/desktop_hosts.h.
class WindowChrome : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the root view creates the window chrome")
  Q_PROPERTY(bool attached READ attached NOTIFY changed FINAL)
  Q_PROPERTY(bool maximized READ maximized NOTIFY changed FINAL)
  Q_PROPERTY(bool active READ active NOTIFY changed FINAL)

 public:
  static inline const QString kChannel = kWindowChannel;

  explicit WindowChrome(HostChannel& channel, QObject* parent = nullptr);

  bool attached() const { return attached_; }
  bool maximized() const { return maximized_; }
  bool active() const { return active_; }

  // Sets the handler for the host's calls, then asks the host to attach.
  // A missing host or a platform error leaves `attached` false; any other
  // failure reaches the caller, with no notification.
  QCoro::Task<> attach();
  // `attach` without waiting, as the root does once: a failure that attach
  // lets through is logged here (it must not reach the event loop) and
  // leaves `attached` false.
  void startAttach();

  // Applies a state map from the host: maximised only when "maximized" is
  // exactly true, active unless "active" is exactly false. A value that is
  // not a map changes nothing.
  void apply(const QVariant& value);

  // One call to the host; a missing host or a platform error is ignored.
  QCoro::Task<> call(QString method, QVariant argument = {});

  // The caption actions, for the title bar. Each runs `call` without
  // waiting and logs a failure that it lets through.
  Q_INVOKABLE void minimize();
  Q_INVOKABLE void toggleMaximize();
  Q_INVOKABLE void close();
  Q_INVOKABLE void systemMenu();
  Q_INVOKABLE void startDrag();
  // "top", "topLeft" or "topRight".
  Q_INVOKABLE void startResize(const QString& edge);

 Q_SIGNALS:
  void changed();

 private:
  QCoro::Task<QVariant> onHostCall(QString method, QVariant argument);
  void send(const QString& method, QVariant argument = {});

  HostChannel& channel_;
  bool attached_ = false;
  bool maximized_ = false;
  bool active_ = true;
};
