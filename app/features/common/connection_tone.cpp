/*
 * Picks a tone by the order of its rules: an offline exit first, then relay and direct for every
 * place, then the place's own choice for the remaining types.
 */
#include "connection_tone.h"

namespace mw::common {

MwTone connectionTone(ConnectionToneCase where, ConnectionType type, bool online) {
  using Case = ConnectionToneCase;
  // Must stay above the relay test: an offline exit last reached by relay is red, not amber.
  if (where == Case::ExitStatus && !online) return MwTone::Red;
  if (type == ConnectionType::relay) return MwTone::Amber;
  if (type == ConnectionType::direct) return MwTone::Green;
  const bool offline = type == ConnectionType::offline;
  switch (where) {
    case Case::Chip:
      return type == ConnectionType::self ? MwTone::Cyan : offline ? MwTone::Red : MwTone::Neutral;
    case Case::DevicesTable:
      return offline ? MwTone::Red : MwTone::Muted;
    case Case::HomeDot:
      // An unknown type with `online` false gives red, with `online` true neutral.
      return offline || !online ? MwTone::Red : MwTone::Neutral;
    case Case::HomeLatency:
      return online ? MwTone::Muted : MwTone::Red;
    case Case::ExitStatus:
      return offline ? MwTone::Red : MwTone::Green;
    case Case::ExitLatency:
      return MwTone::Green;
  }
  return MwTone::Neutral;
}

}  // namespace mw::common
