/*
 * Checks decodeContent against bodies compressed here with zlib: it must return the plain bytes,
 * or nullopt for what it cannot or may not decode.
 */
#include "core/data/content_encoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray gzip(const QByteArray& plain) {
  // Zeroed allocator fields make zlib use its own malloc and free.
  z_stream s{};
  // Adding 16 to the window bits selects a gzip header and trailer instead of zlib's.
  EXPECT_EQ(
      deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  // deflateBound makes room for the whole output, so a single Z_FINISH call must reach
  // Z_STREAM_END.
  QByteArray out(static_cast<qsizetype>(deflateBound(&s, plain.size())) + 32, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
  s.avail_in = static_cast<uInt>(plain.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(static_cast<qsizetype>(s.total_out));
  deflateEnd(&s);
  return out;
}

const QByteArray kJson = R"({"devices":[{"id":"d1","name":"laptop-2"}]})";

}  // namespace

TEST(ContentEncoding, BodiesComeBackAsTheServerMeantThem) {
  const QByteArray big(3 << 20, 'x');  // many inflate rounds
  // The truncated row loses 6 of gzip's 8 trailer bytes: all the compressed data is there, yet it
  // must be refused.
  const struct {
    const char* what;
    QByteArray body;
    QByteArray encoding;
    std::optional<QByteArray> expected;
  } cases[] = {
      {"no encoding", kJson, "", kJson},
      {"identity", kJson, "identity", kJson},
      {"gzip", gzip(kJson), "gzip", kJson},
      {"gzip named loosely", gzip(kJson), " GZip ", kJson},
      {"a large gzip body", gzip(big), "gzip", big},
      {"an empty body whatever its encoding", QByteArray(), "gzip", QByteArray()},
      {"an encoding the client never asked for", kJson, "br", std::nullopt},
      {"gzip that is not gzip", kJson, "gzip", std::nullopt},
      {"truncated gzip", gzip(kJson).chopped(6), "gzip", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeContent(c.body, c.encoding), c.expected) << c.what;
  }
}

TEST(ContentEncoding, RefusesABodyThatInflatesPastTheLimit) {
  const QByteArray plain(4096, 'a');
  // The limit is inclusive: 4096 bytes pass at 4096 and fail at 4095, compressed or not.
  EXPECT_EQ(decodeContent(gzip(plain), "gzip", plain.size()), plain);
  EXPECT_EQ(decodeContent(gzip(plain), "gzip", plain.size() - 1), std::nullopt);
  EXPECT_EQ(decodeContent(plain, "", plain.size() - 1), std::nullopt);
}
