/*
 * Rewrites the route stack when one shell gives way to the other and works out the place the new
 * shell opens at. Both crossings recognise routes by type name, add or remove the shell-specific
 * pages, then swap the notifications route in its slot. Other routes are never touched, so they
 * keep their ids and order.
 */
#include "core/navigation/shell_crossing.h"

#include <QList>

#include "core/navigation/route_type.h"

namespace {

struct PhonePage {
  RouteType type;
  Dest dest;
};

// The phone's pages and the desktop destination that shows the same.
constexpr PhonePage kPhonePages[] = {
    {RouteType::SharesScreen, Dest::Shares},
    {RouteType::MobileExitScreen, Dest::ExitNodes},
    {RouteType::MobileExitAppsScreen, Dest::ExitNodes},
    {RouteType::DnsScreen, Dest::Dns},
    {RouteType::MobileDeviceScreen, Dest::Devices},
    {RouteType::MobileRoomScreen, Dest::Gaming},
};

// Empty for a name that matches no type; an empty value equals no type, so such a route is left
// alone.
std::optional<RouteType> typeOf(const Route& route) {
  return routeTypeNamed(route.name);
}

// Puts a route of `type` where the route of `id` stands, and closes that one.
void replace(RouteStack& stack, quint64 id, RouteType type) {
  const QList<Route>& routes = stack.routes();
  // Starts at 1, so the first route is never replaced. Inserting at i pushes the old route to i +
  // 1, and removal by id still finds it there. The loop must end here because the list it walks
  // has changed.
  for (qsizetype i = 1; i < routes.size(); ++i) {
    if (routes[i].id != id) continue;
    stack.insert(i, makeRoute(type));
    stack.remove(id);
    return;
  }
}

// Returns copies, so callers can change the stack while looping over the result.
QList<Route> routesOf(const RouteStack& stack, RouteType type) {
  QList<Route> found;
  for (const Route& route : stack.routes())
    if (typeOf(route) == type) found.append(route);
  return found;
}

}  // namespace

ShellPlace crossToDesktop(RouteStack& stack, MobileTab tab) {
  ShellPlace place;
  place.dest = destFor(tab);
  QList<quint64> pages;
  // Runs from the bottom up, so the last match wins: with a device page below a DNS page, the
  // result is Dns, and the reset drops the device's selection.
  for (const Route& route : stack.routes()) {
    const std::optional<RouteType> type = typeOf(route);
    for (const PhonePage& page : kPhonePages) {
      if (type != page.type) continue;
      pages.append(route.id);
      place.dest = page.dest;
      place.selectedId.reset();
      if (page.type == RouteType::MobileDeviceScreen)
        place.selectedId = route.arguments.value(QStringLiteral("deviceId")).toString();
    }
  }
  // Removal waits until the walk is over, since it changes the list being walked.
  for (quint64 id : pages) stack.remove(id);
  for (const Route& page : routesOf(stack, RouteType::MobileNotificationsPage))
    replace(stack, page.id, RouteType::NotificationsPanel);
  return place;
}

ShellPlace crossToPhone(RouteStack& stack, const ShellPlace& desktop) {
  ShellPlace place;
  // A destination without a tab leaves the default, Devices, and its page is inserted above that
  // tab.
  if (mobileTabFor(desktop.dest)) place.dest = desktop.dest;
  switch (desktop.dest) {
    case Dest::Shares:
      // Index 1 is right above the first route, so dialogs already open stay on top of the page.
      stack.insert(1, makeRoute(RouteType::SharesScreen));
      break;
    case Dest::ExitNodes:
      stack.insert(1, makeRoute(RouteType::MobileExitScreen));
      break;
    case Dest::Dns:
      stack.insert(1, makeRoute(RouteType::DnsScreen));
      break;
    case Dest::Devices:
      if (desktop.shareDeviceId)
        stack.insert(
            1,
            makeRoute(RouteType::MobileShareSheet,
                      {{QStringLiteral("deviceId"), *desktop.shareDeviceId},
                       {QStringLiteral("friendId"),
                        desktop.shareFriendId ? QVariant(*desktop.shareFriendId) : QVariant()}}));
      break;
    default:
      break;
  }
  for (const Route& panel : routesOf(stack, RouteType::NotificationsPanel))
    replace(stack, panel.id, RouteType::MobileNotificationsPage);
  return place;
}
