#pragma once

#include "records/record_json.h"

// One share between an owner and a recipient; its device is a DeviceRefJson.
class ShareJson : public RecordJson<ShareJson> {
 public:
  ShareJson& id(ojson v);
  ShareJson& bundleId(ojson v);
  ShareJson& kind(ojson v);
  ShareJson& owner(ojson v);
  ShareJson& recipient(ojson v);
  ShareJson& device(ojson v);
  ShareJson& ports(ojson v);
  ShareJson& lan(ojson v);
  ShareJson& exit(ojson v);
  ShareJson& status(ojson v);
  ShareJson& expiresAt(ojson v);
  ShareJson& createdAt(ojson v);
};
