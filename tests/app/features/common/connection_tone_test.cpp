/*
 * Holds connectionTone to a table of expected tones, each row giving a place that shows a
 * connection, a connection type and an online flag. One loop asks the function for each row and
 * compares the answer, so no state passes between rows. The table pins that the same connection
 * reads differently by place: an unknown one that is online is Neutral on the chip, Muted in the
 * devices table and Green in the exit status.
 */
#include <gtest/gtest.h>

#include "features/common/connection_tone.h"

namespace {

using mw::common::connectionTone;
using mw::common::ConnectionToneCase;

TEST(ConnectionTone, EachScreenTonesEveryConnectionItsOwnWay) {
  using C = ConnectionToneCase;
  using T = ConnectionType;
  struct Case {
    const char* name;
    C where;
    T type;
    bool online;
    MwTone tone;
  };
  // Some rows make the type and the flag disagree, to pin which one decides. In the exit status
  // the flag can override the type: relay is Amber when online and Red when not. The home dot
  // keeps relay Amber with the flag off, and reads the flag only for an unknown type.
  const Case cases[] = {
      {"connection chip, this device", C::Chip, T::self, true, MwTone::Cyan},
      {"connection chip, direct", C::Chip, T::direct, true, MwTone::Green},
      {"connection chip, relay", C::Chip, T::relay, true, MwTone::Amber},
      {"connection chip, offline", C::Chip, T::offline, false, MwTone::Red},
      {"connection chip, unknown", C::Chip, T::unknown, true, MwTone::Neutral},
      {"desktop devices table, this device", C::DevicesTable, T::self, true, MwTone::Muted},
      {"desktop devices table, unknown", C::DevicesTable, T::unknown, true, MwTone::Muted},
      {"desktop devices table, direct", C::DevicesTable, T::direct, true, MwTone::Green},
      {"desktop devices table, relay", C::DevicesTable, T::relay, true, MwTone::Amber},
      {"desktop devices table, offline", C::DevicesTable, T::offline, false, MwTone::Red},
      {"phone home dot, direct", C::HomeDot, T::direct, true, MwTone::Green},
      {"phone home dot, relay of a device not online", C::HomeDot, T::relay, false, MwTone::Amber},
      {"phone home dot, offline", C::HomeDot, T::offline, true, MwTone::Red},
      {"phone home dot, unknown and online", C::HomeDot, T::unknown, true, MwTone::Neutral},
      {"phone home dot, unknown and not online", C::HomeDot, T::unknown, false, MwTone::Red},
      {"phone home latency, direct", C::HomeLatency, T::direct, false, MwTone::Green},
      {"phone home latency, relay", C::HomeLatency, T::relay, true, MwTone::Amber},
      {"phone home latency, offline of a device online", C::HomeLatency, T::offline, true,
       MwTone::Muted},
      {"phone home latency, unknown and not online", C::HomeLatency, T::unknown, false,
       MwTone::Red},
      {"exit status, direct", C::ExitStatus, T::direct, true, MwTone::Green},
      {"exit status, unknown", C::ExitStatus, T::unknown, true, MwTone::Green},
      {"exit status, relay", C::ExitStatus, T::relay, true, MwTone::Amber},
      {"exit status, relay of an exit not online", C::ExitStatus, T::relay, false, MwTone::Red},
      {"exit status, offline of an exit online", C::ExitStatus, T::offline, true, MwTone::Red},
      {"exit latency, relay", C::ExitLatency, T::relay, false, MwTone::Amber},
      {"exit latency, offline", C::ExitLatency, T::offline, false, MwTone::Green},
      {"exit latency, direct", C::ExitLatency, T::direct, true, MwTone::Green},
  };
  for (const Case& c : cases) {
    // A mismatch prints the row's name and the loop goes on, so one run reports every wrong row.
    EXPECT_EQ(connectionTone(c.where, c.type, c.online), c.tone) << c.name;
  }
}

}  // namespace
