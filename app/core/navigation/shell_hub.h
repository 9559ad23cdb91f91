#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "core/navigation/shell_navigator.h"

// Forwards the navigation operations to the attached shell, and does
// nothing (no future) while none is attached: during the splash, on the
// sign-in screen, between a sign-out and the next sign-in. Not a change
// notifier: attaching or detaching rebuilds nothing. See shell_navigator.h
// for how shells attach; screens reach it through the Navigator.
class ShellHub : public QObject, public ShellNavigator {
  Q_OBJECT
  Q_INTERFACES(ShellNavigator)

 public:
  explicit ShellHub(QObject* parent = nullptr) : QObject(parent) {}

  // Makes `shell` (a QObject implementing ShellNavigator) the attached
  // navigator, replacing any other. Anything else is refused with a warning
  // and leaves the hub as it was.
  Q_INVOKABLE void attach(QObject* shell);
  // Clears the attachment only when `shell` is the attached navigator.
  Q_INVOKABLE void detach(QObject* shell);
  // The attached shell; none when it is gone without detaching.
  QObject* attachedShell() const { return shell_.data(); }

  void go(Dest dest) override;
  void openRoom(const QString& roomId) override;
  void openDevice(const QString& deviceId) override;
  void share(const QString& deviceId, const std::optional<QString>& friendId) override;
  RouteFuture openNotifications() override;
  RouteFuture openPerApp() override;

 private:
  ShellNavigator* navigator() const;

  QPointer<QObject> shell_;
};
