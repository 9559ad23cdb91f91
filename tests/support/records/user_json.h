#pragma once

#include <string>

#include "records/record_json.h"

// A user as other records name one (owner, recipient, friend, sender).
class UserJson : public RecordJson<UserJson> {
 public:
  UserJson& id(ojson v);
  UserJson& username(ojson v);
  UserJson& displayName(ojson v);
  UserJson& avatar(ojson v);

  std::string id() const;
};
