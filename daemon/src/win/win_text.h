#pragma once
// UTF-8 text of the core <-> UTF-16 of the Win32 calls.

#include <string>
#include <string_view>

namespace marrowind::win {

std::wstring wide(std::string_view text);
// Up to the first 0 unit; a null pointer gives "".
std::string narrow(const wchar_t* text);
std::string narrow(std::wstring_view text);

}  // namespace marrowind::win
