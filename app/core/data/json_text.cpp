#include "core/data/json_text.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The end of the JSON number that starts at text[i], by the grammar of
// numbers; npos when the bytes there are no well-formed number.
std::size_t numberEnd(std::string_view text, std::size_t i) {
  const auto digit = [&](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (!digit(i)) return std::string_view::npos;
  if (text[i] == '0') {
    ++i;
  } else {
    while (digit(i)) ++i;
  }
  if (i < text.size() && text[i] == '.') {
    if (!digit(++i)) return std::string_view::npos;
    while (digit(i)) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digit(i)) return std::string_view::npos;
    while (digit(i)) ++i;
  }
  return i;
}

// Whether a well-formed number fits a double. strtod reads the locale's
// decimal point, so the token's point is swapped for it, as the library does.
bool finiteNumber(std::string_view token) {
  std::string copy(token);
  const char point = *std::localeconv()->decimal_point;
  if (point != '.') {
    for (char& c : copy)
      if (c == '.') c = point;
  }
  return std::isfinite(std::strtod(copy.c_str(), nullptr));
}

}  // namespace

std::size_t jsonStringEnd(std::string_view text, std::size_t quote) {
  std::size_t at = quote + 1;
  while (at < text.size()) {
    // The next quote; it closes the string unless an odd run of
    // backslashes stands before it.
    const void* found = std::memchr(text.data() + at, '"', text.size() - at);
    if (!found) return std::string_view::npos;
    const auto q = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    std::size_t backslashes = 0;
    while (q - backslashes > quote + 1 && text[q - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return q + 1;
    at = q + 1;
  }
  return std::string_view::npos;
}

std::optional<std::string> nullHugeNumbers(std::string_view text) {
  std::optional<std::string> out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      i = std::min(jsonStringEnd(text, i), text.size());
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    const std::size_t end = numberEnd(text, i);
    if (end == std::string_view::npos) break;
    const std::string_view token = text.substr(i, end - i);
    // Only an exponent or some 300 digits can leave the range; the rest
    // need no conversion.
    const bool mayOverflow = token.size() > 300 || token.find_first_of("eE") != token.npos;
    if (mayOverflow && !finiteNumber(token)) {
      if (!out) out.emplace();
      out->append(text.substr(copied, i - copied));
      out->append("null");
      copied = end;
    }
    i = end;
  }
  if (out) out->append(text.substr(copied));
  return out;
}
