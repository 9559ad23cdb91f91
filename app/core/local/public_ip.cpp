/*
 * XORs before multiplying, wrapping modulo 2^32; empty text returns the starting value 2166136261.
 */
#include "core/local/public_ip.h"

quint32 stableHash(const QString& text) {
  quint32 hash = 2166136261u;
  for (QChar c : text) {
    hash ^= c.unicode();
    hash *= 16777619u;
  }
  return hash;
}
