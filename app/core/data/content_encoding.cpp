#include "core/data/content_encoding.h"

#include <zlib.h>

#include <algorithm>

namespace {

std::optional<QByteArray> gunzip(const QByteArray& body, qsizetype limit) {
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip header and trailer around the deflate stream.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
  stream.avail_in = static_cast<uInt>(body.size());
  QByteArray out;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const qsizetype chunk = std::max<qsizetype>(body.size() * 4, 16 * 1024);
    const qsizetype room = std::min(chunk, limit + 1 - out.size());
    if (room <= 0) break;
    const qsizetype at = out.size();
    out.resize(at + room);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + at);
    stream.avail_out = static_cast<uInt>(room);
    status = inflate(&stream, Z_NO_FLUSH);
    out.resize(out.size() - static_cast<qsizetype>(stream.avail_out));
    // No progress with input left (or none left before the end) is a
    // truncated or broken stream.
    if (status != Z_OK && status != Z_STREAM_END) break;
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END || out.size() > limit) return std::nullopt;
  return out;
}

}  // namespace

std::optional<QByteArray> decodeContent(const QByteArray& body, const QByteArray& encoding,
                                        qsizetype limit) {
  const QByteArray name = encoding.trimmed().toLower();
  // A body-less answer (a 204, say) has nothing to inflate, whatever it says.
  if (name.isEmpty() || name == "identity" || body.isEmpty()) {
    if (body.size() > limit) return std::nullopt;
    return body;
  }
  if (name == "gzip" || name == "x-gzip") return gunzip(body, limit);
  return std::nullopt;
}
