#pragma once

#include <chrono>

// How long one exchange with the control server may take: `response` until
// the answer begins, then `body` for the rest of it. Tests shrink both.
struct HttpTimeouts {
  std::chrono::milliseconds response{20'000};
  std::chrono::milliseconds body{20'000};
};
