#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace marrowind {

using X25519Bytes = std::array<std::uint8_t, 32>;

// RFC 7748 X25519 of a scalar (clamped here) and a u-coordinate. False when
// the crypto library refuses.
bool x25519(const X25519Bytes& scalar, const X25519Bytes& u, X25519Bytes& out);

// The public key of a private key: X25519 with the base point u = 9.
bool x25519_public_key(const X25519Bytes& private_key, X25519Bytes& out);

// Fills the buffer from the system's strong random source.
void secure_random(std::uint8_t* data, std::size_t size);

struct NodeKeyPair {
  std::string private_text;  // Base64 of the 32 raw bytes; stays on this PC
  std::string node_key;      // Base64 of the public key
};

// Uses the given private key text, or a fresh key when none is given. None
// when the text is not canonical Base64 of exactly 32 bytes.
std::optional<NodeKeyPair> make_node_key_pair(const std::optional<std::string>& kept_private_text);

}  // namespace marrowind
