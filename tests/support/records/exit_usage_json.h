#pragma once

#include "records/record_json.h"

// One friend's use of one of the user's exit nodes (a device detail's
// exit_usage, and the exit nodes' using_mine).
class ExitUsageJson : public RecordJson<ExitUsageJson> {
 public:
  ExitUsageJson& shareId(ojson v);
  ExitUsageJson& user(ojson v);
  ExitUsageJson& device(ojson v);
  ExitUsageJson& usedBytes(ojson v);
  ExitUsageJson& usedTodayBytes(ojson v);
  ExitUsageJson& dataCapBytes(ojson v);
  ExitUsageJson& expiresAt(ojson v);
  ExitUsageJson& activeNow(ojson v = true);
};
