#pragma once

#include "core/models/connection.h"
#include "ui/mw_tone.h"

namespace mw::common {

// Where a connection is shown: the screens colour some connections in ways
// of their own. Direct is green and relay amber everywhere (but for an exit
// that is offline).
enum class ConnectionToneCase {
  // The connection chip: this device cyan, offline red, unknown neutral.
  Chip,
  // The desktop devices table's connection column: offline red, this device
  // and unknown muted.
  DevicesTable,
  // The dot of a phone home page row: offline red, else neutral while the
  // device is online and red when it is not.
  HomeDot,
  // The latency of a phone home page row: muted while the device is online,
  // red when it is not.
  HomeLatency,
  // The status dot of an exit node: red whenever the exit is offline or its
  // connection is; green otherwise.
  ExitStatus,
  // The latency of an exit node: green but for relay.
  ExitLatency,
};

// The tone of a connection of `type`, shown in `where`, of a device or exit
// that is `online`.
MwTone connectionTone(ConnectionToneCase where, ConnectionType type, bool online = true);

}  // namespace mw::common
