#include "core/local/games/program_display_name.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr qsizetype kMaxLength = 40;

QString capitalised(const QString& word) {
  // Simple case mapping of the first code point, so the word keeps its length.
  const char32_t first = word.at(0).isHighSurrogate() && word.size() > 1
                             ? QChar::surrogateToUcs4(word.at(0), word.at(1))
                             : word.at(0).unicode();
  const qsizetype width = QChar::requiresSurrogates(first) ? 2 : 1;
  const char32_t upper = QChar::toUpper(first);
  return QString::fromUcs4(&upper, 1) + word.mid(width);
}

}  // namespace

QString programDisplayName(const QString& path) {
  static const QRegularExpression kSeparators(QStringLiteral("[\\\\/]"));
  static const QRegularExpression kBreaks(QStringLiteral("[_.\\-]+"));

  QString name = path.split(kSeparators).constLast();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  name.replace(kBreaks, QStringLiteral(" "));

  QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
  for (QString& word : words) word = capitalised(word);
  QString result = words.join(u' ');

  // The limit counts code points, so a character outside the BMP is one.
  qsizetype points = 0;
  for (qsizetype i = 0; i < result.size(); ++i) {
    if (result.at(i).isLowSurrogate() && i > 0 && result.at(i - 1).isHighSurrogate()) continue;
    if (points == kMaxLength) {
      result.truncate(i);
      break;
    }
    ++points;
  }
  return result;
}
