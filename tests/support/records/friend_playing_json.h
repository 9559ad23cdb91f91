#pragma once

#include <string>

#include "records/record_json.h"

// The room a friend is playing in.
class FriendPlayingJson : public RecordJson<FriendPlayingJson> {
 public:
  FriendPlayingJson& gameId(ojson v);
  FriendPlayingJson& gameName(ojson v);
  FriendPlayingJson& roomId(ojson v);
  FriendPlayingJson& roomName(ojson v);
  FriendPlayingJson& members(ojson v);
  FriendPlayingJson& joinable(ojson v = true);
  FriendPlayingJson& inMyRoom(ojson v = true);

  // What a server keeping rooms played in this form reads back: "", 0 or
  // false when the key is missing or not of its type.
  std::string roomName() const;
  long long memberCount() const;
  bool isInMyRoom() const;
};
