#pragma once

#include "records/record_json.h"

// The LAN device of a subnet share.
class ShareLanJson : public RecordJson<ShareLanJson> {
 public:
  ShareLanJson& ip(ojson v);
  ShareLanJson& name(ojson v);
  ShareLanJson& virtualIp(ojson v);
};
