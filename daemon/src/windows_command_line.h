#pragma once
// Command lines as Windows programs split them (CommandLineToArgvW rules).

#include <string>
#include <string_view>

namespace marrowind {

// The argument unchanged when it needs no quotes; otherwise in double
// quotes, each inner quote escaped and the backslashes before a quote or
// before the closing quote doubled. Empty text and text with a blank, tab,
// line feed, vertical tab or double quote need quotes.
std::string quote_windows_argument(std::string_view argument);

}  // namespace marrowind
