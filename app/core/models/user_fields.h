#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include "core/models/json_helpers.h"

// Shared by the user records: an avatar index is the low three bits of
// whatever number the server sends (two's complement, so -1 is 7).
inline int avatarFromNumber(qint64 n) {
  return static_cast<int>(n & 7);
}
inline int avatarFromJson(const nlohmann::json& value) {
  return avatarFromNumber(asInt(value));
}
