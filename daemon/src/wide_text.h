#pragma once
// UTF-8 <-> UTF-16 for the Win32 calls, kept portable so it is tested here.

#include <string>
#include <string_view>

namespace marrowind {

// UTF-16 code units followed by one 0 unit; invalid UTF-8 becomes U+FFFD.
std::u16string to_wide(std::string_view text);
// Text up to the 0 unit; a null pointer gives ""; an unpaired surrogate
// becomes U+FFFD.
std::string from_wide(const char16_t* text);

}  // namespace marrowind
