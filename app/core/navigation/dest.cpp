/*
 * Validates a destination index and maps destinations to phone tabs and back, where going from a
 * tab to its destination and back gives the same tab.
 */
#include "core/navigation/dest.h"

std::optional<Dest> destAt(int index) {
  // Index 6 gives Settings; 7 and -1 give none, so the cast only sees declared enumerators.
  if (index < 0 || index >= kDestCount) return std::nullopt;
  return static_cast<Dest>(index);
}

std::optional<MobileTab> mobileTabFor(Dest dest) {
  switch (dest) {
    case Dest::Devices:
      return MobileTab::Devices;
    case Dest::Friends:
      return MobileTab::Friends;
    case Dest::Gaming:
      return MobileTab::Gaming;
    case Dest::Settings:
      return MobileTab::Settings;
    case Dest::Shares:
    case Dest::ExitNodes:
    case Dest::Dns:
      break;
  }
  return std::nullopt;
}

Dest destFor(MobileTab tab) {
  switch (tab) {
    case MobileTab::Friends:
      return Dest::Friends;
    case MobileTab::Gaming:
      return Dest::Gaming;
    case MobileTab::Settings:
      return Dest::Settings;
    case MobileTab::Devices:
      break;
  }
  return Dest::Devices;
}
