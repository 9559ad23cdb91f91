#pragma once
// Escaping for text that came from outside (a server, a peer, a command
// line) before it reaches the log, a terminal or an error line.

#include <string>
#include <string_view>

namespace marrowind {

// Control characters (C0, DEL, C1, the bidirectional controls and the line
// and paragraph separators) become \t, \r, \n or \u{hex}; invalid UTF-8
// becomes U+FFFD. Everything else, backslashes included, is kept.
std::string escape_control(std::string_view text);

// The text in double quotes, with " and \ escaped and control characters as
// escape_control gives them: how error lines show an argument.
std::string quote_text(std::string_view text);

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string to_valid_utf8(std::string_view text);
bool is_valid_utf8(std::string_view text);

}  // namespace marrowind
