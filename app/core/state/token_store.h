#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// The bearer token of the signed-in account and the server that issued it
// (its base URL text, as `SessionRepository::serverLabel` gives it). A
// token is sent to that server only.
struct SavedToken {
  QString token;
  // None for an entry saved before tokens were bound to their server.
  std::optional<QString> server;

  friend bool operator==(const SavedToken&, const SavedToken&) = default;
};

// Where the saved token is kept.
class TokenStore {
 public:
  virtual ~TokenStore() = default;

  // None when there is no entry or it cannot be read.
  virtual QCoro::Task<std::optional<SavedToken>> read() = 0;
  // An entry replaces the saved one; none deletes it. Never throws.
  virtual QCoro::Task<> write(std::optional<SavedToken> entry) = 0;
};
