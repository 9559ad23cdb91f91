/*
 * Checks base64Encode and base64Decode against known pairs in both directions, and that decoding
 * refuses anything but fully padded text in the standard alphabet.
 */
#include "base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
  };
  for (const auto& [plain, text] : vectors) {
    EXPECT_EQ(base64Encode(plain), text);
    EXPECT_EQ(base64Decode(text), plain) << text;
  }
}

TEST(Base64, RejectsMalformedText) {
  // Unpadded, over-padded, spaced and URL-safe text must each give nullopt.
  for (const char* text : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm 9", "====", "Zm-_"}) {
    EXPECT_EQ(base64Decode(text), std::nullopt) << text;
  }
}
