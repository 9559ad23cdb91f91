#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Where the bearer token of the signed-in account is kept.
class TokenStore {
 public:
  virtual ~TokenStore() = default;

  // None when there is no token or it cannot be read.
  virtual QCoro::Task<std::optional<QString>> read() = 0;
  // A token writes it; none deletes it. Never throws.
  virtual QCoro::Task<> write(std::optional<QString> token) = 0;
};
