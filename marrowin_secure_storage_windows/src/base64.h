#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard alphabet, "=" padding. Decoding is strict: wrong length, a
// character outside the alphabet or misplaced padding gives none.
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);
