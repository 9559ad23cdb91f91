#pragma once

#include <nlohmann/json.hpp>

namespace mwtest {

// A JSON value written inline in a test; malformed text throws.
inline nlohmann::json J(const char* text) {
  return nlohmann::json::parse(text);
}

}  // namespace mwtest
