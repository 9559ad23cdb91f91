#pragma once

#include "records/record_json.h"

// A device a share, an exit node or a room names; mesh_ip and fqdn the app
// does not keep.
class DeviceRefJson : public RecordJson<DeviceRefJson> {
 public:
  DeviceRefJson& id(ojson v);
  DeviceRefJson& name(ojson v);
  DeviceRefJson& meshIp(ojson v);
  DeviceRefJson& fqdn(ojson v);
};
