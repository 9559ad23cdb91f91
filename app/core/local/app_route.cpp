/*
 * Hashes routes in line with their equality, so that equal routes hash alike.
 */
#include "core/local/app_route.h"

size_t qHash(const AppRoute& route, size_t seed) {
  switch (route.kind()) {
    case AppRoute::Kind::direct:
      return 1;
    case AppRoute::Kind::block:
      return 2;
    case AppRoute::Kind::via:
      break;
  }
  return qHash(route.deviceId(), seed);
}
