#pragma once

#include "records/record_json.h"

// The exit part of an exit-node share; internet_only the app does not keep.
class ShareExitJson : public RecordJson<ShareExitJson> {
 public:
  ShareExitJson& dataCapBytes(ojson v);
  ShareExitJson& usedBytes(ojson v);
  ShareExitJson& internetOnly(ojson v = true);
};
