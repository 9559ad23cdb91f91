#include "win_text.h"

#include "wide_text.h"

namespace marrowind::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

std::wstring wide(std::string_view text) {
  const std::u16string units = to_wide(text);
  // to_wide ends with its own 0 unit; the wstring keeps one of its own.
  return std::wstring(units.begin(), units.end() - 1);
}

std::string narrow(const wchar_t* text) {
  return from_wide(reinterpret_cast<const char16_t*>(text));
}

std::string narrow(std::wstring_view text) {
  const std::wstring copy(text);
  return narrow(copy.c_str());
}

}  // namespace marrowind::win
