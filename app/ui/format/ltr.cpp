/*
 * Puts text between Unicode isolate marks; in `isolateValue` one strongly right-to-left letter
 * turns the whole value right to left, while digits do not count.
 */
#include "ui/format/ltr.h"

#include <algorithm>

namespace mw::ui {

QString ltr(const QString& text) {
  if (text.isEmpty()) return text;
  return QChar(0x2066) + text + QChar(0x2069);
}

QString isolateValue(const QString& text) {
  const bool rightToLeft = std::any_of(text.begin(), text.end(), [](QChar c) {
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
  });
  if (!rightToLeft) return ltr(text);
  return QChar(0x2067) + text + QChar(0x2069);
}

}  // namespace mw::ui
