/*
 * Passes each navigation call to the one attached shell, held by a weak pointer that clears itself
 * when the shell is destroyed. Every call looks the shell up afresh and runs through a guard that
 * logs exceptions. A caller therefore gets the same empty result whether no shell is attached or
 * the call threw.
 */
#include "core/navigation/shell_hub.h"

#include <QDebug>

#include <exception>

namespace {

// A shell that throws must not take the caller (or the event loop) down.
template <typename F>
auto guarded(const char* what, F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const std::exception& e) {
    qWarning("shell hub: %s failed: %s", what, e.what());
  } catch (...) {
    qWarning("shell hub: %s failed", what);
  }
  // Also compiles for void calls; for the others it gives a default-constructed value, here an
  // empty RouteFuture.
  return decltype(call())();
}

}  // namespace

void ShellHub::attach(QObject* shell) {
  // The hub implements ShellNavigator too, so attaching it to itself would make each call recurse
  // without end.
  if (shell == this || qobject_cast<ShellNavigator*>(shell) == nullptr) {
    qWarning("shell hub: attach needs a shell state implementing ShellNavigator; kept as it was");
    return;
  }
  shell_ = shell;
}

void ShellHub::detach(QObject* shell) {
  // A late detach from a replaced shell matches nothing here, so the newer one stays attached.
  if (shell != nullptr && shell_ == shell) shell_ = nullptr;
}

ShellNavigator* ShellHub::navigator() const {
  return shell_ ? qobject_cast<ShellNavigator*>(shell_.data()) : nullptr;
}

void ShellHub::go(Dest dest) {
  if (auto* nav = navigator()) guarded("go", [&] { nav->go(dest); });
}

void ShellHub::openRoom(const QString& roomId) {
  if (auto* nav = navigator()) guarded("openRoom", [&] { nav->openRoom(roomId); });
}

void ShellHub::openDevice(const QString& deviceId) {
  if (auto* nav = navigator()) guarded("openDevice", [&] { nav->openDevice(deviceId); });
}

void ShellHub::share(const QString& deviceId, const std::optional<QString>& friendId) {
  if (auto* nav = navigator()) guarded("share", [&] { nav->share(deviceId, friendId); });
}

RouteFuture ShellHub::openNotifications() {
  if (auto* nav = navigator())
    return guarded("openNotifications", [&] { return nav->openNotifications(); });
  return {};
}

RouteFuture ShellHub::openPerApp() {
  if (auto* nav = navigator()) return guarded("openPerApp", [&] { return nav->openPerApp(); });
  return {};
}
