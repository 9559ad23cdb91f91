#pragma once

// The words of a one-line text in the order a person sees them, as Qt lays
// the text out (needs a QGuiApplication).

#include <QFont>
#include <QGlyphRun>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace mwtest {

// The words of `text` from left to right on screen. The paragraph takes its
// direction from the text, as a Text item does; words are split at blanks,
// and direction marks are not part of any word. An Arabic phrase read from
// right to left is this list backwards.
inline QStringList visualWords(const QString& text, const QFont& font = QFont()) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();

  struct Word {
    qreal x;
    QString text;
  };
  std::vector<Word> words;
  const auto separates = [](QChar c) {
    const char16_t u = c.unicode();
    return c.isSpace() || u == 0x200E || u == 0x200F || u == 0x061C ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
  };
  qsizetype start = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool boundary = i == text.size() || separates(text.at(i));
    if (!boundary) {
      if (start < 0) start = i;
      continue;
    }
    if (start < 0) continue;
    QRectF box;
    for (const QGlyphRun& run :
         line.glyphRuns(static_cast<int>(start), static_cast<int>(i - start)))
      box = box.united(run.boundingRect());
    words.push_back({box.center().x(), text.mid(start, i - start)});
    start = -1;
  }
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) { return a.x < b.x; });
  QStringList out;
  for (const Word& w : words) out << w.text;
  return out;
}

}  // namespace mwtest
