#pragma once

#include <stdexcept>

// What a file-system or process seam throws when it cannot answer; the
// scanner that asked contributes no games.
class GameScanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
