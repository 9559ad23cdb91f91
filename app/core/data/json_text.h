#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Helpers over JSON text as it came, before it is parsed.

// At the '"' that opens a string: the place just past the quote that closes
// it (escapes skipped), or npos when nothing closes it.
std::size_t jsonStringEnd(std::string_view text, std::size_t quote);

// The library refuses the whole text for one well-formed number beyond the
// range of a double (1e400). Such a number becomes null, so it fails only
// the record that reads it, as any value of the wrong type does; a malformed
// one is left for the library to refuse. Nothing when no number needed it.
std::optional<std::string> nullHugeNumbers(std::string_view text);
