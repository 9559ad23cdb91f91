#include "ui/widgets/hex_color.h"

#include <algorithm>

namespace mw::ui {

namespace {

bool isHexDigit(QChar c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

QColor hexColor(const QString& text) {
  const QColor fallback = QColor::fromRgba(0xFF2A1A3A);
  QString s = text.trimmed();
  const qsizetype hash = s.indexOf('#');
  if (hash >= 0) s.remove(hash, 1);
  if (s.size() == 3) {
    const QChar doubled[] = {s[0], s[0], s[1], s[1], s[2], s[2]};
    s = QString(doubled, 6);
  }
  // Only digits: a number parser would also take a sign or "0x".
  if (s.size() != 6 || !std::all_of(s.begin(), s.end(), isHexDigit)) return fallback;
  return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | s.toUInt(nullptr, 16)));
}

}  // namespace mw::ui
