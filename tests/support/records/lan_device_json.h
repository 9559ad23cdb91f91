#pragma once

#include <string>

#include "records/record_json.h"

// A device seen on the LAN of a mesh device (a device detail's lan_devices).
class LanDeviceJson : public RecordJson<LanDeviceJson> {
 public:
  LanDeviceJson& ip(ojson v);
  LanDeviceJson& name(ojson v);
  LanDeviceJson& kind(ojson v);
  LanDeviceJson& mac(ojson v);
  LanDeviceJson& smartHome(ojson v = true);
  LanDeviceJson& lastSeenAt(ojson v);

  std::string ip() const;
  std::string name() const;
};
