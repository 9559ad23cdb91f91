/*
 * Stands in for the shell in tests: navigation requests become lines of text, kept in call order
 * for the test to compare, and nothing is opened.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "features/common/shell_hub.h"
#include "features/common/shell_nav.h"
#include "features/common/shell_navigator.h"

// A shell state that writes down every call it gets.
class FakeShell : public QObject, public ShellNavigator {
  Q_OBJECT
  Q_INTERFACES(ShellNavigator)

 public:
  QStringList calls;
  // Starts as a marker text, so a test can tell that share never ran from a share that passed no
  // friend.
  std::optional<QString> lastFriendId = QStringLiteral("unset");
  RouteFuture future;

  void go(Dest dest) override { calls << QStringLiteral("go %1").arg(static_cast<int>(dest)); }
  void openRoom(const QString& id) override { calls << "openRoom " + id; }
  void openDevice(const QString& id) override { calls << "openDevice " + id; }
  void share(const QString& id, const std::optional<QString>& friendId) override {
    calls << "share " + id;
    lastFriendId = friendId;
  }
  RouteFuture openNotifications() override {
    calls << QStringLiteral("openNotifications");
    return future;
  }
  RouteFuture openPerApp() override {
    calls << QStringLiteral("openPerApp");
    return future;
  }
};

// A FakeShell that screens reach through ShellNav's hub while it lives.
class HubShell : public FakeShell {
 public:
  HubShell() {
    hub_.attach(this);
    ShellNav::instance()->setHub(&hub_);
  }
  // Withdraws the hub while hub_ still exists, since members are destroyed only after this body.
  ~HubShell() override { ShellNav::instance()->setHub(nullptr); }

 private:
  ShellHub hub_;
};
