#pragma once

#include <QtGlobal>

#include <optional>

#include "core/local/app_info.h"
#include "core/local/app_route.h"

// The route of one app.
struct AppRule {
  AppInfo app;
  AppRoute route = AppRoute::direct();
  bool killSwitch = false;  // block the app's traffic if its exit drops
  qint64 usedToday = 0;     // bytes
  // The app's current download rate in bits per second; none when unknown.
  std::optional<qint64> rateBps;

  AppRule copyWith(std::optional<bool> newKillSwitch,
                   std::optional<AppRoute> newRoute = std::nullopt) const {
    AppRule copy = *this;
    if (newKillSwitch) copy.killSwitch = *newKillSwitch;
    if (newRoute) copy.route = *newRoute;
    return copy;
  }

  friend bool operator==(const AppRule&, const AppRule&) = default;
};
