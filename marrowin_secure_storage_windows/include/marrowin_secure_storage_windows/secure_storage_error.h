#pragma once

#include <stdexcept>

// Every failure of the secure store other than a damaged store file, which
// reads as an empty store.
class SecureStorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
