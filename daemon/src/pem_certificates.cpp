/*
 * Walks the text from each BEGIN marker to the END marker after it, strips line breaks and blanks
 * from what lies between and decodes that as base64.
 */
#include "pem_certificates.h"

#include <string>

#include "base64.h"

namespace marrowind {

std::vector<std::vector<std::uint8_t>> pem_certificates(std::string_view text) {
  constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  std::vector<std::vector<std::uint8_t>> out;
  for (auto begin = text.find(kBegin); begin != std::string_view::npos; begin = text.find(kBegin)) {
    // Dropping what was consumed makes the next search start past it.
    text.remove_prefix(begin + kBegin.size());
    const auto end = text.find(kEnd);
    // A block with no END marker stops the scan; certificates already decoded are kept.
    if (end == std::string_view::npos) break;
    std::string base64;
    for (char c : text.substr(0, end))
      if (c != '\r' && c != '\n' && c != ' ' && c != '\t') base64 += c;
    text.remove_prefix(end + kEnd.size());
    if (auto der = base64_decode(base64); der && !der->empty()) out.push_back(std::move(*der));
  }
  return out;
}

}  // namespace marrowind
