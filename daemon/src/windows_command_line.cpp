/*
 * Quotes one argument in a single pass, holding back each run of backslashes until the next
 * character shows whether it must be doubled.
 */
#include "windows_command_line.h"

namespace marrowind {

std::string quote_windows_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
    return std::string(argument);
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Two backslashes before a quote become five: four read back as two, and the fifth escapes the
    // quote.
    if (c == '"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

}  // namespace marrowind
