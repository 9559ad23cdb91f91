#pragma once

#include "records/record_json.h"

// One accepted friend (GET /friends).
class FriendJson : public RecordJson<FriendJson> {
 public:
  FriendJson& user(ojson v);
  FriendJson& online(ojson v = true);
  FriendJson& lastSeenAt(ojson v);
  FriendJson& deviceCount(ojson v);
  FriendJson& playing(ojson v);
  FriendJson& since(ojson v);

  // What a server keeping friends in this form reads back: false when the
  // flag is missing or not a boolean, null for a missing object.
  const ojson& user() const;
  bool isOnline() const;
  const ojson& playing() const;
};
