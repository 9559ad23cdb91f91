#pragma once
// The few Unicode rules the daemon applies to names and URLs from users.

#include <string>
#include <string_view>

namespace marrowind {

// Removes White_Space characters from both ends of UTF-8 text.
std::string_view trim_unicode_space(std::string_view text);

// The code points of UTF-8 text; an invalid byte reads as U+FFFD.
std::u32string decode_utf8(std::string_view text);

}  // namespace marrowind
