#pragma once
// Certificates in PEM text, as SSL_CERT_FILE and the files of SSL_CERT_DIR
// hold them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace marrowind {

// The DER bytes of every well-formed "CERTIFICATE" block, in order; other
// blocks, text between blocks and blocks that do not decode are skipped.
std::vector<std::vector<std::uint8_t>> pem_certificates(std::string_view text);

}  // namespace marrowind
