/*
 * Decodes UTF-8 one code point at a time, to list the code points or to find where white space
 * ends on either side. Both public functions rely on decode_at giving a length of at least 1,
 * which keeps their loops moving through broken input.
 */
#include "unicode_text.h"

#include <cstdint>

namespace marrowind {
namespace {

bool is_white_space(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point starting at text[at] and its length; invalid bytes count
// as one non-space unit.
std::uint32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto b = static_cast<unsigned char>(text[at]);
  std::size_t n = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
  if (n == 0 || at + n > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte: for n = 3 it is 0xFF >> 4 = 0x0F.
  std::uint32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) {
    const auto cont = static_cast<unsigned char>(text[at + i]);
    if ((cont & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  length = n;
  return c;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t len = 0;
    out.push_back(static_cast<char32_t>(decode_at(text, at, len)));
    at += len;
  }
  return out;
}

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t len = 0;
    if (!is_white_space(decode_at(text, begin, len))) break;
    begin += len;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    // Passes over continuation bytes, looking at no more than the last four bytes, the longest
    // sequence there is.
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
           end - start < 4) {
      --start;
    }
    std::size_t len = 0;
    const std::uint32_t c = decode_at(text, start, len);
    // The decoded unit must end exactly at end. For 'A' followed by a stray 0x80, start lands on
    // the 'A' with length 1, so trimming stops there.
    if (start + len != end || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace marrowind
