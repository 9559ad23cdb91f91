/*
 * Checks three layers that build on each other: raw X25519 results, the key pair made from a kept
 * private key text or freshly, and the base64 form that carries both halves as text. The vector
 * test anchors the rest, because the kept-key test reuses one of its private keys and expects the
 * same public key in base64. The last two tests fix which texts are refused.
 */
#include "node_key.h"

#include <gtest/gtest.h>

#include "base64.h"

using namespace marrowind;

namespace {

// Reads two digits per output byte, so a text starting "a546" gives out[0] = 0xa5 and out[1] =
// 0x46. The length is not checked: the text must hold at least 64 hex digits.
X25519Bytes from_hex(const char* hex) {
  X25519Bytes out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(std::stoul(std::string(hex + 2 * i, 2), nullptr, 16));
  }
  return out;
}

}  // namespace

// RFC 7748, sections 5.2 and 6.1.
TEST(NodeKey, X25519TestVectors) {
  X25519Bytes out{};
  ASSERT_TRUE(x25519(from_hex("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4"),
                     from_hex("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c"),
                     out));
  EXPECT_EQ(out, from_hex("c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552"));

  ASSERT_TRUE(x25519_public_key(
      from_hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"), out));
  EXPECT_EQ(out, from_hex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a"));
  ASSERT_TRUE(x25519_public_key(
      from_hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb"), out));
  EXPECT_EQ(out, from_hex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f"));
}

TEST(NodeKey, KeptKeyGivesItsPublicKeyAndFreshKeysDiffer) {
  const X25519Bytes alice =
      from_hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
  const std::string text = base64_encode(alice.data(), alice.size());
  auto kept = make_node_key_pair(text);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->private_text, text);
  // Base64 of the public key 8520f0... expected by the vector test for this private key: hSDw
  // stands for the bytes 85 20 f0.
  EXPECT_EQ(kept->node_key, "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=");

  auto a = make_node_key_pair(std::nullopt);
  auto b = make_node_key_pair(std::nullopt);
  ASSERT_TRUE(a && b);
  // 32 bytes take eleven groups of four characters, the last one padded, hence 44.
  EXPECT_EQ(a->private_text.size(), 44u);
  EXPECT_EQ(a->node_key.size(), 44u);
  EXPECT_NE(a->private_text, b->private_text);
  EXPECT_EQ(make_node_key_pair(a->private_text)->node_key, a->node_key);
}

TEST(NodeKey, UnusablePrivateKeyTextsAreRefused) {
  // AAAA is well-formed but holds only 3 bytes. In the text ending in Tmp=, p is 41 (binary
  // 101001); its two lowest bits fall outside the 32 bytes and must be zero, as in o (101000).
  for (const char* bad : {"", "not base64", "AAAA",                        // too short
                          "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo",   // no padding
                          "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmp=",  // stray bits
                          "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=AAAA"}) {
    EXPECT_FALSE(make_node_key_pair(std::string(bad))) << bad;
  }
}

TEST(Base64, RoundTripsAndRefusesNonCanonicalText) {
  // The length is passed because the first byte is NUL, which would otherwise end the string at
  // once.
  const std::string raw("\x00\xff\x10xyz", 6);
  for (std::size_t n = 0; n <= raw.size(); ++n) {
    auto text = base64_encode(reinterpret_cast<const std::uint8_t*>(raw.data()), n);
    auto back = base64_decode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::string(back->begin(), back->end()), raw.substr(0, n));
  }
  EXPECT_EQ(base64_encode(reinterpret_cast<const std::uint8_t*>("fo"), 2), "Zm8=");
  // Zm8= is the canonical form of "fo"; Zm9= and Zm+= differ from it only in the two unused bits.
  // The last two use the URL-safe alphabet.
  for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9=", "Zm+=", "Zm8=Zm8=", "Zm-v", "Zm_v"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}
