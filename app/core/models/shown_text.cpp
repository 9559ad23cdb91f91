/*
 * Makes outside text fit for display and keeps the original beside it where the two differ. A
 * first scan finds out whether anything must change, so ordinary text is returned without building
 * a new string.
 */
#include "core/models/shown_text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kEllipsis = 0x2026;

bool needsChange(const QString& text) {
  if (text.size() > kShownTextLimit) return true;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // All characters that get replaced or dropped lie at U+2028 or above, so one comparison
    // settles most others.
    if (u >= 0x2028 && (isBidiControl(u) || u == kLineSeparator || u == kParagraphSeparator))
      return true;
  }
  return false;
}

}  // namespace

bool isBidiControl(char16_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString shownText(const QString& text) {
  if (!needsChange(text)) return text;
  QString out;
  out.reserve(std::min(text.size(), kShownTextLimit + 1));
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (isBidiControl(u)) continue;
    // Tested only once a further kept character turns up: 1000 units followed by nothing but bidi
    // controls get no ellipsis. With 1001 plain units, the last one cuts the text to 999 and the
    // ellipsis makes it 1000 again.
    if (out.size() == kShownTextLimit) {
      // Room for the ellipsis, and no half of a pair left at the cut.
      out.chop(1);
      if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
      out.append(QChar(kEllipsis));
      return out;
    }
    out.append(u == kLineSeparator || u == kParagraphSeparator ? QChar(u' ') : c);
  }
  return out;
}

ServerText::ServerText(QString whole) : shown_(shownText(whole)) {
  // A null changed_ tells whole() that shown_ is already the full text.
  if (shown_ != whole) changed_ = whole.toUtf8();
}

ServerTextList::ServerTextList(QStringList whole) : whole_(std::move(whole)) {
  shown_.reserve(whole_.size());
  for (const QString& s : whole_) shown_.append(shownText(s));
}
