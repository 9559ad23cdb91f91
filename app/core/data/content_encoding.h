#pragma once

#include <QByteArray>

#include <optional>

// The largest answer body the client reads, as it comes over the wire and
// once inflated. A real answer of a large account is a few MiB; anything
// past this is refused rather than allowed to fill memory.
inline constexpr qsizetype kMaxAnswerBytes = qsizetype(64) << 20;

// An answer's body as the server meant it, from the bytes that came over
// the wire and their Content-Encoding: none, "identity" or an empty body
// as they are, "gzip" inflated. Nullopt for another encoding, a broken or truncated
// stream, or more than `limit` bytes once inflated.
std::optional<QByteArray> decodeContent(const QByteArray& body, const QByteArray& encoding,
                                        qsizetype limit = kMaxAnswerBytes);
