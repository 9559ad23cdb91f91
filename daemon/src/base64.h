#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowind {

// Standard alphabet with padding.
std::string base64_encode(const std::uint8_t* data, std::size_t size);

// Only canonical text decodes: a multiple of four characters, padding only at
// the end, and no stray bits in the last character.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace marrowind
