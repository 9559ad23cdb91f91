#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/navigation/navigator.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "core/navigation/shell_hub.h"
#include "core/navigation/shell_navigator.h"

// A shell state that writes down every call it gets.
class FakeShell : public QObject, public ShellNavigator {
  Q_OBJECT
  Q_INTERFACES(ShellNavigator)

 public:
  QStringList calls;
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

// A FakeShell that view-models reach through the Navigator while it lives.
class HubShell : public FakeShell {
 public:
  HubShell() {
    hub_.attach(this);
    Navigator::instance()->attachHub(&hub_);
  }
  ~HubShell() override { Navigator::instance()->detachHub(&hub_); }

 private:
  ShellHub hub_;
};

// A route stack (Home first, as the route host's) that the Navigator opens
// routes on while it lives.
class NavigatorStack : public RouteStack {
 public:
  NavigatorStack() : RouteStack(makeRoute(RouteType::Home)) {
    Navigator::instance()->attachStack(this);
  }
  ~NavigatorStack() override { Navigator::instance()->detachStack(this); }
};
