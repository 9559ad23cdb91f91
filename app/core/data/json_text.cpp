#include "core/data/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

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

// The power of ten of a well-formed number's first significant digit,
// clamped far beyond a double's range on either side; 0 for a zero.
long decimalMagnitude(std::string_view token) {
  constexpr long kFar = 100000;
  std::size_t i = token.empty() || token[0] != '-' ? 0 : 1;
  long whole = 0;  // significant digits before the point
  long zeros = 0;  // zeros after the point before the first significant digit
  bool significant = false;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    significant = significant || token[i] != '0';
    if (significant) whole = std::min(whole + 1, kFar);
  }
  if (i < token.size() && token[i] == '.') {
    for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
      if (!significant && token[i] == '0' && whole == 0) {
        zeros = std::min(zeros + 1, kFar);
      } else {
        significant = true;
      }
    }
  }
  if (!significant) return 0;
  long exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    const bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    for (; i < token.size(); ++i) exponent = std::min(exponent * 10 + (token[i] - '0'), kFar);
    if (negative) exponent = -exponent;
  }
  return (whole > 0 ? whole - 1 : -zeros - 1) + exponent;
}

// Whether a well-formed number fits a double. from_chars reads no locale, so
// the parsing threads can ask at once. A number too small for a double is
// read as zero, as by the library, and so fits.
bool finiteNumber(std::string_view token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc::result_out_of_range) return std::isfinite(value);
  return decimalMagnitude(token) < 0;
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
