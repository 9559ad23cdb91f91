/*
 * Makes the device's X25519 key pair and offers the curve and random primitives beneath it, using
 * libgcrypt. make_node_key_pair takes the kept private text or encodes a fresh key, then decodes
 * that text and derives the public key from it, so both cases pass the same checks. Raw key bytes
 * in local buffers are overwritten as soon as they have been used.
 */
#include "node_key.h"

#include <gcrypt.h>

#include <algorithm>
#include <mutex>

#include "base64.h"

namespace marrowind {
namespace {

// Runs the set-up once per process, before the first use of the library. If something else has
// already finished initialising it, that set-up is left alone; otherwise the version check must
// come first and the finished mark last.
void ensure_gcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
      gcry_check_version(nullptr);
      gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
  });
}

// Clears memory in a way the optimiser cannot drop.
void wipe(void* data, std::size_t size) {
  volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace

bool x25519(const X25519Bytes& scalar, const X25519Bytes& u, X25519Bytes& out) {
  ensure_gcrypt();
  X25519Bytes clamped = scalar;
  // Clamping clears the three low bits and the top bit and sets bit 254: a byte 0 of 0xFF becomes
  // 0xF8, a byte 31 of 0x00 becomes 0x40. It works on a copy, so the caller's scalar stays as
  // given.
  clamped[0] &= 248;
  clamped[31] &= 127;
  clamped[31] |= 64;
  const gpg_error_t err =
      gcry_ecc_mul_point(GCRY_ECC_CURVE25519, out.data(), clamped.data(), u.data());
  wipe(clamped.data(), clamped.size());
  return err == 0;
}

bool x25519_public_key(const X25519Bytes& private_key, X25519Bytes& out) {
  X25519Bytes base{};
  base[0] = 9;
  return x25519(private_key, base, out);
}

void secure_random(std::uint8_t* data, std::size_t size) {
  ensure_gcrypt();
  gcry_randomize(data, size, GCRY_STRONG_RANDOM);
}

std::optional<NodeKeyPair> make_node_key_pair(const std::optional<std::string>& kept_private_text) {
  NodeKeyPair pair;
  if (kept_private_text) {
    pair.private_text = *kept_private_text;
  } else {
    X25519Bytes fresh;
    secure_random(fresh.data(), fresh.size());
    pair.private_text = base64_encode(fresh.data(), fresh.size());
    wipe(fresh.data(), fresh.size());
  }
  auto raw = base64_decode(pair.private_text);
  // The length must be checked before the copy below, as scalar has room for exactly 32 bytes.
  // Decoded bytes of a wrong length are wiped too.
  if (!raw || raw->size() != 32) {
    if (raw) wipe(raw->data(), raw->size());
    return std::nullopt;
  }
  X25519Bytes scalar;
  std::copy(raw->begin(), raw->end(), scalar.begin());
  wipe(raw->data(), raw->size());
  X25519Bytes public_key;
  const bool ok = x25519_public_key(scalar, public_key);
  wipe(scalar.data(), scalar.size());
  if (!ok) return std::nullopt;
  pair.node_key = base64_encode(public_key.data(), public_key.size());
  return pair;
}

}  // namespace marrowind
